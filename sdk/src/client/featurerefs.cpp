// Feature references over the runtime's nodes, and the enumeration binding of a family table.
#include <GenApi/FeatureRefs.h>

#include <string>

#include <GenICam/GenericException.h>

#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

// Keeps the node only if it exists and is of the wanted kind. Anything else is stored as null, so
// a feature of another type looks the same as one the camera lacks. The typed references and
// EnumerationBinding all bind through here and later reach the node through Node(), where an
// unbound feature turns into an exception. Binding again replaces the earlier node, and a null
// node unbinds.
void NodeReference::BindNode(INode* node, NodeKind kind, const char* name) noexcept {
    m_node = node && node->GetKind() == kind ? node : nullptr;
    m_name = name;
}

// Answers NI for an unbound feature instead of throwing, so a caller can test the feature before
// using it.
GenApi::EAccessMode NodeReference::AccessMode() const { return m_node ? m_node->GetAccessMode() : GenApi::NI; }

// The name is kept even when binding failed, because this message needs it.
INode& NodeReference::Node() const {
    if (!m_node) ORV_SDK_THROW(AccessException, std::string("The camera does not implement the feature ") + m_name);
    return *m_node;
}

// One entry the camera offers.
class EnumerationBinding::Entry final : public GenApi::IEnumEntry {
public:
    // Value and symbolic name are copied at binding; the index is kept because the access mode is
    // asked of the node anew at each call.
    Entry(INode& node, std::size_t index, const EnumEntryInfo& info)
        : m_node(&node), m_index(index), m_value(info.value), m_symbolic(info.symbolic) {}
    GenApi::EAccessMode GetAccessMode() const override { return m_node->GetEntryAccessMode(m_index); }
    std::int64_t GetValue() override { return m_value; }
    GenICam::gcstring GetSymbolic() const override { return m_symbolic; }
    std::int64_t Value() const { return m_value; }
    const std::string& Symbolic() const { return m_symbolic; }

private:
    INode* m_node;
    std::size_t m_index;
    std::int64_t m_value;
    std::string m_symbolic;
};

EnumerationBinding::EnumerationBinding(const GenApi::EnumTable& table) : m_table(table) {}
// Defined here because Entry is a complete type only in this file.
EnumerationBinding::~EnumerationBinding() = default;

// Rebuilds both lists, which invalidates entry pointers handed out earlier. m_entries holds what
// the camera offers, in its order; m_offered runs parallel to the family table and points into
// m_entries, with null for a row the camera lacks. With a table row {5, "Foo"} and a camera entry
// Foo of value 17, m_offered at that row points to the entry of value 17.
void EnumerationBinding::Bind(INode* node, const char* name) {
    m_entries.clear();
    m_offered.clear();
    BindNode(node, NodeKind::Enumeration, name);
    if (!IsValid()) return;
    const std::vector<EnumEntryInfo>& entries = node->GetEntries();
    m_entries.reserve(entries.size());
    // m_entries must be complete before the loop below takes addresses of its elements.
    for (std::size_t i = 0; i < entries.size(); ++i) m_entries.emplace_back(*node, i, entries[i]);
    m_offered.assign(m_table.count, nullptr);
    for (std::size_t t = 0; t < m_table.count; ++t) {
        for (Entry& entry : m_entries) {
            if (entry.Symbolic() == m_table.entries[t].name) {
                m_offered[t] = &entry;
                break;
            }
        }
    }
}

// Takes the camera's own number and bypasses the family table, unlike SetFamilyValue.
void EnumerationBinding::SetIntValue(std::int64_t cameraValue, bool verify) { Node().SetInteger(cameraValue, verify); }

std::int64_t EnumerationBinding::GetIntValue() { return Node().GetInteger(); }

GenApi::IEnumEntry* EnumerationBinding::GetEntryByName(const GenICam::gcstring& symbolic) {
    // Called only for its exception: an unbound feature throws, so a null return means that the
    // camera has no such entry.
    Node();
    for (Entry& entry : m_entries)
        if (entry.Symbolic() == symbolic.str()) return &entry;
    return nullptr;
}

GenApi::IEnumEntry* EnumerationBinding::GetEntry(std::int64_t cameraValue) {
    Node();
    for (Entry& entry : m_entries)
        if (entry.Value() == cameraValue) return &entry;
    return nullptr;
}

// Null when the value read matches none of the camera's entries.
GenApi::IEnumEntry* EnumerationBinding::GetCurrentEntry() { return GetEntry(GetIntValue()); }

std::vector<GenApi::IEnumEntry*> EnumerationBinding::GetEntries() {
    Node();
    std::vector<GenApi::IEnumEntry*> entries;
    entries.reserve(m_entries.size());
    for (Entry& entry : m_entries) entries.push_back(&entry);
    return entries;
}

// Call Node() first: while unbound, m_offered is empty and must not be indexed. Null covers both a
// number missing from the table and an entry the camera lacks.
EnumerationBinding::Entry* EnumerationBinding::OfferedEntry(std::int64_t familyValue) const {
    for (std::size_t t = 0; t < m_table.count; ++t)
        if (m_table.entries[t].value == familyValue) return m_offered[t];
    return nullptr;
}

// Translates by name: with the row {5, "Foo"} and the camera's Foo at 17, setting 5 writes 17.
void EnumerationBinding::SetFamilyValue(std::int64_t familyValue, bool verify) {
    INode& node = Node();
    const Entry* entry = OfferedEntry(familyValue);
    if (!entry) ORV_SDK_THROW(AccessException, "EnumEntry " + std::to_string(familyValue) + " not present");
    node.SetInteger(entry->Value(), verify);
}

// The reverse path: a camera value of 17 comes back as 5. A value whose entry has no row in the
// family table throws, since there is no family number to return.
std::int64_t EnumerationBinding::GetFamilyValue() {
    const std::int64_t cameraValue = Node().GetInteger();
    for (std::size_t t = 0; t < m_table.count; ++t)
        if (m_offered[t] && m_offered[t]->Value() == cameraValue) return m_table.entries[t].value;
    ORV_SDK_THROW(AccessException, "Unknown IntValue " + std::to_string(cameraValue));
}

// Returns null for an entry that is not offered, where SetFamilyValue throws.
GenApi::IEnumEntry* EnumerationBinding::GetFamilyEntry(std::int64_t familyValue) {
    Node();
    return OfferedEntry(familyValue);
}

}  // namespace OrvSdk

namespace GenApi {

void CIntegerRef::Bind(OrvSdk::INode* node, const char* name) noexcept {
    BindNode(node, OrvSdk::NodeKind::Integer, name);
}
void CIntegerRef::SetValue(std::int64_t value, bool verify) { Node().SetInteger(value, verify); }
// Both flags are ignored here and in the other GetValue methods; each call asks the node.
std::int64_t CIntegerRef::GetValue(bool, bool) { return Node().GetInteger(); }
std::int64_t CIntegerRef::GetMin() { return Node().GetIntegerMin(); }
std::int64_t CIntegerRef::GetMax() { return Node().GetIntegerMax(); }
std::int64_t CIntegerRef::GetInc() { return Node().GetIntegerInc(); }

void CFloatRef::Bind(OrvSdk::INode* node, const char* name) noexcept { BindNode(node, OrvSdk::NodeKind::Float, name); }
void CFloatRef::SetValue(double value, bool verify) { Node().SetFloat(value, verify); }
double CFloatRef::GetValue(bool, bool) { return Node().GetFloat(); }
double CFloatRef::GetMin() { return Node().GetFloatMin(); }
double CFloatRef::GetMax() { return Node().GetFloatMax(); }
bool CFloatRef::HasInc() { return Node().HasFloatInc(); }
double CFloatRef::GetInc() { return Node().GetFloatInc(); }

void CBooleanRef::Bind(OrvSdk::INode* node, const char* name) noexcept {
    BindNode(node, OrvSdk::NodeKind::Boolean, name);
}
void CBooleanRef::SetValue(bool value, bool verify) { Node().SetBoolean(value, verify); }
bool CBooleanRef::GetValue(bool, bool) const { return Node().GetBoolean(); }

void CStringRef::Bind(OrvSdk::INode* node, const char* name) noexcept {
    BindNode(node, OrvSdk::NodeKind::String, name);
}
void CStringRef::SetValue(const GenICam::gcstring& value, bool verify) { Node().SetString(value.str(), verify); }
GenICam::gcstring CStringRef::GetValue(bool, bool) { return Node().GetString(); }
std::int64_t CStringRef::GetMaxLength() { return Node().GetStringMaxLength(); }

void CCommandRef::Bind(OrvSdk::INode* node, const char* name) noexcept {
    BindNode(node, OrvSdk::NodeKind::Command, name);
}
void CCommandRef::Execute(bool verify) { Node().Execute(verify); }

void CCategoryRef::Bind(OrvSdk::INode* node, const char* name) noexcept {
    BindNode(node, OrvSdk::NodeKind::Category, name);
}
// Copies the names into the SDK's text type, so the result does not depend on the node's own list.
std::vector<GenICam::gcstring> CCategoryRef::GetFeatureNames() const {
    const std::vector<std::string>& names = Node().GetCategoryFeatures();
    return std::vector<GenICam::gcstring>(names.begin(), names.end());
}

}  // namespace GenApi
