// Child processes of a test, made by fork.
#include "support/childprocess.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

namespace OrvTest {
namespace {

// Runs parts of a test in forked children and turns their end into a number the parent can check.
// A child's GoogleTest failures stay in its own memory, so it counts them before and after the
// body and reports through its exit code. The unprivileged run builds on this: it hands over the
// folder while still root, then drops its rights in the child only.
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

// Counts failed parts, not just whether the test failed, because a forked child inherits the
// failures from before the fork.
int FailedParts() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int k = 0; k < result->total_part_count(); ++k) failed += result->GetTestPartResult(k).failed() ? 1 : 0;
    return failed;
}

void HandOver(const std::filesystem::path& folder) {
    ASSERT_EQ(0, ::chown(folder.c_str(), kUnprivilegedUser, kUnprivilegedGroup)) << folder;
    // lchown changes a symbolic link itself, so nothing outside the folder changes owner through a
    // link.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        ASSERT_EQ(0, ::lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedGroup)) << entry.path();
}

}  // namespace

pid_t StartChildProcess(const std::function<void()>& body) {
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child != 0) {
        EXPECT_GT(child, 0) << "fork failed";
        return child;
    }
    const int failedBefore = FailedParts();
    // Stays true when the body throws, as the assignment after it is then skipped.
    bool failed = true;
    try {
        body();
        failed = FailedParts() != failedBefore;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "child process: %s\n", error.what());
    } catch (...) {
        std::fputs("child process: an exception\n", stderr);
    }
    // _exit does not flush the C streams, so the child's messages would be lost without this.
    std::fflush(nullptr);
    ::_exit(failed ? 1 : 0);
}

int WaitForChildProcess(pid_t child) {
    if (child <= 0) return -1;  // never -1 or 0 to waitpid, which would wait for any other child
    int status = 0;
    pid_t waited = 0;
    // A signal handled by the parent can interrupt the wait, which is then simply repeated.
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {}
    if (waited != child) return -1;
    // A child ended by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

void RunAsUnprivilegedUser(const std::filesystem::path& folder, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    HandOver(folder);
    // A failed ASSERT in HandOver returns only from HandOver, so it has to be asked for here.
    if (::testing::Test::HasFatalFailure()) return;
    const pid_t child = StartChildProcess([&] {
        // The user goes last: after setuid the process may no longer change its groups.
        ASSERT_EQ(0, ::setgroups(0, nullptr));
        ASSERT_EQ(0, ::setgid(kUnprivilegedGroup));
        ASSERT_EQ(0, ::setuid(kUnprivilegedUser));
        body();
    });
    EXPECT_EQ(0, WaitForChildProcess(child)) << "the unprivileged check failed (its messages are above)";
}

}  // namespace OrvTest
