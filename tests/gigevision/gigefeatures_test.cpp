// Every feature of a GigE Vision camera by name (Orvane::Features) against Aravis's fake camera
// (fakecamera.h): the listing from the description's categories, string, command and category
// nodes, the packet size, and the user-defined name written through DeviceUserID and, on a
// description without it, through the bootstrap register.
#include <orvpylonwrapper3x/orvdevicelist.h>
#include <orvpylonwrapper3x/orvfeatures.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakecamera.h"
#include "support/environment.h"
#include "support/hresult.h"

namespace {

using Orvane::FeatureAccess;
using Orvane::FeatureKind;

constexpr const char* kSerial = "21990007";
constexpr const char* kName = "GigE-Features";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The fixture description without DeviceUserID, in a file of the test's own.
std::string DescriptionWithoutUserId() {
    std::string text = ReadFile(GigETest::kFixtureDescription);
    const std::string reference = "\t\t<pFeature>DeviceUserID</pFeature>\n";
    text.erase(text.find(reference), reference.size());
    const std::size_t node = text.find("\t<StringReg Name=\"DeviceUserID\"");
    const std::string end = "</StringReg>\n";
    text.erase(node, text.find(end, node) + end.size() - node);
    // A name of its own: concurrent runs (two presets) would otherwise write one file.
    std::string path = ::testing::TempDir() + "fakecamera-without-userid-XXXXXX.xml";
    const int unique = mkstemps(path.data(), 4);
    EXPECT_GE(unique, 0) << path;
    if (unique >= 0) close(unique);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string UserNameOf(const std::string& serial) {
    for (const Orvane::DeviceListEntry& device : Orvane::ListDevices())
        if (device.serialNumber == serial) return device.userDefinedName;
    return "(no device " + serial + ")";
}

// The module exception's code of the call; 0 for none.
template <typename Call>
std::int32_t CodeOf(Call call) {
    try {
        call();
    } catch (const Orvane::COrvException& error) {
        return error.GetCode();
    }
    return 0;
}

class GigEFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_REQUIRE_GIGE_PEER();
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
    }

    void StartCamera(const char* name, const std::string& description) {
        m_camera.emplace(kSerial, name, description);
        ASSERT_TRUE(m_camera->Start());
    }

    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;
    std::optional<GigETest::FakeCamera> m_camera;
};

TEST_F(GigEFeaturesTest, ListsTheFeaturesOfTheDescriptionsCategories) {
    StartCamera(kName, GigETest::kFixtureDescription);
    auto camera = DetectCamera(kName);
    ASSERT_TRUE(camera);
    camera->Open();
    const Orvane::CameraFeatures features = Orvane::Features(*camera);
    const std::vector<Orvane::FeatureInfo> listed = features.List();
    const auto find = [&listed](const std::string& name) {
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&name](const Orvane::FeatureInfo& info) { return info.name == name; });
        return found != listed.end() ? *found : Orvane::FeatureInfo{};
    };
    const Orvane::FeatureInfo packetSize = find("GevSCPSPacketSize");
    EXPECT_EQ(packetSize.kind, FeatureKind::Integer);
    EXPECT_EQ(packetSize.integerMin, 576);
    EXPECT_EQ(packetSize.integerMax, 9000);
    EXPECT_EQ(packetSize.integerIncrement, 4);
    EXPECT_EQ(packetSize.category, "TransportLayerControl");
    const Orvane::FeatureInfo userId = find("DeviceUserID");
    EXPECT_EQ(userId.kind, FeatureKind::String);
    EXPECT_EQ(userId.access, FeatureAccess::ReadWrite);
    EXPECT_EQ(userId.maxLength, 16);
    EXPECT_EQ(userId.category, "DeviceControl");
    EXPECT_EQ(find("DeviceVendorName").access, FeatureAccess::ReadOnly);
    EXPECT_EQ(find("TriggerSoftware").kind, FeatureKind::Command);
    EXPECT_EQ(find("PixelFormat").kind, FeatureKind::Enumeration);
    EXPECT_FALSE(find("PixelFormat").entries.empty());
    EXPECT_TRUE(find("GevSCPSPacketSizeRegister").name.empty()) << "registers no category shows are no features";
    EXPECT_TRUE(find("Root").name.empty()) << "categories are no features";

    EXPECT_EQ(features.GetString("DeviceUserID"), kName);
    features.SetInteger("GevSCPSPacketSize", 8000);
    EXPECT_EQ(features.GetInteger("GevSCPSPacketSize"), 8000);
    features.Execute("TriggerSoftware");
    try {
        features.Execute("AcquisitionStart");
        ADD_FAILURE() << "AcquisitionStart executed behind the grab";
    } catch (const Orvane::COrvException& error) {
        EXPECT_NE(error.GetDescription().find(L"AcquisitionStart belongs to the camera's grabbing"),
                  std::wstring::npos);
    }
    camera->Close();
    camera.reset();
    EXPECT_EQ(GigETest::CameraValue("GevSCPSPacketSize"), "8000");
}

// Where the description has DeviceUserID its node writes the name, elsewhere the SDK's own over
// the bootstrap register; discovery then reports it, and a name too long is refused whole.
TEST_F(GigEFeaturesTest, WritesTheUserDefinedNameWithAndWithoutTheDescriptionsFeature) {
    struct Case {
        const char* what;
        const char* startName;
        std::string description;
        bool describedUserId;
    } const cases[] = {
        {"the description's DeviceUserID", kName, GigETest::kFixtureDescription, true},
        {"the bootstrap register", "", DescriptionWithoutUserId(), false},
    };
    for (const Case& renamed : cases) {
        SCOPED_TRACE(renamed.what);
        StartCamera(renamed.startName, renamed.description);
        {
            auto camera = Orvane::DetectCameraBySerialNumber(kSerial);
            ASSERT_TRUE(camera);
            camera->Open();
            const Orvane::CameraFeatures features = Orvane::Features(*camera);
            EXPECT_EQ(features.Describe("DeviceUserID").maxLength, 16);
            features.SetString("DeviceUserID", "Line-1");
            EXPECT_EQ(features.GetString("DeviceUserID"), "Line-1");
            EXPECT_EQ(CodeOf([&] { features.SetString("DeviceUserID", "a name of 17 byte"); }),
                      OrvTest::Hresult(0x80436010));
            EXPECT_EQ(features.GetString("DeviceUserID"), "Line-1") << "nothing of the long name written";
            camera->Close();
        }
        EXPECT_EQ(UserNameOf(kSerial), "Line-1");
        EXPECT_EQ(GigETest::CameraValue("DeviceUserID") == "Line-1", renamed.describedUserId) << "Aravis's view";
        auto found = DetectCamera("Line");
        ASSERT_TRUE(found);
        EXPECT_EQ(Orvane::GetCameraDevice(*found).serialNumber, kSerial);
        found.reset();
        m_camera.reset();
    }
}

}  // namespace
