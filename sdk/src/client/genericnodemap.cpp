// Generic nodes: the reference of the node's kind, bound once to the runtime's node.
#include "client/genericnodemap.h"

#include <algorithm>
#include <iterator>

#include <GenApi/FeatureRefs.h>
#include <GenICam/GenericException.h>

#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {
namespace {

// The grab engine starts and stops the camera's acquisition itself; a command of the
// application behind its back would leave it waiting for frames or the camera sending them
// to nobody.
constexpr const char* kGrabbingCommands[] = {"AcquisitionStart", "AcquisitionStop"};

// Compares the whole name, case included.
bool IsGrabbingCommand(const std::string& name) {
    return std::any_of(std::begin(kGrabbingCommands), std::end(kGrabbingCommands),
                       [&name](const char* command) { return name == command; });
}

// Stands in for the real command: it reports the node's access mode, but Execute throws whatever
// verify says and never reaches the node.
class GrabbingCommand final : public GenApi::ICommand {
public:
    GrabbingCommand(INode& node, std::string name) : m_node(node), m_name(std::move(name)) {}
    GenApi::EAccessMode GetAccessMode() const override { return m_node.GetAccessMode(); }
    void Execute(bool /*verify*/) override {
        ORV_SDK_THROW(LogicalErrorException,
                      m_name + " belongs to the camera's grabbing: use StartGrabbing and StopGrabbing");
    }

private:
    INode& m_node;
    std::string m_name;
};

GenApi::EInterfaceType InterfaceOf(NodeKind kind) {
    switch (kind) {
    case NodeKind::Integer:
        return GenApi::intfIInteger;
    case NodeKind::Float:
        return GenApi::intfIFloat;
    case NodeKind::Boolean:
        return GenApi::intfIBoolean;
    case NodeKind::Enumeration:
        return GenApi::intfIEnumeration;
    case NodeKind::String:
        return GenApi::intfIString;
    case NodeKind::Command:
        return GenApi::intfICommand;
    case NodeKind::Category:
        break;
    }
    // Reached by Category through the break, and by a kind that has no case above.
    return GenApi::intfICategory;
}

// The generic map knows no family numbering: its enumerations speak the camera's values.
constexpr GenApi::EnumTable kNoFamilyTable{nullptr, 0};

// Adapts EnumerationBinding to the IEnumeration interface. With the empty table only its
// camera-value and entry-name methods are of use; the family ones would find no row.
class CameraEnumeration final : public GenApi::IEnumeration {
public:
    CameraEnumeration() : m_binding(kNoFamilyTable) {}
    void Bind(INode* node, const char* name) { m_binding.Bind(node, name); }
    // Lets the owning node tell whether it is an enumeration at all.
    bool IsValid() const noexcept { return m_binding.IsValid(); }

    GenApi::EAccessMode GetAccessMode() const override { return m_binding.GetAccessMode(); }
    void SetIntValue(std::int64_t value, bool verify) override { m_binding.SetIntValue(value, verify); }
    std::int64_t GetIntValue(bool /*verify*/, bool /*ignoreCache*/) override { return m_binding.GetIntValue(); }
    GenApi::IEnumEntry* GetEntryByName(const GenICam::gcstring& symbolic) override {
        return m_binding.GetEntryByName(symbolic);
    }
    GenApi::IEnumEntry* GetEntry(std::int64_t intValue) override { return m_binding.GetEntry(intValue); }
    GenApi::IEnumEntry* GetCurrentEntry(bool /*verify*/, bool /*ignoreCache*/) override {
        return m_binding.GetCurrentEntry();
    }
    std::vector<GenApi::IEnumEntry*> GetEntries() override { return m_binding.GetEntries(); }

private:
    EnumerationBinding m_binding;
};

}  // namespace

// Binds one reference of each kind to the same runtime node. Each Bind rejects a node of another
// kind, so at most one of the As methods returns non-null: for a Float node m_float is valid,
// AsFloat returns it and AsInteger returns null. The returned interfaces are members of this
// object and live as long as it does.
class GenericNodeMap::Node final : public GenApi::INode {
public:
    // Within this class INode is GenApi's.
    Node(OrvSdk::INode& node, const std::string& name)
        : m_node(node), m_name(name), m_interface(InterfaceOf(node.GetKind())) {
        const char* bound = m_name.c_str();  // lives as long as the references
        m_integer.Bind(&node, bound);
        m_float.Bind(&node, bound);
        m_boolean.Bind(&node, bound);
        m_enumeration.Bind(&node, bound);
        m_string.Bind(&node, bound);
        m_command.Bind(&node, bound);
        m_category.Bind(&node, bound);
        // Decided by name alone; AsCommand checks the kind before it hands this object out.
        if (IsGrabbingCommand(name)) m_grabbingCommand = std::make_unique<GrabbingCommand>(node, name);
    }

    GenApi::EAccessMode GetAccessMode() const override { return m_node.GetAccessMode(); }
    GenICam::gcstring GetName() const override { return m_name; }
    GenApi::EInterfaceType GetPrincipalInterfaceType() const override { return m_interface; }
    GenICam::gcstring GetUnit() const override { return m_node.GetUnit(); }

    GenApi::IInteger* AsInteger() override { return m_integer.IsValid() ? &m_integer : nullptr; }
    GenApi::IFloat* AsFloat() override { return m_float.IsValid() ? &m_float : nullptr; }
    GenApi::IBoolean* AsBoolean() override { return m_boolean.IsValid() ? &m_boolean : nullptr; }
    GenApi::IEnumeration* AsEnumeration() override { return m_enumeration.IsValid() ? &m_enumeration : nullptr; }
    GenApi::IString* AsString() override { return m_string.IsValid() ? &m_string : nullptr; }
    GenApi::ICommand* AsCommand() override {
        if (!m_command.IsValid()) return nullptr;
        // Must come before the plain reference, which would execute the command on the camera.
        if (m_grabbingCommand) return m_grabbingCommand.get();
        return &m_command;
    }
    GenApi::ICategory* AsCategory() override { return m_category.IsValid() ? &m_category : nullptr; }

private:
    OrvSdk::INode& m_node;
    // Declared before the references, so it is built before they bind to its characters and
    // destroyed after them.
    const std::string m_name;
    const GenApi::EInterfaceType m_interface;
    GenApi::CIntegerRef m_integer;
    GenApi::CFloatRef m_float;
    GenApi::CBooleanRef m_boolean;
    CameraEnumeration m_enumeration;
    GenApi::CStringRef m_string;
    GenApi::CCommandRef m_command;
    GenApi::CCategoryRef m_category;
    std::unique_ptr<GrabbingCommand> m_grabbingCommand;  // for the commands grabbing owns
};

// Only a reference is kept, so the device must outlive this map and the nodes it made.
GenericNodeMap::GenericNodeMap(IDevice& device) : m_device(device) {}

// Defined here because the map's unique_ptr needs the complete Node type to delete it.
GenericNodeMap::~GenericNodeMap() = default;

// Looks in the cache first and asks the device only for a name not seen before. The lock covers
// lookup, creation and insertion, so two threads asking for the same new name get the same node.
// Returned pointers stay valid while this map exists, since entries are neither removed nor
// replaced.
GenApi::INode* GenericNodeMap::GetNode(const GenICam::gcstring& name) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto known = m_nodes.find(name.str());
    // May return null: an earlier miss is cached too.
    if (known != m_nodes.end()) return known->second.get();
    INode* node = m_device.FindNode(name.str());
    // The node takes the name that was asked for, which is also its key in the cache.
    auto made = node != nullptr ? std::make_unique<Node>(*node, name.str()) : nullptr;
    // A missing feature is stored as null, so the next request for that name is answered without
    // the device.
    return m_nodes.emplace(name.str(), std::move(made)).first->second.get();
}

// Takes no lock because it leaves m_nodes alone: listing names creates no nodes.
std::vector<GenICam::gcstring> GenericNodeMap::GetFeatureNames() {
    const std::vector<std::string> names = m_device.GetFeatureNames();
    return std::vector<GenICam::gcstring>(names.begin(), names.end());
}

}  // namespace OrvSdk
