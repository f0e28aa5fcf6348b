// References to a device's features: the GenApi interfaces over a node of the runtime,
// bound by name when a camera attaches its device. An unbound reference answers the access
// mode NI and refuses every other operation with AccessException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <GenApi/Nodes.h>
#include <GenICam/GCString.h>

namespace OrvSdk {
class INode;
enum class NodeKind;
}  // namespace OrvSdk

namespace GenApi {

// A camera family's numbering of one enumeration: its number for each entry name.
struct EnumTableEntry {
    std::int64_t value;
    const char* name;
};
struct EnumTable {
    const EnumTableEntry* entries;
    std::size_t count;
};

}  // namespace GenApi

namespace OrvSdk {

// The node a reference is bound to, if it is of the reference's kind, and the feature's name.
class NodeReference {
public:
    bool IsValid() const noexcept { return m_node != nullptr; }

protected:
    NodeReference() = default;
    ~NodeReference() = default;
    NodeReference(const NodeReference&) = delete;
    NodeReference& operator=(const NodeReference&) = delete;

    // A node of another kind than the reference's leaves it unbound. name: the feature's,
    // a text that outlives the reference.
    void BindNode(INode* node, NodeKind kind, const char* name) noexcept;
    GenApi::EAccessMode AccessMode() const;
    // Raises AccessException "The camera does not implement the feature <name>" when unbound.
    INode& Node() const;

private:
    INode* m_node = nullptr;
    const char* m_name = "";
};

// An enumeration reference's state: the camera's entries, and for each entry of the family's
// table the camera's entry of that name (resolved at binding, so that operations compare
// numbers only).
class EnumerationBinding : public NodeReference {
public:
    explicit EnumerationBinding(const GenApi::EnumTable& table);
    ~EnumerationBinding();

    // The entries handed out earlier become invalid.
    void Bind(INode* node, const char* name);
    GenApi::EAccessMode GetAccessMode() const { return AccessMode(); }

    void SetIntValue(std::int64_t cameraValue, bool verify);
    std::int64_t GetIntValue();
    GenApi::IEnumEntry* GetEntryByName(const GenICam::gcstring& symbolic);
    GenApi::IEnumEntry* GetEntry(std::int64_t cameraValue);
    GenApi::IEnumEntry* GetCurrentEntry();
    std::vector<GenApi::IEnumEntry*> GetEntries();

    // In the family's numbers: AccessException "EnumEntry <n> not present" for an entry the
    // table or the camera lacks (nothing is written), "Unknown IntValue <v>" for a current
    // camera entry that the table lacks; GetFamilyEntry answers null for a missing entry.
    void SetFamilyValue(std::int64_t familyValue, bool verify);
    std::int64_t GetFamilyValue();
    GenApi::IEnumEntry* GetFamilyEntry(std::int64_t familyValue);

private:
    class Entry;
    Entry* OfferedEntry(std::int64_t familyValue) const;

    const GenApi::EnumTable& m_table;
    std::vector<Entry> m_entries;   // the camera's entries, in its order
    std::vector<Entry*> m_offered;  // per table entry: the camera's entry, or null
};

}  // namespace OrvSdk

namespace GenApi {

class CIntegerRef final : public IInteger, public OrvSdk::NodeReference {
public:
    CIntegerRef() = default;
    void Bind(OrvSdk::INode* node, const char* name) noexcept;

    EAccessMode GetAccessMode() const override { return AccessMode(); }
    void SetValue(std::int64_t value, bool verify = true) override;
    std::int64_t GetValue(bool verify = false, bool ignoreCache = false) override;
    std::int64_t GetMin() override;
    std::int64_t GetMax() override;
    std::int64_t GetInc() override;
    using IInteger::operator=;
};

class CFloatRef final : public IFloat, public OrvSdk::NodeReference {
public:
    CFloatRef() = default;
    void Bind(OrvSdk::INode* node, const char* name) noexcept;

    EAccessMode GetAccessMode() const override { return AccessMode(); }
    void SetValue(double value, bool verify = true) override;
    double GetValue(bool verify = false, bool ignoreCache = false) override;
    double GetMin() override;
    double GetMax() override;
    bool HasInc() override;
    double GetInc() override;
    using IFloat::operator=;
};

class CBooleanRef final : public IBoolean, public OrvSdk::NodeReference {
public:
    CBooleanRef() = default;
    void Bind(OrvSdk::INode* node, const char* name) noexcept;

    EAccessMode GetAccessMode() const override { return AccessMode(); }
    void SetValue(bool value, bool verify = true) override;
    bool GetValue(bool verify = false, bool ignoreCache = false) const override;
    using IBoolean::operator=;
};

class CStringRef final : public IString, public OrvSdk::NodeReference {
public:
    CStringRef() = default;
    void Bind(OrvSdk::INode* node, const char* name) noexcept;

    EAccessMode GetAccessMode() const override { return AccessMode(); }
    void SetValue(const GenICam::gcstring& value, bool verify = true) override;
    GenICam::gcstring GetValue(bool verify = false, bool ignoreCache = false) override;
    std::int64_t GetMaxLength() override;
    using IString::operator=;
};

class CCommandRef final : public ICommand, public OrvSdk::NodeReference {
public:
    CCommandRef() = default;
    void Bind(OrvSdk::INode* node, const char* name) noexcept;

    EAccessMode GetAccessMode() const override { return AccessMode(); }
    void Execute(bool verify = true) override;
};

class CCategoryRef final : public ICategory, public OrvSdk::NodeReference {
public:
    CCategoryRef() = default;
    void Bind(OrvSdk::INode* node, const char* name) noexcept;

    EAccessMode GetAccessMode() const override { return AccessMode(); }
    std::vector<GenICam::gcstring> GetFeatureNames() const override;
};

// An enumeration in the family's numbering E, with the family's table of E.
template <typename E>
class CEnumerationTRef final : public IEnumerationT<E> {
public:
    explicit CEnumerationTRef(const EnumTable& table) : m_binding(table) {}
    void Bind(OrvSdk::INode* node, const char* name) { m_binding.Bind(node, name); }
    bool IsValid() const noexcept { return m_binding.IsValid(); }

    EAccessMode GetAccessMode() const override { return m_binding.GetAccessMode(); }
    void SetIntValue(std::int64_t value, bool verify = true) override { m_binding.SetIntValue(value, verify); }
    std::int64_t GetIntValue(bool /*verify*/ = false, bool /*ignoreCache*/ = false) override {
        return m_binding.GetIntValue();
    }
    IEnumEntry* GetEntryByName(const GenICam::gcstring& symbolic) override {
        return m_binding.GetEntryByName(symbolic);
    }
    IEnumEntry* GetEntry(std::int64_t intValue) override { return m_binding.GetEntry(intValue); }
    IEnumEntry* GetCurrentEntry(bool /*verify*/ = false, bool /*ignoreCache*/ = false) override {
        return m_binding.GetCurrentEntry();
    }
    std::vector<IEnumEntry*> GetEntries() override { return m_binding.GetEntries(); }

    void SetValue(E value, bool verify = true) override {
        m_binding.SetFamilyValue(static_cast<std::int64_t>(value), verify);
    }
    E GetValue(bool /*verify*/ = false, bool /*ignoreCache*/ = false) override {
        return static_cast<E>(m_binding.GetFamilyValue());
    }
    IEnumEntry* GetEntry(E value) override { return m_binding.GetFamilyEntry(static_cast<std::int64_t>(value)); }
    using IEnumerationT<E>::operator=;

private:
    OrvSdk::EnumerationBinding m_binding;
};

}  // namespace GenApi
