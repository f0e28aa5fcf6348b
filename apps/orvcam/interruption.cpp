#include "interruption.h"

#include <atomic>
#include <csignal>

namespace OrvCam {
namespace {

// Written by the signal handler on whichever thread takes the signal: a lock-free atomic is
// safe in a handler and between threads.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterruption(int /*signal*/) { g_interrupted.store(true); }

}  // namespace

void CatchInterruptions() {
    struct sigaction action {};
    action.sa_handler = &OnInterruption;
    sigemptyset(&action.sa_mask);
    // The second signal takes its default course. glibc's flag is an unsigned constant, the
    // field an int.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool WasInterrupted() { return g_interrupted.load(); }

}  // namespace OrvCam
