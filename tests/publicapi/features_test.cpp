// Every feature of an emulated camera by name (Orvane::Features): the listing, reads and writes
// of each kind, a command, the errors, and the user-defined name written and then found.
#include <orvpylonwrapper3x/orvdevicelist.h>
#include <orvpylonwrapper3x/orvfeatures.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/cameraemulation.h"
#include "support/hresult.h"

namespace {

using Orvane::FeatureAccess;
using Orvane::FeatureKind;
using OrvTest::CameraEmulation;
using OrvTest::Hresult;

// Reads, writes and runs camera features by name through Orvane::Features and checks values, trace
// lines and error texts. The fixture sets up the emulation from this description, then detects and
// opens the camera "Named", so the fixture's tests start with an open camera. Writes are checked
// by reading back, and for one string write and the command also by the trace the emulation
// records. Refused calls must leave the old values in place. The rename test destroys its camera
// and detects again, while the German test works without the fixture and never opens its camera.
const char* const kCameras = R"({ "devices": [
    { "deviceClass": "BaslerGigE", "userDefinedName": "Named", "serialNumber": "63000101",
      "features": { "DeviceUserID": { "maxLength": 16 }, "GainRaw": { "unit": "dB-ish" } } },
    { "deviceClass": "Basler1394", "userDefinedName": "Other", "serialNumber": "63000102" } ] })";

// The emulation is a member, so it is in place before SetUp detects a camera. Being declared
// before the camera, it is also destroyed after it.
class FeaturesTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests may dereference the
    // camera without a check of their own.
    void SetUp() override {
        camera = DetectCamera("Named");
        ASSERT_TRUE(camera);
        camera->Open();
    }

    // Inside the fixture the plain name Features means this member, so the library's function has
    // to be called with its namespace. The result is built from *camera, which must therefore be
    // set.
    Orvane::CameraFeatures Features() { return Orvane::Features(*camera); }

    CameraEmulation cameras = CameraEmulation::WithDescription(kCameras);
    std::unique_ptr<InstantCameraWrapperBase> camera;
};

TEST_F(FeaturesTest, ListsEveryFeatureWithWhatTheCameraSays) {
    const std::vector<Orvane::FeatureInfo> features = Features().List();
    // Returns a copy. A name that is not listed gives a default FeatureInfo with an empty name, so
    // a missing feature fails the value checks below instead of dereferencing end().
    const auto find = [&features](const std::string& name) {
        const auto found = std::find_if(features.begin(), features.end(),
                                        [&name](const Orvane::FeatureInfo& info) { return info.name == name; });
        return found != features.end() ? *found : Orvane::FeatureInfo{};
    };
    EXPECT_EQ(features.size(), Features().Names().size());
    EXPECT_TRUE(find("Root").name.empty()) << "categories are no features";

    const Orvane::FeatureInfo packetSize = find("GevSCPSPacketSize");
    EXPECT_EQ(packetSize.kind, FeatureKind::Integer);
    EXPECT_EQ(packetSize.access, FeatureAccess::ReadWrite);
    // The three numbers work together: valid sizes are 220, 224 and so on up to 16404, which is
    // 220 + 4046 * 4. The refusal cases further down rely on this maximum and increment.
    EXPECT_EQ(packetSize.integerMin, 220);
    EXPECT_EQ(packetSize.integerMax, 16404);
    EXPECT_EQ(packetSize.integerIncrement, 4);
    EXPECT_EQ(packetSize.unit, "B");
    EXPECT_EQ(packetSize.category, "TransportLayerControl");
    EXPECT_EQ(find("GainRaw").unit, "dB-ish") << "the description's unit";

    const Orvane::FeatureInfo exposure = find("ExposureTimeAbs");
    EXPECT_EQ(exposure.kind, FeatureKind::Float);
    EXPECT_EQ(exposure.floatMin, 20.0);
    EXPECT_EQ(exposure.floatMax, 1000000.0);
    EXPECT_FALSE(exposure.floatIncrement);
    EXPECT_EQ(exposure.unit, "us");
    EXPECT_EQ(exposure.category, "AcquisitionControl");

    const Orvane::FeatureInfo format = find("PixelFormat");
    EXPECT_EQ(format.kind, FeatureKind::Enumeration);
    // Vectors compare element by element, so the order of the entries counts as well as their
    // names.
    EXPECT_EQ(format.entries, (std::vector<std::string>{"Mono8", "Mono8Signed", "Mono16", "Mono10", "Mono10Packed",
                                                        "Mono12", "Mono12Packed", "BayerGR8", "BayerRG8", "BayerGB8",
                                                        "BayerBG8", "RGB8Packed", "BGR8Packed", "YUV422Packed"}));
    EXPECT_EQ(format.category, "ImageFormatControl");

    const Orvane::FeatureInfo userId = find("DeviceUserID");
    EXPECT_EQ(userId.kind, FeatureKind::String);
    // The 16 comes from maxLength in kCameras; the "too long" case depends on it.
    EXPECT_EQ(userId.maxLength, 16);
    EXPECT_EQ(userId.category, "DeviceControl");

    EXPECT_EQ(find("ResultingFrameRateAbs").access, FeatureAccess::ReadOnly);
    EXPECT_EQ(find("AcquisitionFrameRateEnable").kind, FeatureKind::Boolean);
    const Orvane::FeatureInfo trigger = find("TriggerSoftware");
    EXPECT_EQ(trigger.kind, FeatureKind::Command);
    EXPECT_EQ(trigger.access, FeatureAccess::WriteOnly);
}

TEST_F(FeaturesTest, WritesAndReadsEachKind) {
    const Orvane::CameraFeatures features = Features();
    // 9000 is accepted because it lies in the range and on the increment: 220 + 2195 * 4.
    features.SetInteger("GevSCPSPacketSize", 9000);
    EXPECT_EQ(features.GetInteger("GevSCPSPacketSize"), 9000);
    features.SetFloat("ExposureTimeAbs", 2000.0);
    EXPECT_EQ(features.GetFloat("ExposureTimeAbs"), 2000.0);
    features.SetBoolean("AcquisitionFrameRateEnable", true);
    EXPECT_TRUE(features.GetBoolean("AcquisitionFrameRateEnable"));
    features.SetEnumeration("PixelFormat", "Mono16");
    EXPECT_EQ(features.GetEnumeration("PixelFormat"), "Mono16");
    EXPECT_EQ(features.GetString("DeviceModelName"), "Emulated GigE Camera");
    features.SetString("DeviceUserID", "Named-2");
    EXPECT_EQ(features.GetString("DeviceUserID"), "Named-2");
    // Shows that the write reached the device with this serial number. Only the last SetValue line
    // is compared, as other writes came before it.
    EXPECT_EQ(cameras.TraceLinesOf({"SetValue"}).back(),
              OrvTest::TraceLine({"SetValue", "63000101", "DeviceUserID", "Named-2"}));

    features.Execute("TriggerSoftware");
    // The whole list is compared, so a second Execute, or one on another device, would fail as
    // well.
    EXPECT_EQ(cameras.TraceLinesOf({"Execute"}),
              (std::vector<std::string>{OrvTest::TraceLine({"Execute", "63000101", "TriggerSoftware"})}));
}

TEST_F(FeaturesTest, RefusalsAreTheModuleException) {
    const Orvane::CameraFeatures features = Features();
    // Each value breaks one rule only. 16408 is the maximum plus one increment, so just the range
    // refuses it; 1501 is in range but is 220 + 1281, and 1281 is no multiple of 4. The lambdas
    // hold the features object by reference, so it is declared before the table.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::int32_t code;  // 0: the SDK's refusal, as text
        const wchar_t* text;
    } const cases[] = {
        {"unknown name", [&] { features.GetInteger("NoSuchFeature"); }, Hresult(0x8043600D),
         L"The camera has no feature NoSuchFeature."},
        {"a category", [&] { features.Describe("Root"); }, Hresult(0x8043600D), L"The camera has no feature Root."},
        {"wrong kind", [&] { features.GetFloat("Width"); }, Hresult(0x8043600E),
         L"The feature Width is of the kind Integer, not Float."},
        {"unknown entry", [&] { features.SetEnumeration("PixelFormat", "RGB8"); }, Hresult(0x8043600F),
         L"The feature PixelFormat has no entry RGB8."},
        {"too long", [&] { features.SetString("DeviceUserID", "seventeen bytes!!"); }, Hresult(0x80436010),
         L"The value for the feature DeviceUserID is 17 bytes long; the camera holds at most 16 bytes. Nothing was "
         L"written."},
        {"read-only", [&] { features.SetInteger("SensorWidth", 640); }, 0, L"Node is not writable : SensorWidth"},
        {"out of range", [&] { features.SetInteger("GevSCPSPacketSize", 16408); }, 0,
         L"Value 16408 must be smaller than or equal to Max = 16404 : GevSCPSPacketSize"},
        {"off the increment", [&] { features.SetInteger("GevSCPSPacketSize", 1501); }, 0,
         L"must be a multiple of the increment 4"},
    };
    for (const Case& refused : cases) {
        try {
            refused.call();
            ADD_FAILURE() << refused.what << ": no exception";
        } catch (const Orvane::COrvException& error) {
            // The module's own refusals are checked by code and by their text in the message. The
            // SDK's refusals are checked by a part of the description only.
            if (refused.code != 0) {
                EXPECT_EQ(error.GetCode(), refused.code) << refused.what;
                EXPECT_NE(error.GetMessage().find(refused.text), std::wstring::npos) << refused.what;
            } else {
                EXPECT_NE(error.GetDescription().find(refused.text), std::wstring::npos) << refused.what;
            }
            // Holds for both kinds of refusal: the source must name the CameraFeatures method,
            // even where the text is the SDK's.
            EXPECT_NE(error.GetSource().find(L"CameraFeatures::"), std::wstring::npos) << refused.what;
        }
    }
    // A name cut to 16 bytes would show here, as would a partly written one.
    EXPECT_EQ(features.GetString("DeviceUserID"), "Named") << "the long name was not written";
    // Neither 16408 nor 1501 may have been rounded or clamped into the camera; 1500 is the size it
    // had before.
    EXPECT_EQ(features.GetInteger("GevSCPSPacketSize"), 1500);
}

TEST_F(FeaturesTest, AWrittenNameIsFoundByLaterDetections) {
    Orvane::Features(*camera).SetString("DeviceUserID", "Line-1");
    camera.reset();  // the SDK terminates: the name outlives the initialisation

    const std::vector<Orvane::DeviceListEntry> devices = Orvane::ListDevices();
    // Fatal on purpose: the lines below index both entries.
    ASSERT_EQ(devices.size(), 2U);
    EXPECT_EQ(devices[0].userDefinedName, "Line-1");
    EXPECT_EQ(devices[0].friendlyName, "Line-1 (63000101)") << "made from the name";
    EXPECT_EQ(devices[1].userDefinedName, "Other");
    // Only the start of the new name is given, so detection has to match a part of it.
    std::unique_ptr<InstantCameraWrapperBase> found = DetectCamera("Line");
    ASSERT_TRUE(found);
    EXPECT_EQ(Orvane::GetCameraDevice(*found).serialNumber, "63000101");
    // This camera object is new and was not opened by the test, yet the read must give the written
    // name.
    EXPECT_EQ(Orvane::Features(*found).GetString("DeviceUserID"), "Line-1");
}

// The store of this test program's German run selects German.
TEST(FeaturesGermanTest, AnUnknownFeatureInGerman) {
    const CameraEmulation cameras = CameraEmulation::WithDescription(kCameras);
    std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera("Other");
    ASSERT_TRUE(camera);
    try {
        // The last letter is left off so that the name is unknown; the message must repeat it as
        // given.
        Orvane::Features(*camera).Execute("TriggerSoftwar");
        ADD_FAILURE() << "no exception";
    } catch (const Orvane::COrvException& error) {
        EXPECT_NE(error.GetMessage().find(L"Die Kamera hat kein Merkmal TriggerSoftwar."), std::wstring::npos);
    }
}

}  // namespace
