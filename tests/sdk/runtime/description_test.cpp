// Emulation descriptions: what a description changes on a family's defaults, and the errors
// of bad descriptions, which fail the initialisation naming the file, the device and the field.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <pylon/BaslerGigEEnums.h>

#include "devicereceiver.h"
#include "runtimesession.h"
#include "support/testfiles.h"

namespace OrvSdkTest {
namespace {

using GenApi::NA;
using GenApi::RO;
using GenICam::AccessException;
using GenICam::LogicalErrorException;
using GenICam::RuntimeException;
using OrvSdk::EnumEntryInfo;

// Reduces the entries to pairs of name and number, so that a test can compare a whole list, its
// order included, in one expectation.
std::vector<std::pair<std::string, std::int64_t>> EntriesOf(OrvSdk::INode& node) {
    std::vector<std::pair<std::string, std::int64_t>> entries;
    for (const EnumEntryInfo& entry : node.GetEntries()) entries.emplace_back(entry.symbolic, entry.value);
    return entries;
}

// Walks through one description with two devices. The order of the statements counts where a fault
// is described: a fault that strikes once is used up by the first matching call.
TEST(DescriptionTest, OverridesChangeTheFamilyDefaults) {
    // Has to precede Initialized, since the runtime takes the description at its initialisation;
    // being destroyed in reverse order, it also stays in place until the runtime is done.
    const CameraEmulation emulation(FixturePath("runtime-overrides.json"));
    const Initialized initialized;
    const std::vector<OrvSdk::DeviceProperties> devices = TheRuntime().EnumerateDevices();
    ASSERT_EQ(devices.size(), 2U);
    EXPECT_EQ(devices[0].at("SerialNumber"), "21000001") << "generated";
    // Built from the user-defined name and the serial number in parentheses; the second device
    // shows the fallback to the model name.
    EXPECT_EQ(devices[0].at("FriendlyName"), "Line Camera 2 (21000001)");
    EXPECT_EQ(devices[0].at("ModelName"), "Emulated GigE Camera");
    EXPECT_EQ(devices[1].at("SerialNumber"), "11000001");
    EXPECT_EQ(devices[1].at("UserDefinedName"), "");
    EXPECT_EQ(devices[1].at("FriendlyName"), "Bench Camera (11000001)") << "no user-defined name: the model's";

    OrvSdk::IDevice& gige = CreateBySerial("21000001");
    // A feature taken out by the description has no node at all, unlike one that is merely not
    // available; its neighbour is unaffected.
    EXPECT_EQ(gige.FindNode("AutoFunctionAOIWidth"), nullptr);
    EXPECT_NE(gige.FindNode("AutoFunctionAOIHeight"), nullptr);

    OrvSdk::INode& width = NodeOf(gige, "Width");
    // With minimum and increment both 32, the untouched maximum 1280 (32 + 39 * 32) and the value
    // 640 (32 + 19 * 32) still lie on the increment.
    EXPECT_EQ(width.GetIntegerMin(), 32);
    EXPECT_EQ(width.GetIntegerInc(), 32);
    EXPECT_EQ(width.GetIntegerMax(), 1280);
    // This must be the first GetInteger on Width, because the fault strikes once and the next read
    // succeeds. The limit queries above do not use it up.
    EXPECT_EQ(TextRaisedBy<RuntimeException>([&] { width.GetInteger(); }), "Width read failed") << "fault, once";
    EXPECT_EQ(width.GetInteger(), 640);

    EXPECT_EQ(NodeOf(gige, "ExposureTimeRaw").GetInteger(), 250) << "follows the described ExposureTimeAbs";
    // An increment belongs to a feature whose description gives one; ExposureTimeAbs, a float of
    // the same device, reports none.
    EXPECT_TRUE(NodeOf(gige, "AcquisitionFrameRateAbs").HasFloatInc());
    EXPECT_EQ(NodeOf(gige, "AcquisitionFrameRateAbs").GetFloatInc(), 0.5);
    EXPECT_FALSE(NodeOf(gige, "ExposureTimeAbs").HasFloatInc());

    EXPECT_EQ(NodeOf(gige, "GainRaw").GetAccessMode(), NA);
    // The text depends on the operation as well as the access mode: for the same NA feature,
    // reading the value reports "not readable" while asking for a limit reports "not available".
    EXPECT_EQ(TextRaisedBy<AccessException>([&] { NodeOf(gige, "GainRaw").GetInteger(); }),
              "Node is not readable : GainRaw");
    EXPECT_EQ(TextRaisedBy<AccessException>([&] { NodeOf(gige, "GainRaw").GetIntegerMax(); }),
              "Node is not available : GainRaw");
    EXPECT_EQ(TextRaisedBy<AccessException>([&] { NodeOf(gige, "BlackLevelRaw").SetInteger(1, true); }),
              "Node is not writable : BlackLevelRaw");
    // A feature that can be written but not read: the read is refused, and the write that follows
    // must go through without an exception.
    EXPECT_EQ(TextRaisedBy<AccessException>([&] { NodeOf(gige, "GevSCPD").GetInteger(); }),
              "Node is not readable : GevSCPD");
    NodeOf(gige, "GevSCPD").SetInteger(100, true);

    OrvSdk::INode& pixelFormat = NodeOf(gige, "PixelFormat");
    using namespace Basler_GigECamera;
    // The description's first three entries keep the numbers of the family's constants, although
    // they are a selection and not the full list.
    const auto entries = EntriesOf(pixelFormat);
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0], std::make_pair(std::string("Mono8"), std::int64_t{PixelFormat_Mono8}))
        << "the family's numbers";
    EXPECT_EQ(entries[1], std::make_pair(std::string("Mono16"), std::int64_t{PixelFormat_Mono16}));
    EXPECT_EQ(entries[2], std::make_pair(std::string("Mono12Packed"), std::int64_t{PixelFormat_Mono12Packed}));
// Turns each entry of the family's list into its number and a comma, so the array below follows
// the SDK's own list instead of repeating its numbers.
#define ORV_TEST_FAMILY_NUMBER(Feature, Entry, Value) Value,
    const std::int64_t familyNumbers[] = {ORV_GIGE_ENTRIES_PixelFormat(ORV_TEST_FAMILY_NUMBER)};
#undef ORV_TEST_FAMILY_NUMBER
    // One more than the highest family number, so the added name cannot collide with a family
    // entry: if the highest were 45, the new entry would be 46.
    EXPECT_EQ(entries[3].second, *std::max_element(std::begin(familyNumbers), std::end(familyNumbers)) + 1)
        << "a name the family lacks is numbered above the family's";
    EXPECT_EQ(pixelFormat.GetInteger(), PixelFormat_Mono16);

    OrvSdk::INode& testImage = NodeOf(gige, "TestImageSelector");
    // Numbers given in the description replace the family's: Testimage1 is 18 in the GigE table
    // and 100 here, while Off stays 0.
    EXPECT_EQ(EntriesOf(testImage),
              (std::vector<std::pair<std::string, std::int64_t>>{{"Testimage1", 100}, {"Off", 0}, {"Testimage2", 101}}))
        << "in the description's order";
    EXPECT_EQ(testImage.GetInteger(), 0) << "the default entry, still offered";
    // The argument is the position in the entry list, not the entry's number: position 0 is
    // Testimage1 and position 2 is Testimage2.
    EXPECT_EQ(testImage.GetEntryAccessMode(0), RO);
    EXPECT_EQ(testImage.GetEntryAccessMode(2), NA);
    // An entry that is NA cannot be selected, though it is listed with its number 101.
    EXPECT_EQ(TextRaisedBy<AccessException>([&] { testImage.SetInteger(101, true); }),
              "EnumEntry Testimage2 not available : TestImageSelector");
    // The entry's access RO does not stand in the way of selecting it; what counts for the write
    // is that the entry is available.
    testImage.SetInteger(100, true);
    EXPECT_EQ(testImage.GetInteger(), 100);

    // Repeated on purpose: a fault without a count does not wear off, in contrast to the Width
    // fault above.
    EXPECT_EQ(TextRaisedBy<RuntimeException>([&] { gige.Open(); }), "Device is busy");
    EXPECT_EQ(TextRaisedBy<RuntimeException>([&] { gige.Open(); }), "Device is busy") << "without times: every time";

    // The second device starts from the defaults of its own family: another Width increment, no
    // GigE transport features, and Continuous numbered 1 where GigE has 2.
    OrvSdk::IDevice& ieee1394 = CreateBySerial("11000001");
    EXPECT_EQ(NodeOf(ieee1394, "Width").GetIntegerInc(), 8);
    EXPECT_EQ(ieee1394.FindNode("GevSCPSPacketSize"), nullptr);
    EXPECT_EQ(EntriesOf(NodeOf(ieee1394, "AcquisitionMode")),
              (std::vector<std::pair<std::string, std::int64_t>>{{"SingleFrame", 0}, {"Continuous", 1}}));
}

// The fields of a valid device without the enclosing braces, so that OneDevice can append further
// fields to them.
const std::string kGigE = R"("deviceClass": "BaslerGigE", "userDefinedName": "Line Camera 2")";

// Wraps the valid device and the given fields into a whole document. The comma is added just for
// non-empty fields, as a trailing one would itself be invalid JSON. Passing "removeAfterFrames":
// -1 gives a device with its class, its name and that one bad field.
std::string OneDevice(const std::string& fields) {
    return R"({ "devices": [ { )" + kGigE + (fields.empty() ? "" : ", " + fields) + " } ] }";
}

// Runs one initialisation per row, each with a description that must be refused. A new rule of the
// parser needs a row here with the fragments that let a user find the place.
TEST(DescriptionTest, BadDescriptionsNameFileDeviceAndField) {
    // Devices are counted from 1 in the error text, and the user-defined name follows in
    // parentheses when there is one; the row with "BaslerUsb" has no name and expects plain
    // "device 1:".
    const std::string device = "device 1 (\"Line Camera 2\")";
    // The description, and fragments its error text must contain after the file name.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        // clang-format off
        {"{", {"invalid JSON"}},
        {R"({ "devices": [], "devices": [] })", {"invalid JSON", "the key \"devices\" appears twice"}},
        {"[]", {"must be an object"}},
        {R"({ "device": [] })", {"field \"device\": unknown field"}},
        {R"({ "sdkVersion": "3.2" })", {"field \"sdkVersion\"", "is not a version"}},
        {R"({ "sdkVersion": "3.2.2.4294967296" })", {"field \"sdkVersion\"", "is not a version"}},
        {R"({ "sdkVersion": 3 })", {"field \"sdkVersion\": must be a string"}},
        {R"({ "faults": { "Open": "x" } })", {"fault \"Open\": unknown runtime operation"}},
        {R"({ "faults": { "PylonInitialize": { "message": "x", "times": 1 } } })", {"fault \"PylonInitialize\"", "times"}},
        {R"({ "devices": {} })", {"field \"devices\": must be a list"}},
        {R"({ "devices": [ { "userDefinedName": "Line Camera 2" } ] })", {device, "field \"deviceClass\" is missing"}},
        {R"({ "devices": [ { "deviceClass": "BaslerUsb" } ] })", {"device 1: field \"deviceClass\"", "unknown device class \"BaslerUsb\""}},
        {OneDevice(R"("serial": "1")"), {device, "field \"serial\": unknown field"}},
        {OneDevice(R"("serialNumber": "a\tb")"), {device, "field \"serialNumber\"", "control characters"}},
        // clang-format on
        {R"({ "devices": [ { "deviceClass": "Basler1394", "userDefinedName": "Bench", "features": { "GevSCPD": {} } } ] })",
         {"device 1 (\"Bench\"): feature \"GevSCPD\": unknown feature for Basler1394"}},
        {OneDevice(R"("features": { "Width": { "value": "640" } })"),
         {device, "feature \"Width\": field \"value\": must be an integer"}},
        {OneDevice(R"("features": { "Width": { "value": 640.5 } })"),
         {"feature \"Width\": field \"value\": must be an integer"}},
        {OneDevice(R"("features": { "Width": { "value": 2000, "max": 1280 } })"),
         {device + ": feature \"Width\": value 2000 is above max 1280"}},
        {OneDevice(R"("features": { "Width": { "value": 8 } })"), {"feature \"Width\": value 8 is below min 16"}},
        {OneDevice(R"("features": { "Width": { "value": 17 } })"),
         {"feature \"Width\": value 17 is off the increment 16 starting at 16"}},
        {OneDevice(R"("features": { "Width": { "min": 64, "max": 32 } })"),
         {"feature \"Width\": min 64 is above max 32"}},
        {OneDevice(R"("features": { "Width": { "inc": 0 } })"), {"feature \"Width\": inc 0 is below 1"}},
        {OneDevice(R"("features": { "ExposureTimeAbs": { "value": 10.0 } })"),
         {"feature \"ExposureTimeAbs\": value 10 is below min 20"}},
        {OneDevice(R"("features": { "AcquisitionFrameRateEnable": { "value": 1 } })"),
         {"feature \"AcquisitionFrameRateEnable\": field \"value\": must be true or false"}},
        {OneDevice(R"("features": { "TriggerMode": { "min": 0 } })"),
         {"feature \"TriggerMode\": field \"min\": unknown field"}},
        {OneDevice(R"("features": { "PixelFormat": { "value": "Mono12", "entries": ["Mono8"] } })"),
         {"feature \"PixelFormat\": value \"Mono12\" is not among the entries"}},
        {OneDevice(R"("features": { "PixelFormat": { "entries": [] } })"),
         {"feature \"PixelFormat\": field \"entries\"", "at least one"}},
        {OneDevice(R"("features": { "PixelFormat": { "entries": { "Mono8": 1, "Mono16": 1 } } })"),
         {"feature \"PixelFormat\": field \"entries\"", "share the value 1"}},
        // clang-format off
        {OneDevice(R"("features": { "PixelFormat": { "entries": ["Mono8", "Mono8"] } })"), {"the entry \"Mono8\" twice"}},
        {OneDevice(R"("features": { "PixelFormat": { "entries": ["Mono\n8"] } })"), {"field \"entries\"", "control characters"}},
        {OneDevice(R"("features": { "GainRaw": { "access": "RWX" } })"), {"feature \"GainRaw\": field \"access\": unknown access \"RWX\""}},
        {OneDevice(R"("features": { "Width": 640 })"), {"feature \"Width\": must be an object"}},
        {OneDevice(R"("features": { "WidthMax": { "value": 640 } })"), {"feature \"WidthMax\"", "computes"}},
        {OneDevice(R"("features": { "DeviceUserID": { "value": "x" } })"), {"feature \"DeviceUserID\": field \"value\": unknown field"}},
        {OneDevice(R"("features": { "DeviceUserID": { "maxLength": 2 } })"), {"feature \"DeviceUserID\": maxLength 2 is below the"}},
        {OneDevice(R"("features": { "TriggerSoftware": { "unit": "s" } })"), {"feature \"TriggerSoftware\": field \"unit\": unknown field"}},
        {OneDevice(R"("features": { "Root": { "features": ["Widht"] } })"), {"feature \"Root\": field \"features\": the device has no feature \"Widht\""}},
        {OneDevice(R"("features": { "Root": { "features": ["Width", "Width"] } })"), {"lists the feature \"Width\" twice"}},
        // clang-format on
        {OneDevice(R"("features": { "ExposureTimeAbs": { "value": 100.0 }, "ExposureTimeRaw": { "value": 5 } })"),
         {"feature \"ExposureTimeRaw\"", "not both"}},
        {OneDevice(R"("features": { "Width": { "value": 1280 }, "OffsetX": { "value": 16 } })"),
         {device + ": feature \"OffsetX\": value 16 is above max 0"}},
        // clang-format off
        {OneDevice(R"("features": { "Gamma": { "value": 1.0 } })"), {"feature \"Gamma\": unknown feature for BaslerGigE", "\"kind\"", "\"renames\""}},
        {OneDevice(R"("features": { "Gamma": { "kind": "double", "min": 0, "max": 4 } })"), {"feature \"Gamma\": field \"kind\": unknown kind \"double\""}},
        {OneDevice(R"("features": { "Gamma": { "kind": "float", "max": 4 } })"), {"feature \"Gamma\": field \"min\" is missing"}},
        {OneDevice(R"("features": { "Gamma": { "kind": "float", "min": 0, "max": 4, "value": 5 } })"), {"feature \"Gamma\": value 5 is above max 4"}},
        {OneDevice(R"("features": { "Gamma": { "kind": "float", "min": 0, "max": 4, "unit": "" } })"), {"feature \"Gamma\": field \"unit\": must be a non-empty text"}},
        {OneDevice(R"("features": { "Mode": { "kind": "enumeration" } })"), {"feature \"Mode\": field \"entries\" is missing"}},
        {OneDevice(R"("features": { "Line\tMode": { "kind": "boolean" } })"), {"feature \"Line\tMode\": must be a non-empty text without control characters"}},
        {OneDevice(R"("features": { "Flag": { "kind": "boolean", "min": 0 } })"), {"feature \"Flag\": field \"min\": unknown field"}},
        {OneDevice(R"("features": { "Flag": { "kind": "boolean", "renames": "RemoveLimits" } })"), {"feature \"Flag\": give \"kind\" or \"renames\", not both"}},
        {OneDevice(R"("features": { "ExposureTime": { "renames": 1 } })"), {"feature \"ExposureTime\": field \"renames\": must be a string"}},
        {OneDevice(R"("features": { "ExposureTime": { "renames": "Exposure" } })"), {"feature \"ExposureTime\": field \"renames\": \"Exposure\" is no feature of BaslerGigE"}},
        {OneDevice(R"("features": { "ExposureTimeAbs": null, "ExposureTime": { "renames": "ExposureTimeAbs" } })"), {"feature \"ExposureTime\": field \"renames\""}},
        {OneDevice(R"("features": { "A": { "renames": "GainRaw" }, "B": { "renames": "GainRaw" } })"), {"feature \"B\": field \"renames\": \"GainRaw\" is no feature"}},
        {OneDevice(R"("features": { "Width": { "renames": "Height" } })"), {"feature \"Width\": field \"renames\": unknown field"}},
        {OneDevice(R"("features": { "ExposureTime": { "renames": "ExposureTimeAbs", "value": 10.0 } })"), {"feature \"ExposureTime\": value 10 is below min 20"}},
        {OneDevice(R"("features": { "ResultingFrameRate": { "renames": "ResultingFrameRateAbs", "value": 5.0 } })"), {"feature \"ResultingFrameRate\"", "computes"}},
        {OneDevice(R"("features": { "ExposureTime": { "renames": "ExposureTimeAbs", "value": 100.0 }, "ExposureTimeRaw": { "value": 5 } })"), {"feature \"ExposureTimeRaw\"", "ExposureTime a value, not both"}},
        // clang-format on
        {OneDevice(R"("faults": { "Opne": "x" })"), {device + ": field \"faults\": fault \"Opne\": unknown operation"}},
        {OneDevice(R"("features": { "Width": null }, "faults": { "GetValue:Width": "x" })"),
         {"fault \"GetValue:Width\": the device has no feature \"Width\""}},
        // clang-format off
        {OneDevice(R"("faults": { "Open": { "message": "x", "times": 0 } })"), {"fault \"Open\": field \"times\": must be at least 1"}},
        {OneDevice(R"("faults": { "Open": { "times": 2 } })"), {"fault \"Open\": field \"message\" is missing"}},
        {OneDevice(R"("failFrames": { "every": 0 })"), {"field \"failFrames\": field \"every\": must be at least 1"}},
        {OneDevice(R"("failFrames": { "description": "x" })"), {"field \"failFrames\": field \"every\" is missing"}},
        {OneDevice(R"("removeAfterFrames": -1)"), {"field \"removeAfterFrames\": must be at least 0"}},
        {OneDevice(R"("networkFaults": { "los": 0.1 })"), {device, "field \"networkFaults\": field \"los\": unknown field"}},
        {OneDevice(R"("networkFaults": { "loss": 1.5 })"), {"field \"loss\": must be a ratio from 0 to 1"}},
        {OneDevice(R"("networkFaults": { "reorder": "often" })"), {"field \"reorder\": must be a number"}},
        {OneDevice(R"("networkFaults": { "lossBursts": { "every": 10 } })"), {"field \"lossBursts\": field \"length\" is missing"}},
        {OneDevice(R"("networkFaults": { "lossBursts": { "every": 10, "length": 10 } })"), {"field \"length\": must be less than \"every\""}},
        {OneDevice(R"("networkFaults": { "goneAfterFrames": 0 })"), {"field \"goneAfterFrames\": must be at least 1"}},
        {OneDevice(R"("networkFaults": { "acknowledgeDelayMilliseconds": 70000 })"), {"must be at most 65535"}},
        {OneDevice(R"("networkFaults": { "restartAfterMilliseconds": 100 })"), {"field \"restartAfterMilliseconds\": needs"}},
        {OneDevice(R"("networkFaults": { "refuseResends": 1 })"), {"field \"refuseResends\": must be true or false"}},
        // clang-format on
        {R"({ "devices": [ { "deviceClass": "BaslerGigE", "serialNumber": "7" },
                           { "deviceClass": "Basler1394", "userDefinedName": "Second", "serialNumber": "7" } ] })",
         {"device 2 (\"Second\"): field \"serialNumber\": \"7\" is the serial number of device 1 too"}},
    };
    // The fragments of a row are looked for independently, so neither their order nor the text
    // between them is fixed.
    for (const auto& [text, fragments] : cases) {
        // Lives for one pass, so each row is initialised with its own description.
        const CameraEmulation emulation = CameraEmulation::WithDescription(text);
        const std::string error = TextRaisedBy<RuntimeException>([] { TheRuntime().Initialize(); });
        // Calling rfind with position 0 can match just at the beginning, which makes this a test
        // that the error starts with the file's path.
        EXPECT_EQ(error.rfind("Emulation description " + emulation.DescriptionPath() + ": ", 0), 0U) << error;
        for (const std::string& fragment : fragments) {
            EXPECT_NE(error.find(fragment), std::string::npos) << "description: " << text << "\nerror: " << error;
        }
        // A failed initialisation must leave the runtime uninitialised: enumerating is then a
        // logic error, and the next row can call Initialize again without a Terminate in between.
        EXPECT_THROW(TheRuntime().EnumerateDevices(), LogicalErrorException) << text;
    }
}

// A description adds features the family lacks and offers family features by other names; the
// camera's rules then follow the feature by its new name.
TEST(DescriptionTest, AddedAndRenamedFeatures) {
    // Three family features get new names, one of them without a value of its own, and four new
    // features cover the kinds float, integer, boolean and enumeration. Width is set to 640 so
    // that the image area leaves room for the offset set further down.
    const CameraEmulation emulation = CameraEmulation::WithDescription(R"({ "devices": [ {
        "deviceClass": "BaslerGigE", "serialNumber": "21000001", "features": {
            "ExposureTime": { "renames": "ExposureTimeAbs", "value": 2000.0 },
            "ResultingFrameRate": { "renames": "ResultingFrameRateAbs" },
            "ImageWidth": { "renames": "Width", "value": 640 },
            "Gamma": { "kind": "float", "min": 0.25, "max": 4.0, "inc": 0.25, "value": 1.0, "unit": "1" },
            "LineCount": { "kind": "integer", "min": 1, "max": 8, "access": "RO" },
            "Flip": { "kind": "boolean", "value": true },
            "Mode": { "kind": "enumeration", "entries": ["Fast", "Fine"], "value": "Fine" } } } ] })");
    const Initialized initialized;
    OrvSdk::IDevice& gige = CreateBySerial("21000001");
    // The old name must be gone, not kept as a second way to the same feature.
    for (const char* renamed : {"ExposureTimeAbs", "ResultingFrameRateAbs", "Width"})
        EXPECT_EQ(gige.FindNode(renamed), nullptr) << renamed << " is offered by its new name only";
    const std::vector<std::string>& imageFormat = NodeOf(gige, "ImageFormatControl").GetCategoryFeatures();
    EXPECT_NE(std::find(imageFormat.begin(), imageFormat.end(), "ImageWidth"), imageFormat.end())
        << "a renamed feature stays in its category";

    // The frame rate follows from the exposure time in microseconds: 1000000 / 2000 = 500, and
    // after the write of 4000 below it is 250.
    EXPECT_DOUBLE_EQ(NodeOf(gige, "ResultingFrameRate").GetFloat(), 500.0) << "follows the renamed exposure";
    // The raw value counts steps of 20 microseconds, so 2000 gives 100. The link works both ways:
    // writing 500 below sets the renamed exposure to 500 * 20 = 10000.
    EXPECT_EQ(NodeOf(gige, "ExposureTimeRaw").GetInteger(), 100);
    NodeOf(gige, "ExposureTime").SetFloat(4000.0, true);
    EXPECT_DOUBLE_EQ(NodeOf(gige, "ResultingFrameRate").GetFloat(), 250.0);
    NodeOf(gige, "ExposureTimeRaw").SetInteger(500, true);
    EXPECT_DOUBLE_EQ(NodeOf(gige, "ExposureTime").GetFloat(), 10000.0);
    // Offset and width share 1280 pixels. A width of 640 allows an offset up to 640, so 320 is
    // accepted, and the width's maximum then drops to 1280 - 320 = 960.
    NodeOf(gige, "OffsetX").SetInteger(320, true);
    EXPECT_EQ(NodeOf(gige, "ImageWidth").GetIntegerMax(), 960) << "the image area follows the renamed width";

    OrvSdk::INode& gamma = NodeOf(gige, "Gamma");
    EXPECT_DOUBLE_EQ(gamma.GetFloat(), 1.0);
    EXPECT_DOUBLE_EQ(gamma.GetFloatInc(), 0.25);
    // 1.1 is inside the limits 0.25 to 4.0 but off the increment: the steps around it are 1.0 and
    // 1.25.
    EXPECT_THROW(gamma.SetFloat(1.1, true), GenICam::OutOfRangeException);
    EXPECT_EQ(NodeOf(gige, "LineCount").GetInteger(), 1) << "the minimum, when no value is given";
    EXPECT_EQ(NodeOf(gige, "LineCount").GetAccessMode(), RO);
    EXPECT_TRUE(NodeOf(gige, "Flip").GetBoolean());
    // Entries given as a plain list and unknown to the family are numbered from 0 in the order of
    // the list, so the described value "Fine" reads as 1 below.
    EXPECT_EQ(EntriesOf(NodeOf(gige, "Mode")),
              (std::vector<std::pair<std::string, std::int64_t>>{{"Fast", 0}, {"Fine", 1}}));
    EXPECT_EQ(NodeOf(gige, "Mode").GetInteger(), 1);

    // The images take their width from the renamed feature.
    Receiver receiver;
    std::uint32_t offsetX = 0;  // the grab thread's until its handler is done
    // Runs on the grab thread and writes to a local of this test, which is why the local is read
    // after the wait and after the events are detached.
    receiver.onImage = [&offsetX](const OrvSdk::GrabResultData& result) { offsetX = result.offsetX; };
    // Set before the grab starts, so the first image already finds its receiver.
    gige.SetEvents(&receiver);
    gige.Open();
    gige.StartGrabbing(true, 1, 0, 0);
    // Waits until the handler has finished, not just until an image has arrived; otherwise offsetX
    // could be read while it is being written.
    ASSERT_TRUE(receiver.WaitForHandledImages(1));
    // The receiver is a local and the device outlives this scope, so the device must let go of it
    // before the test ends.
    gige.SetEvents(nullptr);
    EXPECT_EQ(receiver.Images().front().width, 640U);
    // The offset written through the node above reaches the images too, next to the renamed width.
    EXPECT_EQ(offsetX, 320U);
    gige.Close();
}

// Limits keep a hostile or mistaken file from exhausting the stack or the memory: the nesting
// is bounded before any value is built, the error quotes only the start of a value, and the
// size is checked before and while reading.
TEST(DescriptionTest, NestingAndSizeHaveLimits) {
    // Builds a document with the given number of arrays inside each other. The surrounding object
    // adds one level, so 63 arrays make exactly the 64 levels that are allowed and 64 arrays make
    // one too many.
    const auto nested = [](std::size_t arrays) {
        return R"({ "devices": )" + std::string(arrays, '[') + std::string(arrays, ']') + " }";
    };
    // A list of 100001 numbers where a string is expected: the error has to name the wrong type
    // without carrying the whole list.
    std::string longList = R"({ "sdkVersion": [)";
    for (int index = 0; index < 100000; ++index) longList += "1,";
    longList += "1] }";
    // Rebuilds the quoted part of that list: "[1" and 19 times ",1" make 40 characters, the length
    // at which the error text cuts a value off and adds "...".
    std::string listStart = "[1";
    while (listStart.size() < 40) listStart += ",1";
    // The first two rows must fail on the depth. The third passes that check and fails on its
    // type: the outermost array is the device list, so device 1 is itself an array, quoted with
    // its first 40 brackets.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {nested(100000), "nested deeper than 64 levels"},
        {nested(64), "nested deeper than 64 levels"},  // the document itself is the first level
        {nested(63), "device 1: must be an object, not " + std::string(40, '[') + "..."},
        {longList, "field \"sdkVersion\": must be a string, not " + listStart + "..."},
    };
    for (const auto& [text, fragment] : cases) {
        const CameraEmulation emulation = CameraEmulation::WithDescription(text);
        const std::string error = TextRaisedBy<RuntimeException>([] { TheRuntime().Initialize(); });
        EXPECT_EQ(error.rfind("Emulation description " + emulation.DescriptionPath() + ": ", 0), 0U) << error;
        // The output is cut to 300 characters, so that a failure of the quoting limit does not
        // print the whole value.
        EXPECT_NE(error.find(fragment), std::string::npos) << error.substr(0, 300);
    }
}

// Devices without a serial number take their family's next free one, in the description's
// order, skipping those that devices further on give themselves.
TEST(DescriptionTest, GeneratedSerialNumbersSkipTheTakenOnes) {
    // The third device passes over 21000002 and 21000003, which later GigE devices claim, and gets
    // 21000004. The fifth passes over 21000005, claimed by a 1394 device, and gets 21000006: a
    // serial number is taken for both families, whichever device holds it.
    const CameraEmulation emulation = CameraEmulation::WithDescription(R"({ "devices": [
        { "deviceClass": "BaslerGigE" }, { "deviceClass": "Basler1394" }, { "deviceClass": "BaslerGigE" },
        { "deviceClass": "BaslerGigE", "serialNumber": "21000002" }, { "deviceClass": "BaslerGigE" },
        { "deviceClass": "Basler1394", "serialNumber": "21000005" }, { "deviceClass": "BaslerGigE" },
        { "deviceClass": "Basler1394" }, { "deviceClass": "BaslerGigE", "serialNumber": "21000003" } ] })");
    const Initialized initialized;
    std::vector<std::string> serials;
    for (const OrvSdk::DeviceProperties& device : TheRuntime().EnumerateDevices())
        serials.push_back(device.at("SerialNumber"));
    // Listed in the description's order, not sorted by number or grouped by family. The 1394
    // devices count separately from 11000001.
    EXPECT_EQ(serials, (std::vector<std::string>{"21000001", "11000001", "21000004", "21000002", "21000006", "21000005",
                                                 "21000007", "11000002", "21000003"}));
}

// The wire's faults are the served camera's: in-process the device is listed all the same.
TEST(DescriptionTest, NetworkFaultsLoadInProcess) {
    // A loss ratio of 1 and a camera that goes after one frame are the harshest settings, so an
    // in-process device that obeyed them would show it. The restart time is given along with
    // goneAfterFrames, since a description with the restart time alone is refused.
    const CameraEmulation emulation = CameraEmulation::WithDescription(OneDevice(
        R"("networkFaults": { "seed": 3, "loss": 1, "goneAfterFrames": 1, "restartAfterMilliseconds": 10 })"));
    const Initialized initialized;
    ASSERT_EQ(TheRuntime().EnumerateDevices().size(), 1U);
}

#if defined(_WIN32)
// A pipe that no one writes to, as long as the object lives.
class UnwrittenPipe {
public:
    // The process id in the name keeps test programs that run at the same time apart. The pipe is
    // outbound, so a client can open it for reading, but as nothing is written a read would wait.
    UnwrittenPipe()
        : m_path(R"(\\.\pipe\orvtest-)" + std::to_string(GetCurrentProcessId())),
          m_pipe(CreateNamedPipeA(m_path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr)) {
        EXPECT_NE(m_pipe, INVALID_HANDLE_VALUE) << m_path;
    }
    // Closing the only handle of the server side also removes the pipe's name from the system, so
    // there is no file to delete afterwards.
    ~UnwrittenPipe() { CloseHandle(m_pipe); }
    // A copy would close the same handle a second time.
    UnwrittenPipe(const UnwrittenPipe&) = delete;
    UnwrittenPipe& operator=(const UnwrittenPipe&) = delete;
    const std::string& Path() const { return m_path; }

private:
    // Must stay declared before m_pipe, whose initialiser uses the path; members are initialised
    // in the order of their declaration.
    std::string m_path;
    HANDLE m_pipe;
};
#endif

// Each path fails for another reason, and the complete error text is compared. Besides the
// wording, this shows that the loader neither reads an endless device nor hangs on a pipe.
TEST(DescriptionTest, UnreadableDescriptionsNameTheFile) {
    // Just a path, with no file created at it. It has to differ from the path of the huge file
    // below, which is requested with the same suffix and does get created.
    const std::string missing = OrvTest::TestFilePath(".json");
    const std::string folder = OrvTest::TestFilePath("-folder");
    std::filesystem::create_directories(folder);
#if defined(_WIN32)
    // Windows words this message in the system's language, so the expected text is fetched from
    // the system and not written out.
    const std::string noSuchFile = std::system_category().message(ERROR_FILE_NOT_FOUND);
    const std::string device = "NUL";
    const UnwrittenPipe pipe;
    const std::string& fifo = pipe.Path();
#else
    const std::string noSuchFile = "No such file or directory";
    // Reading it yields zeros without end, so the loader has to look at the type of the file
    // before it reads.
    const std::string device = "/dev/zero";
    const std::string fifo = OrvTest::TestFilePath(".fifo");
    // Opening a FIFO for reading normally blocks until a writer opens it, so a loader without the
    // type check would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
#endif
    // Sparse: the size counts, not the blocks.
    const std::string huge = OrvTest::TestFilePath(".json");
    // Creates the empty file first, because resize_file works on an existing one.
    std::ofstream(huge).close();
    // One byte above the limit of 67108864 bytes, the smallest size that must be refused.
    std::filesystem::resize_file(huge, 64U * 1024 * 1024 + 1);
    // The list's element type is deduced, which requires all pairs to have the same type; hence
    // the literals are wrapped in std::string to match the first pair.
    for (const auto& [path, fragment] : {
             std::pair{missing, "cannot be read: " + noSuchFile},
             std::pair{folder, std::string("cannot be read: it is a folder")},
             std::pair{device, std::string("cannot be read: it is not a regular file")},
             std::pair{fifo, std::string("cannot be read: it is not a regular file")},  // nor waits for a writer
             std::pair{huge, std::string("cannot be read: it is larger than 64 MiB")},
         }) {
        const CameraEmulation emulation(path);
        EXPECT_EQ(TextRaisedBy<RuntimeException>([] { TheRuntime().Initialize(); }),
                  "Emulation description " + path + ": " + fragment);
    }
    std::error_code ignored;  // (the pipe is no file on Windows)
    // The error_code overload does not throw. The missing file and the system's device are left
    // out, as the test created neither.
    for (const std::string& path : {folder, fifo, huge}) std::filesystem::remove(path, ignored);
}

// The parsed description is kept while the file stays the same, the cameras are not: each
// initialisation starts them from the description again. A change shows at the next
// initialisation, also one that keeps the size and comes at once.
TEST(DescriptionTest, EachInitialisationSeesTheFileAsItIsThen) {
    // The names "First" and "Other" have the same length, so the two descriptions have the same
    // size and a change between them cannot be noticed by size alone.
    const auto named = [](const std::string& name) {
        return R"({ "devices": [ { "deviceClass": "BaslerGigE", "userDefinedName": ")" + name + R"(" } ] })";
    };
    const CameraEmulation emulation = CameraEmulation::WithDescription(named("First"));
    // Each call is a complete cycle: the local Initialized starts the runtime and ends it on
    // return. The name is returned as a copy, made before the temporary device list is destroyed.
    const auto userDefinedName = [] {
        const Initialized initialized;
        return TheRuntime().EnumerateDevices().at(0).at("UserDefinedName");
    };
    {
        // The block ends this initialisation before the next one begins, so the written width has
        // a chance to leak into the following start.
        const Initialized initialized;
        NodeOf(CreateBySerial("21000001"), "Width").SetInteger(640, true);
    }
    {
        const Initialized initialized;
        // 1280 is the default width; 640 here would mean that the camera, and not just the parsed
        // description, had been kept.
        EXPECT_EQ(NodeOf(CreateBySerial("21000001"), "Width").GetInteger(), 1280) << "the state of a new start";
    }
    EXPECT_EQ(userDefinedName(), "First");
    // Rewritten straight after the previous initialisation and with the same size, the case in
    // which a kept description is easiest to mistake for the current one.
    OrvTest::WriteFileText(emulation.DescriptionPath(), named("Other"));
    EXPECT_EQ(userDefinedName(), "Other");
    // A file that has become invalid must fail the initialisation; the earlier good description
    // must not be used in its place.
    OrvTest::WriteFileText(emulation.DescriptionPath(), "{");
    EXPECT_NE(TextRaisedBy<RuntimeException>([] { TheRuntime().Initialize(); }).find("invalid JSON"),
              std::string::npos);
    // Back to the first text after the failure: neither the error nor the description of "Other"
    // may persist.
    OrvTest::WriteFileText(emulation.DescriptionPath(), named("First"));
    EXPECT_EQ(userDefinedName(), "First");
}

}  // namespace
}  // namespace OrvSdkTest
