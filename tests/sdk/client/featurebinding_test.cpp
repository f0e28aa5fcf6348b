// Which node a feature member is bound to: its own name's, else the standard name's of the
// alias table, and then only a node of the member's kind.
#include "client/featurebinding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace OrvSdk::Client {
namespace {

// A node that only tells its name and kind; nothing else is asked of it here.
class KindNode final : public INode {
public:
    // Both values are fixed at construction; the accessors below that aren't about name or kind
    // return constants so that the abstract interface is complete.
    KindNode(std::string name, NodeKind kind) : m_name(std::move(name)), m_kind(kind) {}
    const std::string& GetName() const override { return m_name; }
    NodeKind GetKind() const override { return m_kind; }
    GenApi::EAccessMode GetAccessMode() const override { return GenApi::RW; }
    std::int64_t GetInteger() override { return 0; }
    void SetInteger(std::int64_t, bool) override {}
    std::int64_t GetIntegerMin() override { return 0; }
    std::int64_t GetIntegerMax() override { return 0; }
    std::int64_t GetIntegerInc() override { return 1; }
    double GetFloat() override { return 0.0; }
    void SetFloat(double, bool) override {}
    double GetFloatMin() override { return 0.0; }
    double GetFloatMax() override { return 0.0; }
    bool HasFloatInc() override { return false; }
    double GetFloatInc() override { return 0.0; }
    bool GetBoolean() override { return false; }
    void SetBoolean(bool, bool) override {}
    // Returns a reference, so the empty list has to be a member: a temporary created here would be
    // gone before the caller reads it. GetCategoryFeatures follows the same pattern.
    const std::vector<EnumEntryInfo>& GetEntries() const override { return m_entries; }
    GenApi::EAccessMode GetEntryAccessMode(std::size_t) const override { return GenApi::RW; }
    std::string GetUnit() const override { return {}; }
    std::string GetString() override { return {}; }
    void SetString(const std::string&, bool) override {}
    std::int64_t GetStringMaxLength() override { return 0; }
    void Execute(bool) override {}
    const std::vector<std::string>& GetCategoryFeatures() const override { return m_features; }

private:
    std::string m_name;
    NodeKind m_kind;
    std::vector<EnumEntryInfo> m_entries;
    std::vector<std::string> m_features;
};

// A device reduced to its lookup by name. The mocked methods have no expectations or actions; a
// test that lets GetProperties be called must set an action first, because gMock has no built-in
// default for a returned reference.
class NodesDevice final : public IDevice {
public:
    explicit NodesDevice(std::map<std::string, INode*> nodes) : m_nodes(std::move(nodes)) {}
    // Uses find rather than operator[], which would insert a null entry for each unknown name. An
    // absent name gives null, the answer from which FindFeatureNode has to go on to the alias.
    INode* FindNode(const std::string& name) override {
        const auto found = m_nodes.find(name);
        return found == m_nodes.end() ? nullptr : found->second;
    }
    MOCK_METHOD(const DeviceProperties&, GetProperties, (), (const, override));
    MOCK_METHOD(std::vector<std::string>, GetFeatureNames, (), (override));
    MOCK_METHOD(void, Open, (), (override));
    MOCK_METHOD(void, Close, (), (override));
    MOCK_METHOD(bool, IsOpen, (), (const, override));
    MOCK_METHOD(bool, IsRemoved, (), (const, override));
    MOCK_METHOD(void, SetEvents, (IDeviceEvents*), (override));
    MOCK_METHOD(void, StartGrabbing, (bool, std::uint64_t, int, int), (override));
    MOCK_METHOD(void, StopGrabbing, (), (override));
    MOCK_METHOD(bool, IsGrabbing, (), (const, override));
    MOCK_METHOD(GrabStatistics, GetStatistics, (), (const, override));
    MOCK_METHOD(IClientCallFaults*, GetClientCallFaults, (), (override));

private:
    // Not owned: the nodes are locals of the test and must outlive the device.
    std::map<std::string, INode*> m_nodes;
};

// Each row gives a device's nodes, the member name and kind asked for, and the node that must come
// back.
TEST(FeatureBindingTest, TheStandardNameStandsInOnlyForAMissingNameAndOnlyInTheMembersKind) {
    // Declared before the rows, which hold the addresses of these nodes. The two exposure nodes
    // have the same kind, so just their identity tells which name was matched.
    KindNode legacyExposure("ExposureTimeAbs", NodeKind::Float);
    KindNode standardExposure("ExposureTime", NodeKind::Float);
    // The alias of AcquisitionFrameRateAbs leads to this node by name, but the row asks for Float
    // and the node is Integer, so the result must be null.
    KindNode integerFrameRate("AcquisitionFrameRate", NodeKind::Integer);
    KindNode gain("Gain", NodeKind::Float);
    struct Case {
        const char* what;
        std::map<std::string, INode*> nodes;
        const char* member;
        NodeKind kind;
        // Compared as a pointer; null means the member stays unbound.
        INode* expected;
    };
    const Case cases[] = {
        {"own name first",
         {{"ExposureTimeAbs", &legacyExposure}, {"ExposureTime", &standardExposure}},
         "ExposureTimeAbs",
         NodeKind::Float,
         &legacyExposure},
        {"standard name", {{"ExposureTime", &standardExposure}}, "ExposureTimeAbs", NodeKind::Float, &standardExposure},
        {"standard name of another kind",
         {{"AcquisitionFrameRate", &integerFrameRate}},
         "AcquisitionFrameRateAbs",
         NodeKind::Float,
         nullptr},
        {"no alias for another unit", {{"Gain", &gain}}, "GainRaw", NodeKind::Integer, nullptr},
        {"neither", {}, "ExposureTimeAbs", NodeKind::Float, nullptr},
    };
    for (const Case& c : cases) {
        // A new device for each row, with its own copy of the row's map, so no lookup can see the
        // nodes of another row.
        NodesDevice device(c.nodes);
        EXPECT_EQ(FindFeatureNode(&device, c.member, c.kind), c.expected) << c.what;
    }
    // Without a device the search must end in null instead of dereferencing the pointer.
    EXPECT_EQ(FindFeatureNode(nullptr, "ExposureTimeAbs", NodeKind::Float), nullptr);
}

}  // namespace
}  // namespace OrvSdk::Client
