// The features of emulated cameras: checked writes and their texts, kinds, the dependent
// features of the camera model, feature faults, the SetValue trace lines, and the stream the
// features describe when grabbing starts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <pylon/BaslerGigEEnums.h>

#include "devicereceiver.h"
#include "runtimesession.h"

namespace OrvSdkTest {
namespace {

using GenICam::AccessException;
using GenICam::LogicalErrorException;
using GenICam::OutOfRangeException;
using GenICam::RuntimeException;
using OrvSdk::IDevice;
using OrvSdk::INode;

// Members are built in the order they are declared: first the emulation, then the initialised
// runtime, then the two devices created from it. They are torn down in reverse, so the emulation
// outlasts the runtime. Keep this order when adding members. googletest builds a new fixture for
// each test. The devices are held by reference, so the fixture does not destroy them itself.
class FeaturesTest : public ::testing::Test {
protected:
    CameraEmulation m_emulation{"default"};
    Initialized m_initialized;
    IDevice& m_gige = CreateBySerial("21000001");
    IDevice& m_ieee1394 = CreateBySerial("11000001");

    // Looks the node up again on each call, so a test always names the feature it touches and
    // keeps no node between steps.
    INode& GigE(const std::string& name) { return NodeOf(m_gige, name); }
};

// Each bad value breaks one rule, so the expected text is unambiguous. For example, 1296 is on the
// increment (16 + 80 * 16) and fails only at the maximum, while 17 is in range but lies 1 above
// the start of a grid of 16. For the packet size, 1502 - 220 = 1282, which leaves 2 when divided
// by 4.
TEST_F(FeaturesTest, RefusedWritesSayWhyAndChangeNothing) {
    struct Case {
        const char* feature;
        std::int64_t value;
        const char* text;
    } const cases[] = {
        // clang-format off
        {"Width", 1296, "Value 1296 must be smaller than or equal to Max = 1280 : Width"},
        {"Width", 0, "Value 0 must be greater than or equal to Min = 16 : Width"},
        {"Width", 17, "Value 17 must be a multiple of the increment 16 starting at 16 : Width"},
        {"GevSCPSPacketSize", 1502, "Value 1502 must be a multiple of the increment 4 starting at 220 : GevSCPSPacketSize"},
        {"GevSCPSPacketSize", -1500, "Value -1500 must be greater than or equal to Min = 220 : GevSCPSPacketSize"},
        {"GainRaw", INT64_MAX, "Value 9223372036854775807 must be smaller than or equal to Max = 500 : GainRaw"},
        // clang-format on
    };
    for (const Case& c : cases) {
        // Read afresh for each case, so the comparison after both refused writes holds whatever
        // value the feature starts with.
        const std::int64_t before = GigE(c.feature).GetInteger();
        EXPECT_EQ(TextRaisedBy<OutOfRangeException>([&] { GigE(c.feature).SetInteger(c.value, true); }), c.text);
        EXPECT_EQ(TextRaisedBy<OutOfRangeException>([&] { GigE(c.feature).SetInteger(c.value, false); }), c.text)
            << "unverified writes are checked too";
        EXPECT_EQ(GigE(c.feature).GetInteger(), before) << c.feature;
    }
    EXPECT_EQ(TextRaisedBy<OutOfRangeException>([&] { GigE("ExposureTimeAbs").SetFloat(1e7, true); }),
              "Value 1e+07 must be smaller than or equal to Max = 1e+06 : ExposureTimeAbs");
    // NaN compares false with both limits, so a check built only on comparisons would let it
    // through; it has a text of its own.
    EXPECT_EQ(TextRaisedBy<OutOfRangeException>([&] { GigE("ExposureTimeAbs").SetFloat(std::nan(""), true); }),
              "Value nan is not a number : ExposureTimeAbs");
    // A value without an entry counts as an access error, not a range error, and its text does not
    // name the feature.
    EXPECT_EQ(TextRaisedBy<AccessException>([&] { GigE("PixelFormat").SetInteger(21, true); }),
              "EnumEntry 21 not present");
    EXPECT_EQ(TextRaisedBy<AccessException>([&] { GigE("SensorWidth").SetInteger(640, true); }),
              "Node is not writable : SensorWidth");
}

// The texts name the kind that the call asked for, not the kind that the node has.
TEST_F(FeaturesTest, CallsOfTheWrongKindAreLogicalErrors) {
    EXPECT_EQ(TextRaisedBy<LogicalErrorException>([&] { GigE("Width").GetFloat(); }), "Node is not a float : Width");
    EXPECT_EQ(TextRaisedBy<LogicalErrorException>([&] { GigE("ExposureTimeAbs").SetInteger(1, true); }),
              "Node is not an integer : ExposureTimeAbs");
    // An enumeration takes SetInteger with an entry's value, as other tests do with PixelFormat,
    // but it has no integer range to ask for.
    EXPECT_EQ(TextRaisedBy<LogicalErrorException>([&] { GigE("PixelFormat").GetIntegerMax(); }),
              "Node is not an integer : PixelFormat");
    EXPECT_EQ(TextRaisedBy<LogicalErrorException>([&] { GigE("RemoveLimits").GetEntries(); }),
              "Node is not an enumeration : RemoveLimits");
    EXPECT_EQ(TextRaisedBy<LogicalErrorException>([&] { GigE("Width").GetBoolean(); }),
              "Node is not a boolean : Width");
    // TriggerMode is an enumeration, so here it is the argument 2 that is refused. Asking about an
    // absent entry is a logical error, whereas writing one is an access error.
    EXPECT_THROW(GigE("TriggerMode").GetEntryAccessMode(2), LogicalErrorException);
}

TEST_F(FeaturesTest, BinningChangesTheMaximaAndShrinksTheImage) {
    GigE("Width").SetInteger(1280, true);
    // 1280 / 3 is cut to 426. The widths start at 16 in steps of 16, so the largest that fits is
    // 16 + 25 * 16 = 416; WidthMax itself is not rounded onto that grid.
    GigE("BinningHorizontal").SetInteger(3, true);
    EXPECT_EQ(GigE("WidthMax").GetInteger(), 426);
    EXPECT_EQ(GigE("Width").GetInteger(), 416) << "shrunk onto the increment below WidthMax";
    EXPECT_EQ(GigE("Width").GetIntegerMax(), 416);
    EXPECT_EQ(GigE("AutoFunctionAOIWidth").GetIntegerMax(), 416);
    EXPECT_EQ(GigE("HeightMax").GetInteger(), 1024) << "the other axis stays";
    // Dependent values are only ever pulled down to fit: undoing the binning restores the maxima,
    // but Width keeps 416 until someone writes it.
    GigE("BinningHorizontal").SetInteger(1, true);
    EXPECT_EQ(GigE("WidthMax").GetInteger(), 1280);
    EXPECT_EQ(GigE("Width").GetInteger(), 416) << "growing room changes no value";
    EXPECT_EQ(GigE("Width").GetIntegerMax(), 1280);

    // The second camera has its own features, so the horizontal binning above does not affect it.
    // Its Height is never written here and comes down with HeightMax.
    NodeOf(m_ieee1394, "BinningVertical").SetInteger(4, true);
    EXPECT_EQ(NodeOf(m_ieee1394, "HeightMax").GetInteger(), 256);
    EXPECT_EQ(NodeOf(m_ieee1394, "Height").GetInteger(), 256);
}

// The rule is offset + size <= sensor size, and each maximum is what the other value leaves: 1280
// - 640 = 640 for OffsetX, then 1280 - 320 = 960 for Width.
TEST_F(FeaturesTest, OffsetAndSizeShareTheSensor) {
    EXPECT_EQ(GigE("OffsetX").GetIntegerMax(), 0) << "the full width leaves no room";
    GigE("Width").SetInteger(640, true);
    EXPECT_EQ(GigE("OffsetX").GetIntegerMax(), 640);
    GigE("OffsetX").SetInteger(320, true);
    EXPECT_EQ(GigE("Width").GetIntegerMax(), 960);
    EXPECT_EQ(TextRaisedBy<OutOfRangeException>([&] { GigE("Width").SetInteger(976, true); }),
              "Value 976 must be smaller than or equal to Max = 960 : Width");
    // Binning by 2 leaves 640 columns. Width 640 still fits, but with the offset of 320 it would
    // end at 960, so the offset gives way and the size is kept.
    GigE("BinningHorizontal").SetInteger(2, true);
    EXPECT_EQ(GigE("Width").GetInteger(), 640);
    EXPECT_EQ(GigE("OffsetX").GetInteger(), 0) << "moved so that the image fits the binned sensor";
}

TEST_F(FeaturesTest, ExposureUnitsAndFrameRateFollowEachOther) {
    EXPECT_DOUBLE_EQ(GigE("ExposureTimeAbs").GetFloat(), 10000.0);
    EXPECT_DOUBLE_EQ(GigE("ResultingFrameRateAbs").GetFloat(), 100.0);

    // Raw steps are multiplied by the time base, here 20: 1000 * 20 = 20000 microseconds, and
    // 1000000 / 20000 gives 50 frames per second.
    GigE("ExposureTimeRaw").SetInteger(1000, true);
    EXPECT_DOUBLE_EQ(GigE("ExposureTimeAbs").GetFloat(), 20000.0);
    EXPECT_DOUBLE_EQ(GigE("ResultingFrameRateAbs").GetFloat(), 50.0);

    // 4010 / 20 = 200.5 goes up to raw 201. That step would be 4020, yet the absolute feature
    // still reads 4010, so the two may differ by part of a step.
    GigE("ExposureTimeAbs").SetFloat(4010.0, true);
    EXPECT_EQ(GigE("ExposureTimeRaw").GetInteger(), 201) << "the nearest raw step";
    EXPECT_DOUBLE_EQ(GigE("ExposureTimeAbs").GetFloat(), 4010.0) << "the written value stays";

    // A new time base recomputes the absolute time from the raw value, so the 4010 written before
    // is lost: 201 * 10 = 2010.
    GigE("ExposureTimeBaseAbs").SetFloat(10.0, true);
    EXPECT_DOUBLE_EQ(GigE("ExposureTimeAbs").GetFloat(), 2010.0);

    GigE("ExposureTimeAbs").SetFloat(2000.0, true);
    EXPECT_DOUBLE_EQ(GigE("ResultingFrameRateAbs").GetFloat(), 500.0);
    GigE("AcquisitionFrameRateAbs").SetFloat(30.0, true);
    EXPECT_DOUBLE_EQ(GigE("ResultingFrameRateAbs").GetFloat(), 500.0) << "the limit is off";
    GigE("AcquisitionFrameRateEnable").SetBoolean(true, true);
    EXPECT_DOUBLE_EQ(GigE("ResultingFrameRateAbs").GetFloat(), 30.0);
    // The resulting rate is the smaller of the two limits: min(500, 30) = 30 before this write,
    // min(1000000 / 100000, 30) = 10 after it.
    GigE("ExposureTimeAbs").SetFloat(100000.0, true);
    EXPECT_DOUBLE_EQ(GigE("ResultingFrameRateAbs").GetFloat(), 10.0) << "exposure is the slower limit";
}

TEST_F(FeaturesTest, RemoveLimitsWidensTheGainRangeOfTheGainSelector) {
    EXPECT_EQ(GigE("GainRaw").GetIntegerMax(), 500);
    // RemoveLimits acts on whichever parameter the selector points at, so the selector has to be
    // written first.
    GigE("ParameterSelector").SetInteger(2, true);  // Shutter
    GigE("RemoveLimits").SetBoolean(true, true);
    EXPECT_EQ(GigE("GainRaw").GetIntegerMax(), 500) << "another parameter's limits";
    GigE("ParameterSelector").SetInteger(0, true);  // Gain
    EXPECT_FALSE(GigE("RemoveLimits").GetBoolean()) << "each selector entry has its own switch";
    GigE("RemoveLimits").SetBoolean(true, true);
    EXPECT_EQ(GigE("GainRaw").GetIntegerMax(), 1023);
    // 800 is accepted only while the limits are off. Turning them back on clamps the value to 500
    // instead of refusing the switch.
    GigE("GainRaw").SetInteger(800, true);
    GigE("RemoveLimits").SetBoolean(false, true);
    EXPECT_EQ(GigE("GainRaw").GetIntegerMax(), 500);
    EXPECT_EQ(GigE("GainRaw").GetInteger(), 500) << "brought back into the factory range";
    // The Shutter switch set at the start is still on, although the Gain switch has since been
    // turned on and off.
    GigE("ParameterSelector").SetInteger(2, true);
    EXPECT_TRUE(GigE("RemoveLimits").GetBoolean());
}

TEST_F(FeaturesTest, EveryWriteCallIsTraced) {
    GigE("Width").SetInteger(640, true);
    GigE("PixelFormat").SetInteger(Basler_GigECamera::PixelFormat_YUV422Packed, true);
    GigE("AcquisitionFrameRateEnable").SetBoolean(true, true);
    GigE("AcquisitionFrameRateAbs").SetFloat(12.5, true);
    // Refused writes are traced as well, so a line in the trace does not mean that the value was
    // taken.
    EXPECT_THROW(GigE("Width").SetInteger(17, true), OutOfRangeException);
    EXPECT_THROW(GigE("PixelFormat").SetInteger(21, true), AccessException);
    NodeOf(m_ieee1394, "TriggerMode").SetInteger(1, true);
    const std::vector<std::string> lines = m_emulation.TraceLines();
    // Only the tail is compared, because setting up the fixture may trace lines of its own. The 7
    // must match the number of writes above, and any other traced call among them would shift the
    // window.
    const std::vector<std::string> writes(lines.end() - 7, lines.end());
    // Enumeration values appear by entry name, such as On for 1; 21 has no entry and so appears as
    // the number.
    EXPECT_EQ(writes, (std::vector<std::string>{
                          TraceLine({"SetValue", "21000001", "Width", "640"}),
                          TraceLine({"SetValue", "21000001", "PixelFormat", "YUV422Packed"}),
                          TraceLine({"SetValue", "21000001", "AcquisitionFrameRateEnable", "true"}),
                          TraceLine({"SetValue", "21000001", "AcquisitionFrameRateAbs", "12.5"}),
                          TraceLine({"SetValue", "21000001", "Width", "17"}),
                          TraceLine({"SetValue", "21000001", "PixelFormat", "21"}),
                          TraceLine({"SetValue", "11000001", "TriggerMode", "On"}),
                      }));
}

TEST_F(FeaturesTest, GrabbingProducesImagesAsTheFeaturesDescribe) {
    GigE("Width").SetInteger(64, true);
    GigE("Height").SetInteger(32, true);
    GigE("PixelFormat").SetInteger(Basler_GigECamera::PixelFormat_Mono16, true);
    GigE("ExposureTimeAbs").SetFloat(100.0, true);
    Receiver receiver;
    // The receiver is attached before grabbing starts, so the first image cannot be missed, and
    // detached before it goes out of scope.
    m_gige.SetEvents(&receiver);
    m_gige.Open();
    m_gige.StartGrabbing(true, 1, 0, 0);
    ASSERT_TRUE(receiver.WaitForImages(1));
    m_gige.StopGrabbing();
    m_gige.SetEvents(nullptr);
    // Images() returns a temporary copy, so the element is taken by value; a reference to it would
    // dangle. front() needs a non-empty list, which the wait has ensured.
    const Receiver::Image first = receiver.Images().front();
    EXPECT_TRUE(first.succeeded);
    EXPECT_EQ(first.width, 64U);
    EXPECT_EQ(first.height, 32U);
    // Mono16 takes 2 bytes per pixel, so 64 * 32 * 2 = 4096 bytes.
    EXPECT_EQ(first.size, 64U * 32U * 2U);
    EXPECT_EQ(first.pixelFormatValue, Basler_GigECamera::PixelFormat_Mono16);
    EXPECT_EQ(first.pixelFormat, "Mono16");
}

TEST(RemovalTest, RemovedCameraLeavesTheEnumerationUntilTermination) {
    // The emulation is declared outside the inner block, so one and the same description serves
    // both initialisations. The small image and short exposure bring the third frame quickly.
    const CameraEmulation emulation = CameraEmulation::WithDescription(R"({ "devices": [ { "deviceClass": "BaslerGigE",
        "features": { "Width": { "value": 64 }, "Height": { "value": 16 }, "ExposureTimeAbs": { "value": 100.0 } },
        "removeAfterFrames": 3 } ] })");
    {
        const Initialized initialized;
        IDevice& device = CreateBySerial("21000001");
        Receiver receiver;
        device.SetEvents(&receiver);
        device.Open();
        device.StartGrabbing(false, 0, 0, 0);
        // Waits for the handled count, which is raised after the hook, rather than for the removal
        // count, which is raised before it.
        ASSERT_TRUE(receiver.WaitForHandledRemoval());
        device.SetEvents(nullptr);
        EXPECT_TRUE(device.IsRemoved());
        EXPECT_TRUE(TheRuntime().EnumerateDevices().empty());
        EXPECT_EQ(TextRaisedBy<RuntimeException>([&] { NodeOf(device, "Width").GetInteger(); }),
                  "The device 21000001 has been removed");
        // An empty filter asks for no particular device, so this fails because none is left to
        // create.
        EXPECT_THROW(TheRuntime().CreateDevice({}), RuntimeException);
    }
    const Initialized initialized;
    EXPECT_EQ(TheRuntime().EnumerateDevices().size(), 1U) << "back at the next initialisation";
}

TEST(RemovalTest, ADeviceThatStaysRemovedIsMissingAtLaterInitialisations) {
    // The second device has staysRemoved but no removeAfterFrames: the flag alone takes nothing
    // away.
    const CameraEmulation emulation = CameraEmulation::WithDescription(R"({ "devices": [
        { "deviceClass": "BaslerGigE", "removeAfterFrames": 2, "staysRemoved": true,
          "features": { "Width": { "value": 64 }, "Height": { "value": 16 }, "ExposureTimeAbs": { "value": 100.0 } } },
        { "deviceClass": "BaslerGigE", "staysRemoved": true } ] })");
    {
        const Initialized initialized;
        IDevice& device = CreateBySerial("21000001");
        Receiver receiver;
        device.SetEvents(&receiver);
        device.Open();
        device.StartGrabbing(false, 0, 0, 0);
        ASSERT_TRUE(receiver.WaitForHandledRemoval());
        device.SetEvents(nullptr);
    }
    // Two rounds show that the removal lasts beyond the next initialisation. The remaining device
    // keeps serial number 21000002 and does not move up to the free one.
    for (int initialisation = 0; initialisation < 2; ++initialisation) {
        const Initialized initialized;
        const auto devices = TheRuntime().EnumerateDevices();
        ASSERT_EQ(devices.size(), 1U) << "only the device that was never removed";
        EXPECT_EQ(devices.front().at("SerialNumber"), "21000002");
        EXPECT_THROW(CreateBySerial("21000001"), RuntimeException);
    }
}

TEST(FeatureFaultsTest, FaultsFireTheirNumberOfTimes) {
    // An object with "times" runs out after that many failures; a fault given as a plain string
    // has no count, and the three checks below all raise it.
    const CameraEmulation emulation = CameraEmulation::WithDescription(R"({ "devices": [ { "deviceClass": "BaslerGigE",
        "faults": { "SetValue:GevSCPSPacketSize": { "message": "Packet size refused", "times": 2 },
                    "CreateDevice": { "message": "Device is in use", "times": 1 },
                    "GetImageSize": "Lost frame" } } ] })");
    const Initialized initialized;
    // This call uses up the single CreateDevice fault, so it must come before the creation that
    // has to succeed.
    EXPECT_EQ(TextRaisedBy<RuntimeException>([] { TheRuntime().CreateDevice({}); }), "Device is in use");
    IDevice& device = CreateBySerial("21000001");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(TextRaisedBy<RuntimeException>([&] { NodeOf(device, "GevSCPSPacketSize").SetInteger(9000, true); }),
                  "Packet size refused");
    }
    // The third write finds the fault used up and reaches the feature.
    NodeOf(device, "GevSCPSPacketSize").SetInteger(9000, true);
    EXPECT_EQ(NodeOf(device, "GevSCPSPacketSize").GetInteger(), 9000);
    // An ASSERT, because the pointer is dereferenced below.
    ASSERT_NE(device.GetClientCallFaults(), nullptr) << "the emulation's hook";
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(TextRaisedBy<RuntimeException>(
                      [&] { device.GetClientCallFaults()->Check(OrvSdk::FaultOperation::GetImageSize); }),
                  "Lost frame");
    }
    // The description names no fault for GetBuffer, so the same hook lets this operation pass.
    EXPECT_NO_THROW(device.GetClientCallFaults()->Check(OrvSdk::FaultOperation::GetBuffer));
}

}  // namespace
}  // namespace OrvSdkTest
