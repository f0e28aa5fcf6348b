// Binding a camera family's feature members to a device's nodes by the members' names.
#pragma once

#include "client/featurealiases.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk::Client {

// The node named like the member; where the camera lacks it, the node of the standard name
// (featurealiases.cpp), and only if that node is of the member's kind. Null when neither.
inline INode* FindFeatureNode(IDevice* device, const char* name, NodeKind kind) {
    if (!device) return nullptr;
    if (INode* node = device->FindNode(name)) return node;
    const char* standard = StandardNameOf(name);
    INode* node = standard ? device->FindNode(standard) : nullptr;
    return node && node->GetKind() == kind ? node : nullptr;
}

}  // namespace OrvSdk::Client

// For a feature list: binds the member named like the feature (or its standard name), or
// unbinds it (null device).
#define ORV_PYLON_BIND_FEATURE(Kind, Name) \
    Name.Bind(::OrvSdk::Client::FindFeatureNode(device, #Name, ::OrvSdk::NodeKind::Kind), #Name);
