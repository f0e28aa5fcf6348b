// A GigE Vision device that answers badly on purpose (hostilepeer.py, on 127.0.0.1 inside a
// network namespace that has only lo): whatever it answers, detection through the public API
// ends in the module exception with a text that says why, or finds the camera where it was
// asked, within a bounded time; never a crash, a hang or a read of this host's files.
#include <orvpylonwrapper3x/orvdevicelist.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "fakecamera.h"
#include "hostilepeer.h"
#include "support/environment.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kSerial = "66000001";
constexpr const char* kName = "Hostile-1";
// Every bound of detection together (our reads of the description, discovery), with room
// for a loaded machine and the sanitizers; a hang before the fix lasted minutes.
constexpr auto kDetectionBound = 60s;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct Scenario {
    const char* name;
    // A part of the error's text; nullptr: the camera is found, at the address asked.
    const char* error;
};

TEST(HostilePeerTest, DetectionEndsInAnErrorOrFindsTheCameraWhereItWasAsked) {
    std::string why;
    if (!GigETest::InsideLoopbackOnlyNamespace(why)) FAIL() << "refused: " << why;
    const OrvTest::ScopedEnvironmentVariable discovery("ORV_GIGE_DISCOVERY", "127.0.0.1");
    const Scenario scenarios[] = {
        // A plain and a zipped description that are sound: the camera is found.
        {"plain", nullptr},
        {"zipped", nullptr},
        // The zip entry claims 0xFFFFFFF0 bytes, of which 16 are there.
        {"zip-huge-entry", "claims 4294967280 bytes unpacked"},
        {"zip-bad-crc", "fails its CRC check"},
        {"url-absurd-size", "more than the 33554432 a description may have"},
        {"file-url:/etc/passwd", "names a file of this computer, which a device may not choose"},
        {"file-url:/dev/zero", "names a file of this computer, which a device may not choose"},
        {"cycle-self", "depends on itself: PayloadSize -> PayloadSize"},
        {"cycle-loop", "depends on itself: Width -> WidthLoop -> Width"},
        // Sound when we read it, cyclic when Aravis reads it again.
        {"changes-between-reads", "answered with another description the second time"},
        // Answers that claim another address than the one asked.
        {"claims-other-address", nullptr},
        {"claims-unspecified", nullptr},
        {"claims-broadcast", nullptr},
        // Answers with another request id come first, with another serial number and a File: URL.
        {"wrong-ids", nullptr},
        {"pending-forever", "does not answer within its time bound"},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        GigETest::HostilePeer peer;
        ASSERT_TRUE(peer.Start(scenario.name, kSerial, kName));
        const auto start = std::chrono::steady_clock::now();
        try {
            auto camera = Orvane::DetectCameraBySerialNumber(kSerial);
            if (scenario.error != nullptr) {
                ADD_FAILURE() << "detected, expected: " << scenario.error;
            } else if (!camera) {
                ADD_FAILURE() << "not detected";
            } else {
                EXPECT_EQ(Orvane::GetCameraDevice(*camera).ipAddress, "127.0.0.1");
                EXPECT_EQ(Orvane::GetCameraDevice(*camera).serialNumber, kSerial);
            }
        } catch (const Orvane::COrvException& error) {
            const std::string text = Narrow(error.GetDescription());
            if (scenario.error == nullptr) {
                ADD_FAILURE() << "unexpected error: " << text;
            } else {
                EXPECT_NE(text.find(scenario.error), std::string::npos) << text;
            }
        }
        // Detection by name ends the same way, without the error.
        EXPECT_EQ(DetectCamera(kName) != nullptr, scenario.error == nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kDetectionBound);
    }
}

}  // namespace
