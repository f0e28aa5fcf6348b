// A GigE Vision device that answers badly on purpose (hostilepeer.py, on 127.0.0.1 inside a
// network namespace that has only lo): whatever it answers, detection through the public API
// ends in the module exception with a text that says why, or finds the camera where it was
// asked, within a bounded time; never a crash, a hang or a read of this host's files.
#include <orvpylonwrapper3x/orvdevicelist.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <optional>
#include <string>

#include "fakecamera.h"
#include "support/environment.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kSerial = "66000001";
constexpr const char* kName = "Hostile-1";
// Every bound of detection together (our reads of the description, discovery), with room
// for a loaded machine and the sanitizers; a hang before the fix lasted minutes.
constexpr auto kDetectionBound = 60s;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// One hostile peer process for one scenario; ended with the object, or by the kernel when
// the test's thread ends first.
class HostilePeer {
public:
    ~HostilePeer() { Stop(); }

    ::testing::AssertionResult Start(const std::string& scenario) {
        const std::string script = std::string(ORV_GIGE_FIXTURES) + "/hostilepeer.py";
        const std::string description = std::string(ORV_GIGE_FIXTURES) + "/fakecamera.xml";
        const char* argv[] = {"/usr/bin/python3",  script.c_str(), scenario.c_str(), kSerial, kName,
                              description.c_str(), nullptr};
        const char* envp[] = {"PYTHONDONTWRITEBYTECODE=1", "LC_ALL=C.UTF-8", "HOME=/nonexistent", nullptr};
        int ready[2];
        if (pipe(ready) != 0) return ::testing::AssertionFailure() << "no pipe";
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            dup2(ready[1], STDOUT_FILENO);
            close(ready[0]);
            close(ready[1]);
            execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp));
            _exit(127);
        }
        close(ready[1]);
        pollfd polled{ready[0], POLLIN, 0};
        char line[16] = {};
        const bool started = m_pid > 0 && poll(&polled, 1, 20000) == 1 && read(ready[0], line, sizeof line - 1) > 0 &&
                             std::string(line).rfind("ready", 0) == 0;
        close(ready[0]);
        if (!started) return ::testing::AssertionFailure() << "the hostile peer does not start";
        return ::testing::AssertionSuccess();
    }

    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
};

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
        HostilePeer peer;
        ASSERT_TRUE(peer.Start(scenario.name));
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
