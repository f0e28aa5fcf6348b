// orvcam get, set, save and load, run as a child process (orvcamprocess.h): what they print,
// the files they write, their exit codes and the feature writes the SDK call trace records.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvcamprocess.h"

namespace {

using namespace OrvcamTesting;

// The whole argument, option and path together, as the command line takes it. kCameras of the
// header is the path alone, so tests on those cameras put --emulate= before it themselves.
const std::string kSettingsCameras = "--emulate=" + OrvTest::FixturePath("settings-cameras.json");

// The feature writes of the trace, as "Feature=value", in their order.
std::vector<std::string> Writes(const fs::path& trace) {
    // A trace line is split at its tabs into call, serial number, feature and value; the serial
    // number is left out of the result. Lines without exactly four fields are passed over. That
    // includes a SetValue with an empty value, since getline yields no field after a closing tab.
    // The trace notes a write when it is tried: one that the camera refuses is listed too.
    std::vector<std::string> writes;
    std::istringstream lines(ReadFileText(trace));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() == 4 && fields[0] == "SetValue") writes.push_back(fields[2] + "=" + fields[3]);
    }
    return writes;
}

// An empty part is found in any text, so a case with an empty err would pass whatever the run
// printed.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A settings file of the current format with the camera and features given.
std::string SettingsDocument(const nlohmann::json& features, const std::string& serial = "51000002",
                             const std::string& model = "Emulated GigE Camera") {
    // nlohmann::json keeps the keys of an object sorted, so the file lists the features by the
    // alphabet and not in the order the caller gives them. A key can stand in it once; a test that
    // needs a repeated key has to write the text itself.
    const nlohmann::json document = {
        {"format", "orvcam-settings"},
        {"version", 1},
        {"camera", {{"deviceClass", "BaslerGigE"}, {"modelName", model}, {"serialNumber", serial}}},
        {"features", features}};
    // The indented form puts a space between the colon and the value, as in "version": 1. The
    // tests that replace a part of this text search for it in that form.
    return document.dump(2);
}

// The settings files of a test go to a folder of their own, "files", apart from the trace. FilesIn
// can then compare the whole folder with the one name expected, which shows up any file left
// behind.
class SettingsTest : public OrvcamTest {
protected:
    // Builds the path and creates nothing: a test in which save is to write there makes the folder
    // first.
    fs::path File(const std::string& name) const { return Folder("files") / name; }

    // Makes the folder if it is not there yet, so a test can call this first and as often as it
    // likes. The path comes back for use as an argument and in the expected messages.
    fs::path WriteSettings(const std::string& name, const std::string& text) const {
        fs::create_directories(Folder("files"));
        OrvTest::WriteFileText(File(name), text);
        return File(name);
    }

    // The run touched no camera: nothing was opened, so nothing was written.
    void ExpectCameraUntouched(const Result& result) const {
        // The verdict comes from the trace; result is there for the failure message, so an empty
        // one will do. A test that opened a camera earlier has to remove the trace before the runs
        // it wants to check, or that Open would count against them.
        EXPECT_FALSE(Contains(ReadFileText(Trace()), "Open")) << Describe(result) << ReadFileText(Trace());
    }
};

// ---- get and set ----

TEST_F(SettingsTest, GetPrintsTheValueAsSetTakesIt) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    // The third case shows that the case of a feature's name does not matter. A float keeps its
    // decimal when it is whole, 2500.0. WidthMax follows from the binning: BinningHorizontal is 2
    // on this camera, so 640 stands for 1280 pixels of sensor.
    const Case cases[] = {
        {{"get", "Shifted", "Width"}, "64\n"},
        {{"get", "Shifted", "ExposureTimeAbs"}, "2500.0\n"},
        {{"get", "Shifted", "acquisitionframerateenable"}, "true\n"},
        {{"get", "--serial", "51000001", "PixelFormat"}, "YUV422Packed\n"},  // NAME left out
        {{"get", "--serial", "51000001", "WidthMax"}, "640\n"},              // read-only: the sensor over binning
        {{"get", "Side", "TestImage"}, "4\n"},
        {{"get", "Side", "MaxTestImage"}, "6\n"},
    };
    for (const Case& test : cases) {
        // The option is added to a copy, so test.arguments still ends with the feature and can
        // name the case in the message below.
        std::vector<std::string> arguments = test.arguments;
        arguments.push_back(kSettingsCameras);
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0) << test.out << Describe(result);
        EXPECT_EQ(result.out, test.out) << test.arguments.back();
    }

    // Compared as parsed JSON, so neither the order of the keys nor the spacing of the output
    // matters.
    const Result json = Run({"get", "Shifted", "PixelFormat", "--json", kSettingsCameras});
    ASSERT_EQ(json.exitCode, 0) << Describe(json);
    EXPECT_EQ(nlohmann::json::parse(json.out),
              (nlohmann::json{{"name", "PixelFormat"}, {"kind", "enumeration"}, {"value", "YUV422Packed"}}));
    EXPECT_TRUE(Writes(Trace()).empty()) << ReadFileText(Trace());
}

TEST_F(SettingsTest, GetFailuresNameTheFeatureAndTheReason) {
    const std::string cameras = "--emulate=" + kCameras;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    // The exit codes tell the failures apart: 1 when the camera cannot do what was asked, 2 when
    // the command line is wrong, 3 when no camera matches. 'Widht' is misspelt on purpose, and
    // only the start of the list of accepted names is compared.
    const Case cases[] = {
        {{"get", "Faulty", "Width", cameras}, 1, "cannot read Width: Emulated read failure"},
        {{"get", "Faulty", "GainRaw", cameras}, 1, "does not implement GainRaw"},
        {{"get", "Small", "Widht", cameras}, 2, "unknown feature 'Widht' (accepted: SensorWidth,"},
        {{"get", cameras}, 2, "get needs a FEATURE"},
        {{"get", "Nobody", "Width", cameras}, 3, "no camera whose user-defined name begins with 'Nobody'"},
    };
    for (const Case& test : cases) {
        const Result result = Run(test.arguments);
        EXPECT_EQ(result.exitCode, test.exitCode) << test.err << "\n" << Describe(result);
        EXPECT_TRUE(Contains(result.err, test.err)) << Describe(result);
        // A failed get prints nothing on stdout, so a script that captures the output cannot take
        // an error text for a value.
        EXPECT_EQ(result.out, "");
    }
}

// get and set name a feature the camera lacks the same way, an integer and an enumeration
// alike; set writes nothing after it.
TEST_F(SettingsTest, AFeatureTheCameraLacksIsOneMessageThroughGetAndSet) {
    fs::create_directories(Folder("files"));
    const fs::path lacking = Folder("files") / "lacking.json";
    // A null under "features" makes the emulated camera lack that feature. TestImage is the number
    // orvcam uses for the camera's TestImageSelector, so it is the selector that has to go. The
    // extra braces make "devices" an array of one object: nlohmann::json reads a list as an object
    // only when each element is a pair that begins with a string.
    OrvTest::WriteFileText(lacking,
                           nlohmann::json{{"devices",
                                           {{{"deviceClass", "BaslerGigE"},
                                             {"userDefinedName", "Lacking"},
                                             {"serialNumber", "31000009"},
                                             {"features", {{"TestImageSelector", nullptr}, {"GainRaw", nullptr}}}}}}}
                               .dump());
    const std::string cameras = "--emulate=" + lacking.string();
    // Spelled std::string because the list holds plain character pointers, to which the "=1" below
    // could not be added.
    for (const std::string feature : {"TestImage", "GainRaw"}) {
        const std::string message = "orvcam: the camera does not implement " + feature + "\n";
        const Result get = Run({"get", "Lacking", feature, cameras});
        EXPECT_EQ(get.exitCode, 1) << Describe(get);
        EXPECT_EQ(get.err, message) << Describe(get);
        // The missing feature stands between two good ones. Width is written before the failure
        // and stays written, Height is not reached, and stdout is empty even for Width: set prints
        // its values only once the writes have gone through.
        const Result set = Run({"set", "Lacking", "Width=32", feature + "=1", "Height=8", cameras});
        EXPECT_EQ(set.exitCode, 1) << Describe(set);
        EXPECT_EQ(set.err, message) << Describe(set);
        EXPECT_EQ(set.out, "");
        EXPECT_EQ(Writes(Trace()), std::vector<std::string>{"Width=32"}) << ReadFileText(Trace());
        // The second round expects Width=32 once, so the writes of the first must not be in the
        // trace any more.
        fs::remove(Trace());
    }
}

TEST_F(SettingsTest, SetWritesInTheGivenOrderAndPrintsWhatTheCameraHolds) {
    // The order given matters to this camera. It starts at OffsetX 576 with binning 2, where the
    // width may be 640 at most; the offset has to go to 0 and the binning to 1 before 960 fits.
    // mono8 goes out in the camera's own spelling, Mono8.
    const Result result = Run({"set", "Shifted", "OffsetX=0", "BinningHorizontal=1", "Width=960", "PixelFormat=mono8",
                               "ExposureTimeRaw=100", "ExposureTimeAbs=5000", kSettingsCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_EQ(Writes(Trace()),
              (std::vector<std::string>{"OffsetX=0", "BinningHorizontal=1", "Width=960", "PixelFormat=Mono8",
                                        "ExposureTimeRaw=100", "ExposureTimeAbs=5000"}));
    // The absolute exposure time written last moved the raw one: the output shows the camera's values.
    EXPECT_EQ(
        result.out,
        "OffsetX=0\nBinningHorizontal=1\nWidth=960\nPixelFormat=Mono8\nExposureTimeRaw=250\nExposureTimeAbs=5000.0\n");

    // With --serial there is no NAME, so the first plain word is already an assignment and must
    // not be taken for a camera.
    const Result withoutName = Run({"set", "--serial", "51000001", "Width=32", kSettingsCameras});
    EXPECT_EQ(withoutName.exitCode, 0) << Describe(withoutName);
    EXPECT_EQ(withoutName.out, "Width=32\n");
}

TEST_F(SettingsTest, SetRefusalsAndUsageErrors) {
    // The refused GainRaw shows up in the trace as well, since the trace records the attempt and
    // not its success.
    const Result refused = Run({"set", "Refusing", "Width=640", "GainRaw=10", kSettingsCameras});
    EXPECT_EQ(refused.exitCode, 1) << Describe(refused);
    EXPECT_TRUE(Contains(refused.err, "Emulated write refusal")) << Describe(refused);
    EXPECT_EQ(Writes(Trace()), (std::vector<std::string>{"Width=640", "GainRaw=10"}));

    // The refused run opened the camera. Without its trace gone, the check at the end would find
    // that Open.
    fs::remove(Trace());
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // These are settled from the command line alone, which the check after the loop confirms. get
    // can read MaxTestImage, but set does not count it among the features it knows.
    const Case cases[] = {
        {{"set", "Shifted"}, "set needs at least one FEATURE=VALUE"},
        {{"set", "Shifted", "Width", "640"}, "set takes FEATURE=VALUE after the camera's NAME, not 'Width'"},
        {{"set", "Shifted", "Width=wide"}, "invalid value 'wide' for Width (accepted: an integer)"},
        {{"set", "Shifted", "MaxTestImage=2"}, "unknown feature 'MaxTestImage'"},
    };
    for (const Case& test : cases) {
        std::vector<std::string> arguments = test.arguments;
        arguments.push_back(kSettingsCameras);
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << Describe(result);
        EXPECT_TRUE(Contains(result.err, test.err)) << Describe(result);
    }
    // refused only fills the failure message here; what is checked is the trace written since it
    // was removed above.
    ExpectCameraUntouched(refused);
}

// The camera's features beyond the camera interface, by the names the camera gives them: a
// string, the packet size, a command, through get, set, execute and load.
TEST_F(SettingsTest, TheCamerasOwnFeaturesByName) {
    // The name may be typed in any case, but the trace and the output carry the camera's spelling,
    // GevSCPSPacketSize.
    const Result set = Run({"set", "Shifted", "gevscpspacketsize=9000", "DeviceUserID=Line-1", kSettingsCameras});
    ASSERT_EQ(set.exitCode, 0) << Describe(set);
    EXPECT_EQ(set.out, "GevSCPSPacketSize=9000\nDeviceUserID=Line-1\n");
    EXPECT_EQ(Writes(Trace()), (std::vector<std::string>{"GevSCPSPacketSize=9000", "DeviceUserID=Line-1"}));

    // A new process starts from the fixture again. The camera is still found as Shifted although
    // the run above wrote another DeviceUserID.
    const Result get = Run({"get", "Shifted", "DeviceModelName", "--json", kSettingsCameras});
    ASSERT_EQ(get.exitCode, 0) << Describe(get);
    EXPECT_EQ(nlohmann::json::parse(get.out),
              (nlohmann::json{{"name", "DeviceModelName"}, {"kind", "string"}, {"value", "Shifted Model"}}));

    fs::remove(Trace());
    const Result execute = Run({"execute", "Shifted", "triggersoftware", kSettingsCameras});
    ASSERT_EQ(execute.exitCode, 0) << Describe(execute);
    // Writes would pass over this record, which is no SetValue and has three fields, so the text
    // is searched for the whole line. The line end in it makes sure that nothing follows the
    // command's name.
    EXPECT_TRUE(Contains(ReadFileText(Trace()), "Execute\t51000001\tTriggerSoftware\n")) << ReadFileText(Trace());

    fs::remove(Trace());
    // The document names SettingsDocument's default camera, not Shifted. Such a mismatch is a
    // warning and leaves the exit code at 0.
    const fs::path file = WriteSettings("own.json", SettingsDocument({{"GevSCPD", 100}, {"RemoveLimits", true}}));
    const Result load = Run({"load", "Shifted", file.string(), kSettingsCameras});
    EXPECT_EQ(load.exitCode, 0) << Describe(load);
    EXPECT_EQ(Writes(Trace()), (std::vector<std::string>{"GevSCPD=100", "RemoveLimits=true"}));

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    // The check here is that nothing is written; a run may open the camera to look up a name. The
    // last case is one byte over the limit of 64. It exits with 1 and not 2, because the limit is
    // the camera's, and it is caught before a SetValue is tried.
    const Case cases[] = {
        {{"set", "Shifted", "GevSCPSPacketSize=big"},
         2,
         "invalid value 'big' for GevSCPSPacketSize (accepted: an integer)"},
        {{"set", "Shifted", "TriggerSoftware=1"}, 2, "TriggerSoftware is a command: orvcam execute runs it"},
        {{"set", "Shifted", "NoSuchFeature=1"}, 2, "unknown feature 'NoSuchFeature' (accepted: SensorWidth,"},
        {{"execute", "Shifted", "Width"}, 2, "'Width' is no command feature of the camera"},
        {{"set", "Shifted", "DeviceUserID=" + std::string(65, 'x')}, 1, "the camera holds at most 64 bytes"},
    };
    for (const Case& test : cases) {
        // Each case is judged by its own trace. fs::remove is no error when there is no file to
        // remove.
        fs::remove(Trace());
        std::vector<std::string> arguments = test.arguments;
        arguments.push_back(kSettingsCameras);
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, test.exitCode) << Describe(result);
        EXPECT_TRUE(Contains(result.err, test.err)) << Describe(result);
        EXPECT_TRUE(Writes(Trace()).empty()) << ReadFileText(Trace());
    }
}

// ---- save ----

TEST_F(SettingsTest, SaveWritesEveryReadableAndWritableFeature) {
    // save makes no folders, so the one it writes to has to exist.
    fs::create_directories(Folder("files"));
    const Result result = Run({"save", "Shifted", File("shifted.json").string(), kSettingsCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    // The 36 are 31 features of the camera interface and 5 of the camera's own. A new writable
    // feature on either side changes the number here and in the size check below.
    EXPECT_EQ(result.out, "saved 36 features of 'Shifted' (BaslerGigE, serial 51000001) to " +
                              File("shifted.json").string() + "\n");
    EXPECT_EQ(FilesIn(Folder("files")), std::vector<std::string>{"shifted.json"});  // no temporary file left

    const nlohmann::json document = nlohmann::json::parse(ReadFileText(File("shifted.json")));
    EXPECT_EQ(document["format"], "orvcam-settings");
    EXPECT_EQ(document["version"], 1);
    EXPECT_EQ(
        document["camera"],
        (nlohmann::json{{"deviceClass", "BaslerGigE"}, {"modelName", "Shifted Model"}, {"serialNumber", "51000001"}}));
    // The document is const, and operator[] on a const json must not be given a missing key.
    // Features that should be absent are therefore asked for with contains.
    const nlohmann::json& features = document["features"];
    // The camera interface's 31 and the camera's own writable ones; its name is no setting.
    EXPECT_EQ(features.size(), 36u) << features.dump(2);
    EXPECT_EQ(features["GevSCPSPacketSize"], 1500);
    EXPECT_FALSE(features.contains("DeviceUserID"));
    // Values in the forms --set takes, each of its JSON type.
    EXPECT_TRUE(features["Width"].is_number_integer());
    EXPECT_EQ(features["Width"], 64);
    // Width 64 and OffsetX 576 add up to 640, the full WidthMax: the image area touches the right
    // edge, so a wider one does not fit until the offset moves.
    EXPECT_EQ(features["OffsetX"], 576);
    EXPECT_EQ(features["BinningHorizontal"], 2);
    // The type is checked apart from the value because nlohmann::json finds 2500 and 2500.0 equal;
    // the comparison alone would accept an integer.
    EXPECT_TRUE(features["ExposureTimeAbs"].is_number_float());
    EXPECT_EQ(features["ExposureTimeAbs"], 2500.0);
    EXPECT_EQ(features["ExposureTimeRaw"], 125);
    EXPECT_EQ(features["AcquisitionFrameRateEnable"], true);
    EXPECT_EQ(features["PixelFormat"], "YUV422Packed");
    // The file holds the number that get and set use. load turns it back into the name of the
    // camera's TestImageSelector.
    EXPECT_EQ(features["TestImage"], 0);
    // Read-only features, the constant and a feature made read-only stay out.
    for (const char* absent : {"SensorWidth", "WidthMax", "ResultingFrameRateAbs", "MaxTestImage", "BlackLevelRaw"})
        EXPECT_FALSE(features.contains(absent)) << absent;
    EXPECT_TRUE(Writes(Trace()).empty()) << ReadFileText(Trace());
}

TEST_F(SettingsTest, SaveReplacesAFileOnlyWithOverwrite) {
    // The earlier contents are no settings file: the refusal depends on the name being taken, not
    // on what the file holds.
    const fs::path file = WriteSettings("kept.json", "earlier contents");
    const Result refused = Run({"save", "Shifted", file.string(), kSettingsCameras});
    EXPECT_EQ(refused.exitCode, 2) << Describe(refused);
    EXPECT_TRUE(Contains(refused.err, file.string() + " exists; --overwrite replaces it")) << Describe(refused);
    EXPECT_EQ(ReadFileText(file), "earlier contents");
    // Checked at this point because the last run of the test does open the camera.
    ExpectCameraUntouched(refused);

#if !defined(_WIN32)  // (symbolic links need a privilege there)
    // A link at the name is not replaced either, even one that leads nowhere.
    const fs::path link = Folder("dangling.json");
    // fs::exists follows links and answers false for this one, so a test of the name by exists
    // alone would take it to be free.
    fs::create_symlink(Folder("nowhere.json"), link);
    const Result linked = Run({"save", "Shifted", link.string(), kSettingsCameras});
    EXPECT_EQ(linked.exitCode, 2) << Describe(linked);
    EXPECT_TRUE(fs::is_symlink(link));
#endif

    // --overwrite covers files and not folders: the path is still refused as a usage error.
    const Result folder = Run({"save", "Shifted", Folder("files").string(), "--overwrite", kSettingsCameras});
    EXPECT_EQ(folder.exitCode, 2) << Describe(folder);
    EXPECT_TRUE(Contains(folder.err, "is a folder")) << Describe(folder);

    // The earlier text was not JSON, so that the file parses at all shows it was replaced.
    const Result replaced = Run({"save", "--serial", "51000001", file.string(), "--overwrite", kSettingsCameras});
    EXPECT_EQ(replaced.exitCode, 0) << Describe(replaced);
    EXPECT_EQ(nlohmann::json::parse(ReadFileText(file))["camera"]["serialNumber"], "51000001");
}

// Programs saving to one file at once each write a temporary file of their own: every save
// succeeds, and the file is one of them whole.
TEST_F(SettingsTest, SavesToOneFileAtOnceEachSucceed) {
    fs::create_directories(Folder("files"));
    const fs::path file = File("shared.json");
    // The first round finds no file and the later ones replace one, so both ways of putting the
    // file in place are run with eight programs at once.
    for (int round = 0; round < 4; ++round) {
        std::vector<Child> savers;
        // All eight are started before the first is waited for, or they would run one after
        // another and never meet. Start takes the whole command line, the program included, where
        // Run takes the arguments alone.
        for (int saver = 0; saver < 8; ++saver)
            savers.push_back(
                Start({ORVCAM_PROGRAM, "save", "Shifted", file.string(), "--overwrite", kSettingsCameras}));
        // EXPECT lets the loop go on after a failure, so each child has ended before the file and
        // the folder are looked at.
        for (const Child saver : savers) EXPECT_EQ(Wait(saver).exitCode, 0) << "round " << round;
        // parse throws on a text that is cut short or mixed from two saves, which fails the test.
        EXPECT_EQ(nlohmann::json::parse(ReadFileText(file))["camera"]["serialNumber"], "51000001");
        EXPECT_EQ(FilesIn(Folder("files")), std::vector<std::string>{"shared.json"});
    }
}

TEST_F(SettingsTest, SaveFailuresNameTheReasonAndLeaveNoHalfFile) {
    // Not even "files" exists at this point. The exit code is 1 and not 2: the command line is in
    // order, and it is creating the file that fails.
    const fs::path missing = Folder("files") / "no-such-folder" / "s.json";
    const Result unwritable = Run({"save", "Shifted", missing.string(), kSettingsCameras});
    EXPECT_EQ(unwritable.exitCode, 1) << Describe(unwritable);
    EXPECT_TRUE(Contains(unwritable.err, "cannot create " + missing.string() + ": No such file or directory"))
        << Describe(unwritable);

    // A camera in a pixel format outside the library's vocabulary: the file holds the rest, and
    // the command says what is missing.
    fs::create_directories(Folder("files"));
    const fs::path file = File("mono16.json");
    // The file is written and the exit code is still 1, so a script notices that the settings in
    // it are not complete.
    const Result partial = Run({"save", "Mono16", file.string(), "--emulate=" + kCameras});
    EXPECT_EQ(partial.exitCode, 1) << Describe(partial);
    EXPECT_TRUE(Contains(partial.err, "PixelFormat not saved: unknown case")) << Describe(partial);
    EXPECT_TRUE(Contains(partial.err, "1 features could not be read and are not in " + file.string() + ": PixelFormat"))
        << Describe(partial);
    const nlohmann::json features = nlohmann::json::parse(ReadFileText(file))["features"];
    EXPECT_FALSE(features.contains("PixelFormat"));
    EXPECT_EQ(features["Width"], 64);
    EXPECT_EQ(FilesIn(Folder("files")), std::vector<std::string>{"mono16.json"});
}

// ---- load ----

TEST_F(SettingsTest, LoadWritesInADependencySafeOrder) {
    // Each of these would be refused in the order of the file (or of the alphabet): the width
    // does not fit beside the old offset nor within the old binning.
    const fs::path file = WriteSettings("wide.json", SettingsDocument({{"AcquisitionFrameRateAbs", 50.0},
                                                                       {"AcquisitionFrameRateEnable", false},
                                                                       {"ExposureTimeAbs", 5000.0},
                                                                       {"ExposureAuto", "Off"},
                                                                       {"OffsetX", 320},
                                                                       {"Width", 960},
                                                                       {"BinningHorizontal", 1},
                                                                       {"PixelFormat", "Mono8"}},
                                                                      "51000001", "Shifted Model"));
    // Shifted starts with Width 64 at OffsetX 576 and binning 2, which allows 640 pixels. Setting
    // the offset to 0 makes room, binning 1 raises the limit to 1280, and 960 then fits. The
    // offset comes last of these, as 320 + 960 is exactly 1280.
    const Result result = Run({"load", "Shifted", file.string(), kSettingsCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_EQ(result.out, "loaded 8 of 8 entries of " + file.string() + "\n");
    EXPECT_EQ(result.err, "");
    // Nine writes for eight entries: OffsetX is set to 0 first and to its value after the width.
    // The count that load prints is of entries, not of writes.
    EXPECT_EQ(Writes(Trace()),
              (std::vector<std::string>{"OffsetX=0", "PixelFormat=Mono8", "BinningHorizontal=1", "Width=960",
                                        "OffsetX=320", "ExposureAuto=Off", "ExposureTimeAbs=5000",
                                        "AcquisitionFrameRateEnable=false", "AcquisitionFrameRateAbs=50"}));
}

TEST_F(SettingsTest, WhatSaveWritesLoadsBackVerified) {
    fs::create_directories(Folder("files"));
    const fs::path file = File("side.json");
    ASSERT_EQ(Run({"save", "Side", file.string(), kSettingsCameras}).exitCode, 0);
    // What follows is about the writes of load, so the trace of the save is cleared away.
    fs::remove(Trace());

    // An entry counts as loaded when it also reads back as written, so "N of N" means that the
    // camera held each value of the file.
    const Result result = Run({"load", "Side", file.string(), kSettingsCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    const nlohmann::json features = nlohmann::json::parse(ReadFileText(file))["features"];
    EXPECT_EQ(result.out, "loaded " + std::to_string(features.size()) + " of " + std::to_string(features.size()) +
                              " entries of " + file.string() + "\n");
    const std::vector<std::string> writes = Writes(Trace());
    // One write for each entry. load moves an offset out of the way first only if it is above its
    // minimum; for a camera like Shifted there would be one write more.
    EXPECT_EQ(writes.size(), features.size()) << ReadFileText(Trace());  // the offsets were at their minimum
    // The file has TestImage as the number 4, which reaches the camera under the name Testimage4.
    EXPECT_NE(std::find(writes.begin(), writes.end(), "TestImageSelector=Testimage4"), writes.end());
}

TEST_F(SettingsTest, LoadReportsEveryProblemByNameAndWritesTheRest) {
    const fs::path file = WriteSettings("mixed.json", SettingsDocument({{"Foo", 1},
                                                                        {"MaxTestImage", 3},
                                                                        {"Width", 640},
                                                                        {"GainRaw", 10},
                                                                        {"BlackLevelRaw", 40},
                                                                        {"ExposureTimeRaw", 100},
                                                                        {"ExposureTimeAbs", 5000.0}}));
    // Of the seven entries, Width, BlackLevelRaw and ExposureTimeAbs take hold. Foo and
    // MaxTestImage are not sent to the camera, GainRaw is refused each time, and ExposureTimeRaw
    // is moved by the absolute time written after it: 5000 / 20 = 250, not 100. One problem does
    // not stop the rest, but it makes the exit code 1.
    const Result result = Run({"load", "Refusing", file.string(), kSettingsCameras});
    EXPECT_EQ(result.exitCode, 1) << Describe(result);
    EXPECT_EQ(result.out, "loaded 3 of 7 entries of " + file.string() + "\n");
    for (const std::string& line : std::vector<std::string>{
             "orvcam: Foo: unknown feature\n",
             "orvcam: MaxTestImage: a constant, it cannot be written\n",
             "orvcam: GainRaw: refused: Emulated write refusal\n",
             // inconsistent in the file: the absolute time, written last, wins
             "orvcam: ExposureTimeRaw: reads back 250 after writing 100\n",
             "orvcam: 4 of 7 entries of " + file.string() +
                 " not applied: Foo, MaxTestImage, GainRaw, ExposureTimeRaw\n",
         })
        EXPECT_TRUE(Contains(result.err, line)) << line << Describe(result);
    // SettingsDocument's default serial number and model are those of this camera, so there is no
    // mismatch to warn about.
    EXPECT_FALSE(Contains(result.err, "warning")) << Describe(result);
    // The refused writes are tried once more after the others; the one refused only once went in.
    EXPECT_EQ(Writes(Trace()),
              (std::vector<std::string>{"Width=640", "ExposureTimeRaw=100", "ExposureTimeAbs=5000", "GainRaw=10",
                                        "BlackLevelRaw=40", "GainRaw=10", "BlackLevelRaw=40"}));
}

TEST_F(SettingsTest, AFileOfAnotherCameraIsAWarningOnly) {
    const fs::path file = WriteSettings("other.json", SettingsDocument({{"Width", 640}}, "99999999", "Other Model"));
    const Result result = Run({"load", "--serial", "51000002", file.string(), kSettingsCameras});
    EXPECT_EQ(result.exitCode, 0) << Describe(result);
    // stderr is compared whole, so the warning is the one thing printed there. It names both
    // cameras, the one in the file and the one connected.
    EXPECT_EQ(result.err, "orvcam: warning: " + file.string() +
                              ": the settings were saved from 'Other Model' (BaslerGigE, serial 99999999), this "
                              "camera is 'Emulated GigE Camera' (BaslerGigE, serial 51000002)\n");
    EXPECT_EQ(Writes(Trace()), std::vector<std::string>{"Width=640"});
}

TEST_F(SettingsTest, AMalformedFileIsAUsageErrorAndWritesNothing) {
    const std::string valid = SettingsDocument({{"Width", 640}});
    struct Case {
        std::string name;
        std::string text;
        std::string err;
    };
    // The cases go from the outside in: JSON at all, an object, the format, the version, the
    // camera, then the type and value of single entries. key.json is written by hand because a
    // json object cannot hold "version" twice. In twice.json the keys Width and width differ for
    // JSON but name one feature; capitals sort first, so the second one, width, is reported.
    const Case cases[] = {
        {"text.json", "Width=640", "not JSON: parse error at line 1, column 1"},
        {"array.json", "[1, 2]", "not a JSON object"},
        {"format.json", R"({"format": "other", "version": 1})", "not an orvcam settings file"},
        {"version.json", R"({"format": "orvcam-settings", "version": 2})", "version 2 is not 1"},
        {"camera.json", R"({"format": "orvcam-settings", "version": 1, "features": {}})", "\"camera\" is missing"},
        {"serial.json",
         R"({"format": "orvcam-settings", "version": 1, "camera": {"deviceClass": "BaslerGigE", "modelName": "M", "serialNumber": 5}, "features": {}})",
         "\"serialNumber\" must be a string"},
        {"fraction.json", SettingsDocument({{"Width", 640.5}, {"Height", 480}}),
         "entry \"Width\": expected an integer, not 640.5"},
        {"boolean.json", SettingsDocument({{"AcquisitionFrameRateEnable", "yes"}}),
         "entry \"AcquisitionFrameRateEnable\": expected true or false, not \"yes\""},
        {"name.json", SettingsDocument({{"PixelFormat", "Mono12"}}),
         "entry \"PixelFormat\": invalid value 'Mono12' for PixelFormat (accepted: Mono8, YUV422Packed)"},
        {"number.json", SettingsDocument({{"PixelFormat", 0}}), "entry \"PixelFormat\": expected a name in quotes"},
        {"key.json", R"({"format": "orvcam-settings", "version": 1, "version": 2})", "\"version\" is given twice"},
        {"twice.json", SettingsDocument({{"Width", 640}, {"width", 320}}), "entry \"width\": Width is given twice"},
    };
    for (const Case& test : cases) {
        const fs::path file = WriteSettings(test.name, test.text);
        const Result result = Run({"load", "Refusing", file.string(), kSettingsCameras});
        EXPECT_EQ(result.exitCode, 2) << test.name << "\n" << Describe(result);
        EXPECT_TRUE(Contains(result.err, "settings file " + file.string() + ": " + test.err)) << test.name << "\n"
                                                                                              << Describe(result);
    }
    // A file to load that is not there is a usage error, 2, while save exits with 1 when it cannot
    // create its file.
    const Result missing = Run({"load", "Refusing", File("missing.json").string(), kSettingsCameras});
    EXPECT_EQ(missing.exitCode, 2) << Describe(missing);
    EXPECT_TRUE(Contains(missing.err, "missing.json: cannot open it: No such file or directory")) << Describe(missing);
    const Result folder = Run({"load", "Refusing", Folder("files").string(), kSettingsCameras});
    EXPECT_EQ(folder.exitCode, 2) << Describe(folder);
    EXPECT_TRUE(Contains(folder.err, "files: a folder, not a file")) << Describe(folder);
    // The file is checked to its end before a camera is opened, so a bad entry at the end cannot
    // leave a camera with half of the settings.
    ExpectCameraUntouched(folder);
}

// Files that crashed or hung the reader: each is a usage error at once that names the file,
// for load and grab --load alike (the large ones are made here, not kept in the tree).
TEST_F(SettingsTest, AFileThatCannotBeReadSafelyIsRefusedAtOnce) {
    // Changes the first occurrence, in a copy, as text is taken by value. If part is missing, find
    // gives npos and replace throws, so a case cannot go on with the unchanged file unnoticed.
    const auto replaced = [](std::string text, const std::string& part, const std::string& by) {
        return text.replace(text.find(part), part.size(), by);
    };
    // Balanced and therefore valid JSON of 100000 bytes. That is well below 1 MiB, so it is the
    // depth that is refused and not the size.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    const std::string valid = SettingsDocument({{"Width", 640}, {"ExposureTimeAbs", 1.5}});
    fs::create_directories(Folder("files"));
    struct Case {
        std::string file;
        std::string err;
    };
    // WriteSettings puts the files on disk while the list is being built. Each has one fault: the
    // spaces after large.json leave it valid JSON that is just too long, 1e400 is beyond the range
    // of a double, and the ten brackets of the last case stay below 64 levels and so get as far as
    // the type check.
    std::vector<Case> cases = {
        {WriteSettings("deep-version.json", replaced(valid, "\"version\": 1", "\"version\": " + deep)).string(),
         "its values are nested deeper than 64 levels"},
        {WriteSettings("deep-entry.json", replaced(valid, "640", deep)).string(),
         "its values are nested deeper than 64 levels"},
#if defined(_WIN32)
        {"NUL", "not a regular file"},
#else
        {"/dev/zero", "not a regular file"},
#endif
        {Folder("files").string(), "a folder, not a file"},
        {WriteSettings("large.json", valid + std::string(std::size_t{1024} * 1024, ' ')).string(), "larger than 1 MiB"},
        {WriteSettings("huge-number.json", replaced(valid, "1.5", "1e400")).string(),
         "the number 1e400 is out of range"},
        {WriteSettings("deep-wrong-type.json", replaced(valid, "640", "[[[[[[[[[[1]]]]]]]]]]")).string(),
         "entry \"Width\": expected an integer, not [[[[[[[[[[1]]]]]]]]]]"},
    };
#if !defined(_WIN32)
    // Opening a FIFO to read waits until someone opens it to write, and nobody does here. The kind
    // of file has to be found out without such a wait. Mode 0600 lets the user open it, so the
    // refusal is not one of permissions.
    const fs::path fifo = File("fifo.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({fifo.string(), "not a regular file"});
#endif
    for (const Case& test : cases) {
        // The type of the list's elements comes from the first command, which is why that one is
        // spelled out and the second is not.
        for (const std::vector<std::string>& command : {std::vector<std::string>{"load", "Refusing", test.file},
                                                        {"grab", "Refusing", "--count", "1", "--load", test.file}}) {
            std::vector<std::string> arguments = command;
            arguments.push_back(kSettingsCameras);
            // The time limit turns a reader that hangs into a failure of this case instead of a
            // test that never ends.
            const Result result = RunAtMost(std::chrono::seconds(30), arguments);
            // The output is cut to 2000 characters so that a message quoting a deep or large file
            // does not flood the report.
            const std::string what = command[0] + " " + test.file + "\n" + Describe(result).substr(0, 2000);
            EXPECT_EQ(result.exitCode, 2) << what;
            EXPECT_TRUE(Contains(result.err, "settings file " + test.file + ": " + test.err)) << what;
            // The error may quote a short value, as for the last case, but must not repeat the
            // 50000 brackets of a deep one.
            EXPECT_LT(result.err.size(), 500u) << what;
        }
    }
    // This covers grab as well: it reads the settings file before it opens the camera. The results
    // of the loop are gone here, so an empty one stands in for the message.
    ExpectCameraUntouched({});
}

}  // namespace
