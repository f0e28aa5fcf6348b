// Checks that need processes of their own made by fork: several writers at once, a writer
// killed in the middle, a user without privileges. What the child checks with EXPECT and
// ASSERT it prints itself; its exit code tells the parent whether it failed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>

namespace OrvTest {

// Starts body in a child process. The child ends with code 0 when body added no test failure
// and threw nothing, else with code 1; it runs no exit handlers of the test program.
pid_t StartChildProcess(const std::function<void()>& body);

// Waits for the child: its exit code, or 128 plus the signal that ended it; -1 when there is
// no such child (a failed start).
int WaitForChildProcess(pid_t child);

// Runs body as a user that no file permission exempts. As root, in a child process that drops
// to the unprivileged user and group 65534, after handing it folder (made its owner, with
// everything in it); as any other user, in this process.
void RunAsUnprivilegedUser(const std::filesystem::path& folder, const std::function<void()>& body);

}  // namespace OrvTest
