// A camera's features by name: every feature the device offers, whatever its kind, beside the
// camera family's own feature members.
#pragma once

#include <vector>

#include <GenApi/Nodes.h>
#include <GenICam/GCString.h>

namespace GenApi {

enum EInterfaceType {
    intfIInteger,
    intfIFloat,
    intfIBoolean,
    intfIEnumeration,
    intfIString,
    intfICommand,
    intfICategory,
};

// One feature. Exactly one of the As... accessors answers non-null: the one of the node's
// principal interface type.
class INode : public IBase {
public:
    virtual GenICam::gcstring GetName() const = 0;
    virtual EInterfaceType GetPrincipalInterfaceType() const = 0;
    // Integer and float features: the unit the camera gives ("us"); empty when none.
    virtual GenICam::gcstring GetUnit() const = 0;

    virtual IInteger* AsInteger() = 0;
    virtual IFloat* AsFloat() = 0;
    virtual IBoolean* AsBoolean() = 0;
    virtual IEnumeration* AsEnumeration() = 0;
    virtual IString* AsString() = 0;
    virtual ICommand* AsCommand() = 0;
    virtual ICategory* AsCategory() = 0;

protected:
    ~INode() = default;
};

// The nodes stay valid while the camera's device is attached. AcquisitionStart and
// AcquisitionStop belong to the camera's grabbing (StartGrabbing, StopGrabbing): their
// Execute raises LogicalErrorException.
class INodeMap {
public:
    // nullptr when the device has no feature of that name.
    virtual INode* GetNode(const GenICam::gcstring& name) = 0;
    // Every feature and category of the device, sorted by name.
    virtual std::vector<GenICam::gcstring> GetFeatureNames() = 0;

protected:
    ~INodeMap() = default;
};

}  // namespace GenApi
