// A peer of the GigE Vision tests that answers badly on purpose (hostilepeer.py) in one of its
// scenarios, as a process of its own; ended with the object, or by the kernel when the test's
// thread ends first.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace GigETest {

class HostilePeer {
public:
    HostilePeer() = default;
    ~HostilePeer() { Stop(); }
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    // Returns once the peer serves the camera with that serial number and user-defined name.
    ::testing::AssertionResult Start(const std::string& scenario, const std::string& serial, const std::string& name) {
        const std::string script = std::string(ORV_GIGE_FIXTURES) + "/hostilepeer.py";
        const std::string description = std::string(ORV_GIGE_FIXTURES) + "/fakecamera.xml";
        const char* argv[] = {"/usr/bin/python3", script.c_str(),      scenario.c_str(), serial.c_str(),
                              name.c_str(),       description.c_str(), nullptr};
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

}  // namespace GigETest
