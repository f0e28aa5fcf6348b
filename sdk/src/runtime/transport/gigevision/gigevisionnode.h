// One feature of a GigE Vision camera: the SDK's node over a node of the camera's own GenICam
// description, which Aravis evaluates. Integer, float, boolean, enumeration, string and
// command features and categories; other kinds are no features the SDK offers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/transport/gigevision/aravisdeclarations.h"
#include "runtime/transport/gigevision/devicestate.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk::GigEVision {

class GigEVisionNode final : public INode {
public:
    // nullptr when the description node is of a kind the SDK does not offer. The node belongs
    // to the device's description, which outlives this object; called with the state's lock held.
    static std::unique_ptr<GigEVisionNode> Make(ArvGcNode* node, std::shared_ptr<DeviceState> state);
    ~GigEVisionNode() = default;

    const std::string& GetName() const override;
    NodeKind GetKind() const override;
    GenApi::EAccessMode GetAccessMode() const override;
    std::string GetUnit() const override;

    std::int64_t GetInteger() override;
    void SetInteger(std::int64_t value, bool verify) override;
    std::int64_t GetIntegerMin() override;
    std::int64_t GetIntegerMax() override;
    std::int64_t GetIntegerInc() override;

    double GetFloat() override;
    void SetFloat(double value, bool verify) override;
    double GetFloatMin() override;
    double GetFloatMax() override;
    bool HasFloatInc() override;
    double GetFloatInc() override;

    bool GetBoolean() override;
    void SetBoolean(bool value, bool verify) override;

    const std::vector<EnumEntryInfo>& GetEntries() const override;
    GenApi::EAccessMode GetEntryAccessMode(std::size_t index) const override;

    std::string GetString() override;
    void SetString(const std::string& value, bool verify) override;
    std::int64_t GetStringMaxLength() override;
    void Execute(bool verify) override;
    const std::vector<std::string>& GetCategoryFeatures() const override;

private:
    GigEVisionNode(ArvGcNode* node, NodeKind kind, bool hasLimits, std::shared_ptr<DeviceState> state);

    GenApi::EAccessMode AccessLocked() const;
    void RequireKind(NodeKind kind, const char* what) const;
    template <typename Call>
    auto Checked(const char* what, Call call) const;
    std::int64_t IntegerMinLocked() const;
    std::int64_t IntegerMaxLocked() const;
    std::int64_t IntegerIncLocked() const;
    double FloatMinLocked() const;
    double FloatMaxLocked() const;
    std::optional<double> FloatIncLocked() const;
    template <typename Value, typename Read>
    Value ReadLimit(NodeKind kind, const char* kindName, Value withoutLimits, Read read);
    void RequireIntegerOrEnumeration() const;
    void RequireReadable() const;
    void RequireAvailable() const;
    void RequireWritable() const;
    std::string Context(const char* action) const;

    ArvGcNode* m_node;
    NodeKind m_kind;
    bool m_hasLimits;  // false for formulas, whose range is that of their type
    std::string m_name;
    std::string m_unit;  // integers and floats: fixed by the description
    std::shared_ptr<DeviceState> m_state;
    std::vector<std::string> m_categoryFeatures;  // categories: fixed by the description
    std::vector<EnumEntryInfo> m_entries;         // enumerations: fixed for the device's life
    std::vector<ArvGcNode*> m_entryNodes;         // one per entry
};

}  // namespace OrvSdk::GigEVision
