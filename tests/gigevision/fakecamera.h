// The peer of the GigE Vision tests: Aravis's fake GigE Vision camera on 127.0.0.1 with our
// GenICam description (fakecamera.xml), started and ended by the test, and the guard that
// keeps every such test inside a network namespace that has only lo (innetns.sh).
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "loopbackonly.h"

extern char** environ;

namespace GigETest {

inline constexpr const char* kFakeCameraProgram = "arv-fake-gv-camera-0.8";
inline constexpr const char* kToolProgram = "arv-tool-0.8";

// The program's file in the folders of PATH; empty when it is not there.
inline std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

inline bool OnPath(const std::string& program) { return !FindOnPath(program).empty(); }

// Runs a program to its end, its output discarded; its exit status, or -1.
inline int Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a shell command prints on standard output, run to its end.
inline std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
    pclose(pipe);
    return output;
}

// A feature's value as the camera holds it, read by Aravis's own tool while no one controls it.
inline std::string CameraValue(const std::string& feature) {
    std::string line = Output(std::string(kToolProgram) + " -a 127.0.0.1 control " + feature);
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) return line;
    const std::size_t end = line.find_first_of(" \n", equals + 3);
    return line.substr(equals + 3, end - equals - 3);
}

inline const std::string kFixtureDescription = std::string(ORV_GIGE_FIXTURES) + "/fakecamera.xml";

// Gives lo one more address of 127.0.0.0/8 unless it has it: the fake camera serves only an
// address an interface carries. Only inside the test's namespace, whose lo goes with it.
inline bool AddLoopbackAddress(const std::string& address) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool present = false;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* own = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        present = present || (inet_ntop(AF_INET, &own->sin_addr, text, sizeof text) != nullptr && address == text);
    }
    freeifaddrs(list);
    return present || Run({"ip", "addr", "add", address + "/8", "dev", "lo"}) == 0;
}

// One fake camera process; ended by Stop or the destructor, and by the kernel when the thread
// that started it ends first (a crashed or killed test), so that none is left behind.
// description: its GenICam file; empty for the fake camera's own, which has no stream channel
// selector and no test packet.
class FakeCamera {
public:
    // description: empty for the fake camera's own; address: another loopback address
    // (AddLoopbackAddress), for tests with several cameras.
    FakeCamera(std::string serial, std::string userDefinedName, std::string description = kFixtureDescription,
               std::string address = "127.0.0.1")
        : m_serial(std::move(serial)),
          m_userDefinedName(std::move(userDefinedName)),
          m_description(std::move(description)),
          m_address(std::move(address)) {}
    ~FakeCamera() { Stop(); }
    FakeCamera(const FakeCamera&) = delete;
    FakeCamera& operator=(const FakeCamera&) = delete;

    // lossPerThousand: GVSP packets the camera drops, so that resends must mend its frames.
    // Returns once the camera answers and carries its user-defined name (a camera given no
    // name, whose description may lack DeviceUserID, once it answers).
    ::testing::AssertionResult Start(int lossPerThousand = 0) {
        std::vector<std::string> arguments = {kFakeCameraProgram, "-i", m_address, "-s", m_serial};
        if (!m_description.empty()) {
            arguments.push_back("-g");
            arguments.push_back(m_description);
        }
        if (lossPerThousand > 0) {
            arguments.push_back("-r");
            arguments.push_back(std::to_string(lossPerThousand));
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const std::string program = FindOnPath(kFakeCameraProgram);
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        if (m_pid < 0) {
            m_pid = 0;
            return ::testing::AssertionFailure() << kFakeCameraProgram << " cannot be started";
        }
        // The name goes into the bootstrap register that discovery answers carry.
        const std::string control = m_userDefinedName.empty() ? "DeviceModelName" : "DeviceUserID=" + m_userDefinedName;
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (Run({kToolProgram, "-a", m_address, "control", control}) == 0) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ::testing::AssertionFailure() << "the fake camera does not answer on " << m_address;
    }

    void Stop() {
        if (m_pid == 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

private:
    std::string m_serial;
    std::string m_userDefinedName;
    std::string m_description;
    std::string m_address;
    pid_t m_pid = 0;
};

// Skips (or under CI=true fails) a test whose peer cannot run here; fails one that runs
// outside its namespace, where discovery must never be enabled.
#define ORV_REQUIRE_GIGE_PEER()                                                                       \
    do {                                                                                              \
        std::string why;                                                                              \
        if (!::GigETest::InsideLoopbackOnlyNamespace(why)) FAIL() << "refused: " << why;              \
        for (const char* program : {::GigETest::kFakeCameraProgram, ::GigETest::kToolProgram}) {      \
            if (::GigETest::OnPath(program)) continue;                                                \
            const char* ci = std::getenv("CI");                                                       \
            if (ci != nullptr && std::string(ci) == "true") FAIL() << program << " is not installed"; \
            GTEST_SKIP() << program << " is not installed (Debian: aravis-tools, aravis-tools-cli)";  \
        }                                                                                             \
    } while (false)

}  // namespace GigETest
