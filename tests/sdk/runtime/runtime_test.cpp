// The runtime through its exported entry: counted initialisation, version, enumeration,
// device creation and destruction, the state an initialisation keeps, and the trace lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtimesession.h"
#include "support/environment.h"

namespace OrvSdkTest {
namespace {

using GenICam::LogicalErrorException;
using GenICam::RuntimeException;
using OrvSdk::DeviceProperties;

// Drives the process's one runtime through the reference its entry returns, and compares return
// values, exception texts and trace lines with exact expectations. A test first makes a
// CameraEmulation, which supplies the cameras and collects the trace, and then initialises, so
// that termination happens while the emulation still exists. The initialisation count, the feature
// values and the live devices belong to that shared runtime, so each successful Initialize needs
// its Terminate before the test ends. Initialized does this through its destructor.
constexpr const char* kNotInitialized = "PylonInitialize has not been called";

TEST(RuntimeTest, EntryRefusesOtherInterfaceVersions) {
    // A version one higher than the current one gets null rather than an exception, so a caller
    // has to test the pointer before using it.
    EXPECT_EQ(OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion + 1), nullptr);
    // Compares addresses: separate calls of the entry must give the same object, or the count and
    // the devices would be split between runtimes.
    EXPECT_EQ(OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion), &TheRuntime());
}

TEST(RuntimeTest, CountsInitializationsAndTracesEveryCall) {
    const CameraEmulation emulation("default");
    OrvSdk::IRuntime& runtime = TheRuntime();
    // The count runs 1, 2, 1 up to the enumeration, then 0, and the surplus Terminate leaves it at
    // 0.
    runtime.Initialize();
    runtime.Initialize();
    runtime.Terminate();
    EXPECT_EQ(runtime.EnumerateDevices().size(), 2U) << "still initialised once";
    runtime.Trace(TraceLine({"RegisterImageEventHandler", "21000001", "1", "0"}));
    runtime.Terminate();
    runtime.Terminate();  // not initialised: nothing happens

    EXPECT_EQ(TextRaisedBy<LogicalErrorException>([&] { runtime.EnumerateDevices(); }), kNotInitialized);
    // An empty filter matches any device while the runtime is initialised, so this exception can
    // only come from the missing initialisation.
    EXPECT_EQ(TextRaisedBy<LogicalErrorException>([&] { runtime.CreateDevice({}); }), kNotInitialized);
    runtime.Trace("after termination");
    // The nested Initialize and both counted Terminate calls leave a line each. The surplus
    // Terminate, the refused calls and the text traced after termination leave none.
    EXPECT_EQ(
        emulation.TraceLines(),
        (std::vector<std::string>{"PylonInitialize", "PylonInitialize", "PylonTerminate",
                                  TraceLine({"RegisterImageEventHandler", "21000001", "1", "0"}), "PylonTerminate"}));
}

TEST(RuntimeTest, BuiltInSetHasOneCameraOfEachFamily) {
    const CameraEmulation emulation("default");
    const Initialized initialized;
    const std::vector<DeviceProperties> devices = TheRuntime().EnumerateDevices();
    // Stops the test here on a wrong count, since the lines below index both elements.
    ASSERT_EQ(devices.size(), 2U);
    EXPECT_EQ(devices[0].at("DeviceClass"), "BaslerGigE");
    EXPECT_EQ(devices[0].at("UserDefinedName"), "Emulated GigE");
    EXPECT_EQ(devices[0].at("ModelName"), "Emulated GigE Camera");
    EXPECT_EQ(devices[0].at("SerialNumber"), "21000001");
    // The friendly name is the user-defined name followed by the serial number in parentheses.
    EXPECT_EQ(devices[0].at("FriendlyName"), "Emulated GigE (21000001)");
    EXPECT_EQ(devices[1].at("DeviceClass"), "Basler1394");
    EXPECT_EQ(devices[1].at("UserDefinedName"), "Emulated 1394");
    EXPECT_EQ(devices[1].at("ModelName"), "Emulated 1394 Camera");
    EXPECT_EQ(devices[1].at("SerialNumber"), "11000001");
    EXPECT_NE(devices[0].at("FullName"), devices[1].at("FullName"));
}

TEST(RuntimeTest, NoEmulationMeansNoDevices) {
    const CameraEmulation emulation("");
    const Initialized initialized;
    // No devices is a valid, empty result for enumeration, while creation has to throw.
    EXPECT_TRUE(TheRuntime().EnumerateDevices().empty());
    EXPECT_EQ(TextRaisedBy<RuntimeException>([] { TheRuntime().CreateDevice({}); }),
              "No device is available or no device contains the provided device info properties.");
}

TEST(RuntimeTest, VersionIsTheDescriptionsWhileInitialised) {
    // The first description names no version and gets the default 3.2.2.3032. The last one has
    // parts beyond 16 bits, up to the largest 32-bit value, which must arrive uncut.
    struct Case {
        const char* description;
        std::uint32_t expected[4];
    } const cases[] = {
        {R"({ "devices": [] })", {3, 2, 2, 3032}},
        {R"({ "sdkVersion": "3.3.0.0" })", {3, 3, 0, 0}},
        {R"({ "sdkVersion": "3.2.65536.4294967295" })", {3, 2, 65536, 4294967295U}},
    };
    for (const Case& c : cases) {
        const CameraEmulation emulation = CameraEmulation::WithDescription(c.description);
        std::uint32_t version[4] = {};
        {
            // The inner block ends this initialisation before the version is asked for again.
            const Initialized initialized;
            TheRuntime().GetVersion(version[0], version[1], version[2], version[3]);
        }
        EXPECT_EQ(std::vector<std::uint32_t>(version, version + 4),
                  std::vector<std::uint32_t>(c.expected, c.expected + 4))
            << c.description;
        // Unlike enumeration, GetVersion works without an initialisation. It then gives the
        // default again, whatever the description said.
        TheRuntime().GetVersion(version[0], version[1], version[2], version[3]);
        EXPECT_EQ(std::vector<std::uint32_t>(version, version + 4), (std::vector<std::uint32_t>{3, 2, 2, 3032}))
            << "after termination, " << c.description;
    }
}

TEST(RuntimeTest, CreatesTheFirstMatchAndTracesCreationAndDestruction) {
    const CameraEmulation emulation = CameraEmulation::WithDescription(R"({ "devices": [
        { "deviceClass": "Basler1394", "userDefinedName": "Line Camera 1", "serialNumber": "100" },
        { "deviceClass": "BaslerGigE", "userDefinedName": "Line Camera 2", "serialNumber": "200" },
        { "deviceClass": "BaslerGigE", "userDefinedName": "Line Camera 3", "serialNumber": "300" } ] })");
    const Initialized initialized;
    OrvSdk::IRuntime& runtime = TheRuntime();

    // Cameras 200 and 300 both have this class; the one listed first wins.
    OrvSdk::IDevice* gige = runtime.CreateDevice({{"DeviceClass", "BaslerGigE"}});
    // Every given property has to match: camera 200 has the class but not the name, which leaves
    // 300.
    OrvSdk::IDevice* named =
        runtime.CreateDevice({{"DeviceClass", "BaslerGigE"}, {"UserDefinedName", "Line Camera 3"}});
    OrvSdk::IDevice* any = runtime.CreateDevice({});
    EXPECT_EQ(gige->GetProperties().at("SerialNumber"), "200");
    EXPECT_EQ(named->GetProperties().at("SerialNumber"), "300");
    EXPECT_EQ(any->GetProperties().at("SerialNumber"), "100");
    // The text is the beginning of all three names but equal to none, so values are compared
    // whole.
    EXPECT_EQ(TextRaisedBy<RuntimeException>([&] {
                  runtime.CreateDevice({{"UserDefinedName", "Line Camera"}});
              }),
              "No device is available or no device contains the provided device info properties.");

    runtime.DestroyDevice(named);
    runtime.DestroyDevice(named);    // no longer alive: left alone
    runtime.DestroyDevice(nullptr);  // likewise
    runtime.DestroyDevice(gige);
    runtime.DestroyDevice(any);
    // Destruction lines follow the order of the calls, not of creation. The failed creation and
    // the two ignored destructions add nothing, and PylonTerminate is absent because the
    // initialisation is still alive here.
    EXPECT_EQ(emulation.TraceLines(),
              (std::vector<std::string>{"PylonInitialize", TraceLine({"CreateDevice", "200"}),
                                        TraceLine({"CreateDevice", "300"}), TraceLine({"CreateDevice", "100"}),
                                        TraceLine({"DestroyDevice", "300"}), TraceLine({"DestroyDevice", "200"}),
                                        TraceLine({"DestroyDevice", "100"})}));
}

TEST(RuntimeTest, FeatureValuesLiveUntilTheLastTermination) {
    const CameraEmulation emulation("default");
    OrvSdk::IRuntime& runtime = TheRuntime();
    {
        const Initialized initialized;
        OrvSdk::IDevice& device = CreateBySerial("21000001");
        NodeOf(device, "Width").SetInteger(640, true);
        // Destroying the device before creating it again shows that the value is kept outside the
        // device object.
        runtime.DestroyDevice(&device);
        { const Initialized nested; }
        OrvSdk::IDevice& again = CreateBySerial("21000001");
        EXPECT_EQ(NodeOf(again, "Width").GetInteger(), 640) << "kept across devices and nested initialisations";
        runtime.DestroyDevice(&again);
    }
    // The count had dropped to 0 at the end of the block, so this initialisation starts afresh,
    // with the width back at 1280.
    const Initialized initialized;
    EXPECT_EQ(NodeOf(CreateBySerial("21000001"), "Width").GetInteger(), 1280) << "forgotten after termination";
}

TEST(RuntimeTest, LastTerminationDestroysLiveDevices) {
    const CameraEmulation emulation("default");
    {
        const Initialized initialized;
        // The device is deliberately not destroyed, which leaves that to the termination at the
        // end of the block.
        CreateBySerial("21000001").Open();
    }
    const std::vector<std::string> lines = emulation.TraceLines();
    // Guards the access to lines[3] and the iterator begin() + 3 below.
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(lines[3], "PylonTerminate");
    // Searching from the PylonTerminate line on proves that the destruction came from the
    // termination and not before it.
    EXPECT_NE(std::find(lines.begin() + 3, lines.end(), TraceLine({"DestroyDevice", "21000001"})), lines.end());
}

TEST(RuntimeTest, FailedInitializationLeavesTheRuntimeUninitialized) {
    struct Case {
        const char* what;
        const char* description;
        const char* fragment;
    } const cases[] = {
        {"runtime fault", R"({ "faults": { "PylonInitialize": "Emulated initialisation failure" } })",
         "Emulated initialisation failure"},
        {"bad description", R"({ "devices": [ { "deviceClass": "BaslerUsb" } ] })", "unknown device class"},
    };
    for (const Case& c : cases) {
        const CameraEmulation emulation = CameraEmulation::WithDescription(c.description);
        // Calls Initialize directly: a failed one does not count, so no Terminate may be owed for
        // it.
        const std::string error = TextRaisedBy<RuntimeException>([] { TheRuntime().Initialize(); });
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(TextRaisedBy<LogicalErrorException>([] { TheRuntime().EnumerateDevices(); }), kNotInitialized)
            << c.what;
        // The attempt is traced even though it fails, in both cases, and no termination line
        // follows.
        EXPECT_EQ(emulation.TraceLines(), std::vector<std::string>{"PylonInitialize"}) << c.what;
    }
    const CameraEmulation working("default");
    const Initialized initialized;
    EXPECT_EQ(TheRuntime().EnumerateDevices().size(), 2U) << "a later initialisation reads the setting anew";
}

TEST(RuntimeTest, TraceFileThatCannotBeOpenedFailsInitialization) {
    const CameraEmulation emulation("default");
    const OrvTest::ScopedEnvironmentVariable unwritable("ORV_SDK_TRACE", "/nonexistent-folder/trace.txt");
    const std::string error = TextRaisedBy<RuntimeException>([] { TheRuntime().Initialize(); });
    EXPECT_NE(error.find("/nonexistent-folder/trace.txt"), std::string::npos) << error;
    EXPECT_EQ(TextRaisedBy<LogicalErrorException>([] { TheRuntime().EnumerateDevices(); }), kNotInitialized);
}

TEST(RuntimeTest, EnumerationFaultFiresItsNumberOfTimes) {
    const CameraEmulation emulation = CameraEmulation::WithDescription(
        R"({ "faults": { "EnumerateDevices": { "message": "Enumeration failed", "times": 2 } },
             "devices": [ { "deviceClass": "BaslerGigE" } ] })");
    const Initialized initialized;
    // With "times" at 2 the first two calls throw and the third lists the one camera. The faults
    // leave the runtime initialised.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(TextRaisedBy<RuntimeException>([] { TheRuntime().EnumerateDevices(); }), "Enumeration failed");
    }
    EXPECT_EQ(TheRuntime().EnumerateDevices().size(), 1U);
}

}  // namespace
}  // namespace OrvSdkTest
