// orvcam grab --reconnect and bench --reconnect on emulated cameras that are removed after a
// few images and back at the next initialisation (or gone for good), and --serial by the
// exact serial number; run as a child process (orvcamprocess.h).
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif
#include <csignal>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvcamprocess.h"

namespace {

using namespace OrvcamTesting;

// "Comes Back" is removed after every 4 images and back at once, "Slowly Back" (50 images/s)
// after every 3, "Gone For Good" after 3 and never again; "Line" is a prefix of "Line 2",
// which is listed first. "Noticed Late" and "Cut Off" (5 images/s) are removed one frame time
// after their third image, which fails on "Cut Off".
const std::string kReconnectCameras = OrvTest::FixturePath("reconnect-cameras.json");

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

using Seconds = std::chrono::duration<double>;

// The seconds since the epoch of the time stamp in a raw image's sidecar
// ("2024-05-01T12:00:00.123456Z").
double SidecarSeconds(const fs::path& folder, std::uint64_t image) {
    char name[32];
    std::snprintf(name, sizeof name, "image-%04llu.json", static_cast<unsigned long long>(image));
    const std::string stamp = nlohmann::json::parse(ReadFileText(folder / name))["timeStamp"].get<std::string>();
    std::tm utc{};
    int micros = 0;
    EXPECT_EQ(std::sscanf(stamp.c_str(), "%d-%d-%dT%d:%d:%d.%6dZ", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                          &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &micros),
              7)
        << stamp;
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
#if defined(_WIN32)
    return static_cast<double>(_mkgmtime(&utc)) + micros / 1e6;
#else
    return static_cast<double>(timegm(&utc)) + micros / 1e6;
#endif
}

// The files go on where they stopped and the settings are applied at every open: the settings
// file first, then --set (which wins over the file's Width). The file of another camera is
// warned about once.
TEST_F(OrvcamTest, GrabReconnectsAndGoesOnWithTheSameSettings) {
    const fs::path folder = Folder("reconnected");
    const fs::path settings = Folder("settings.json");
    OrvTest::WriteFileText(settings, R"({"format": "orvcam-settings", "version": 1,
        "camera": {"deviceClass": "BaslerGigE", "modelName": "Other", "serialNumber": "1"},
        "features": {"Width": 64, "Height": 48}})");
    const Result result = Run({"grab", "Comes Back", "--count", "10", "--reconnect", "--load", settings.string(),
                               "--set", "Width=32", "--out", folder.string(), "--emulate=" + kReconnectCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_TRUE(
        std::regex_search(result.out, std::regex("^Grabbed 10 images, 0 failed, .*\n"
                                                 "Gap 1: after image 4, [0-9]+\\.[0-9]{2} s, 0 images lost\n"
                                                 "Gap 2: after image 8, [0-9]+\\.[0-9]{2} s, 0 images lost\n$")))
        << result.out;
    EXPECT_EQ(Occurrences(result.err, "waiting up to 30 s for it to return"), 2u) << result.err;

    std::vector<std::string> expected;
    for (int image = 1; image <= 10; ++image) {
        char name[32];
        std::snprintf(name, sizeof name, "image-%04d", image);
        expected.push_back(name + kDefaultExtension);
    }
    EXPECT_EQ(FilesIn(folder), expected);
#if defined(ORVCAM_TEST_PNG)
    const PngHeader last = ReadPngHeader(folder / "image-0010.png");
    EXPECT_EQ(last.width, 32u) << "the setting again after the return";
    EXPECT_EQ(last.height, 48u) << "the settings file again after the return";
#else
    EXPECT_EQ(ReadFileText(folder / "image-0010.pgm").substr(0, 9), "P5\n32 48\n")
        << "the setting and the settings file again after the return";
#endif
    const std::string trace = ReadFileText(Trace());
    EXPECT_EQ(Occurrences(trace, "SetValue\t51000003\tWidth\t32\n"), 3u) << trace;
    EXPECT_EQ(Occurrences(trace, "SetValue\t51000003\tHeight\t48\n"), 3u) << trace;
    EXPECT_EQ(Occurrences(result.err, "warning: " + settings.string() + ": the settings were saved from 'Other'"), 1u)
        << result.err;
}

// The deadline passes: exit 1 with the reason, and the summary with the gap that did not end.
TEST_F(OrvcamTest, ReconnectGivesUpAtTheDeadline) {
    const auto start = std::chrono::steady_clock::now();
    const Result grab = Run({"grab", "Gone", "--count", "10", "--reconnect=0.6", "--emulate=" + kReconnectCameras});
    EXPECT_GE(Seconds(std::chrono::steady_clock::now() - start).count(), 0.6);
    EXPECT_EQ(grab.exitCode, 1) << Describe(grab);
    EXPECT_TRUE(std::regex_search(
        grab.out,
        std::regex("^Grabbed 3 images, 0 failed, .*\nGap 1: after image 3, [0-9]+\\.[0-9]{2} s, 0 images lost, "
                   "the camera did not return\n$")))
        << grab.out;
    EXPECT_NE(grab.err.find("the camera with the serial number '51000004' did not return within 0.6 s; 3 of 10 "
                            "images grabbed"),
              std::string::npos)
        << grab.err;

    const Result bench =
        Run({"bench", "Gone", "--seconds", "5", "--reconnect=0.3", "--json", "--emulate=" + kReconnectCameras});
    EXPECT_EQ(bench.exitCode, 1) << Describe(bench);
    const nlohmann::json report = nlohmann::json::parse(bench.out);
    EXPECT_EQ(report["images"], 3);
    ASSERT_EQ(report["gaps"].size(), 1u) << bench.out;
    EXPECT_EQ(report["gaps"][0]["afterImage"], 3);
    EXPECT_EQ(report["gaps"][0]["returned"], false);
    EXPECT_GE(report["gaps"][0]["seconds"].get<double>(), 0.3);
    EXPECT_NE(bench.err.find("did not return within 0.3 s; 3 images grabbed"), std::string::npos) << bench.err;
}

// bench grabs for --seconds in all; the time away is no part of the figures.
TEST_F(OrvcamTest, BenchReconnectsAndListsTheGapsInJson) {
    const Result result =
        Run({"bench", "Slowly Back", "--seconds", "0.5", "--reconnect", "--json", "--emulate=" + kReconnectCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    const nlohmann::json report = nlohmann::json::parse(result.out);
    const nlohmann::json& gaps = report["gaps"];
    ASSERT_GE(gaps.size(), 2u) << result.out;
    for (std::size_t gap = 0; gap < gaps.size(); ++gap) {
        EXPECT_EQ(gaps[gap]["afterImage"], 3 * (gap + 1)) << gaps.dump();
        EXPECT_EQ(gaps[gap]["imagesLost"], 0);
        EXPECT_EQ(gaps[gap]["returned"], true);
    }
    EXPECT_GT(report["images"].get<int>(), 3 * static_cast<int>(gaps.size()));
    EXPECT_LE(report["seconds"].get<double>(), 0.5 + 0.1) << "grabbing time only";

    const Result without = Run({"bench", "Small", "--seconds", "0.1", "--json", "--emulate=" + kCameras});
    ASSERT_EQ(without.exitCode, 0) << Describe(without);
    EXPECT_FALSE(nlohmann::json::parse(without.out).contains("gaps")) << without.out;
}

// A gap lasts from the last image before the removal to the first after, the time until the
// removal was noticed included, as the images' own time stamps show; an image the removal cut
// is lost in the gap and does not fail a run that recovered.
TEST_F(OrvcamTest, GapSpansTheImagesAroundTheRemoval) {
    struct Case {
        std::string camera;
        std::uint64_t lastBefore;
        std::uint64_t lost;
    } const cases[] = {{"Noticed Late", 3, 0}, {"Cut Off", 2, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.camera);
        const fs::path folder = Folder(test.camera);
        const Result result = Run({"grab", test.camera, "--count", "5", "--format", "raw", "--out", folder.string(),
                                   "--reconnect", "--emulate=" + kReconnectCameras});
        ASSERT_EQ(result.exitCode, 0) << Describe(result);
        std::smatch gap;
        ASSERT_TRUE(
            std::regex_search(result.out, gap,
                              std::regex("^Grabbed 5 images, " + std::to_string(test.lost) +
                                         " failed, .*\nGap 1: after image " + std::to_string(test.lastBefore) +
                                         ", ([0-9]+\\.[0-9]{2}) s, " + std::to_string(test.lost) + " images lost\n$")))
            << result.out;
        const std::uint64_t firstAfter = test.lastBefore + test.lost + 1;
        const double between = SidecarSeconds(folder, firstAfter) - SidecarSeconds(folder, test.lastBefore);
        EXPECT_NEAR(std::stod(gap[1].str()), between, 0.02) << result.out;
    }

    // The first removal comes 0.6 s into grabbing, a second one may come as the time is up.
    // Each gap has one frame time to the failed image and another to the removal.
    const Result bench =
        Run({"bench", "Cut Off", "--seconds", "0.9", "--reconnect", "--json", "--emulate=" + kReconnectCameras});
    ASSERT_EQ(bench.exitCode, 0) << Describe(bench);
    const nlohmann::json gaps = nlohmann::json::parse(bench.out)["gaps"];
    ASSERT_GE(gaps.size(), 1u) << bench.out;
    for (std::size_t gap = 0; gap < gaps.size(); ++gap) {
        EXPECT_EQ(gaps[gap]["afterImage"], 3 * gap + 2) << bench.out;
        EXPECT_EQ(gaps[gap]["imagesLost"], 1) << bench.out;
        EXPECT_GE(gaps[gap]["seconds"].get<double>(), 0.4) << bench.out;
    }
}

#if !defined(_WIN32)
// Linux: the interruption as SIGINT.
// Ctrl-C while the tool waits for the camera: the summary, exit 130, at once.
TEST_F(OrvcamTest, CtrlCWhileWaitingForTheCameraEndsWithTheSummary) {
    const pid_t child =
        Start({ORVCAM_PROGRAM, "grab", "Gone", "--count", "10", "--reconnect=60", "--emulate=" + kReconnectCameras});
    ASSERT_GT(child, 0);
    for (int wait = 0; wait < 500 && ReadFileText(StderrFile()).find("waiting up to") == std::string::npos; ++wait)
        usleep(10000);
    const auto interrupted = std::chrono::steady_clock::now();
    kill(child, SIGINT);
    const Result result = Wait(child);
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - interrupted).count(), 5.0);
    EXPECT_EQ(result.exitCode, 130) << Describe(result);
    EXPECT_TRUE(std::regex_search(result.out, std::regex("^Grabbed 3 images, 0 failed, .*\nGap 1: after image 3, .*, "
                                                         "the camera did not return\n$")))
        << result.out;
}

#endif  // !_WIN32

TEST_F(OrvcamTest, ReconnectTakesOnlySecondsAfterAnEqualsSign) {
    struct Case {
        std::vector<std::string> arguments;
        std::string mentioned;
    } const cases[] = {
        {{"grab", "--count", "1", "--reconnect=0"}, "--reconnect: seconds above 0 up to 1000000000, not 0"},
        {{"bench", "--reconnect=soon"}, "--reconnect: seconds above 0 up to 1000000000, not soon"},
        {{"grab", "--count", "1", "--reconnect", "5", "Line"}, "not expected"},
    };
    for (const Case& test : cases) {
        std::vector<std::string> arguments = test.arguments;
        arguments.push_back("--emulate=" + kReconnectCameras);
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << Describe(result);
        EXPECT_NE(result.err.find(test.mentioned), std::string::npos) << result.err;
    }
}

// The serial number whole: a camera whose name is a prefix of another's is found, a prefix of
// a serial number finds none.
TEST_F(OrvcamTest, SerialPicksTheCameraWithExactlyThatSerialNumber) {
    const Result info = Run({"info", "--serial", "51000002", "--json", "--emulate=" + kReconnectCameras});
    ASSERT_EQ(info.exitCode, 0) << Describe(info);
    EXPECT_EQ(nlohmann::json::parse(info.out)["device"]["userDefinedName"], "Line");
    const Result grab = Run({"grab", "--serial", "51000002", "--count", "1", "--emulate=" + kReconnectCameras});
    ASSERT_EQ(grab.exitCode, 0) << Describe(grab);
    EXPECT_NE(ReadFileText(Trace()).find("StartGrabbing\t51000002"), std::string::npos) << ReadFileText(Trace());

    const Result prefix = Run({"info", "--serial", "5100000", "--emulate=" + kReconnectCameras});
    EXPECT_EQ(prefix.exitCode, 3) << Describe(prefix);
    EXPECT_NE(prefix.err.find("no camera with the serial number '5100000'; cameras present:"), std::string::npos)
        << prefix.err;
}

}  // namespace
