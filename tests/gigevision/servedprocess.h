// orvcam-serve on 127.0.0.1 as the tests' peer, serving a description, ended by the destructor
// (SIGTERM, as a user's Ctrl-C) or by the kernel when the test dies first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fakecamera.h"

namespace GigETest {

class ServedProcess {
public:
    // extra: one more option of orvcam-serve, or none. Returns once the camera answers.
    ::testing::AssertionResult Start(const std::string& description, const char* extra = nullptr) {
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            execl(ORV_SERVE_PROGRAM, ORV_SERVE_PROGRAM, description.c_str(), "--address", "127.0.0.1", extra,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (Run({kToolProgram, "-a", "127.0.0.1", "control", "Width"}) == 0) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ::testing::AssertionFailure() << "orvcam-serve does not answer on 127.0.0.1";
    }
    // The exit status after SIGTERM.
    int Stop() {
        if (m_pid <= 0) return -1;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~ServedProcess() { Stop(); }

private:
    pid_t m_pid = 0;
};

}  // namespace GigETest
