#include "interruption.h"

#include <atomic>

#include "system/system.h"

namespace OrvCam {
namespace {

// Written by the signal handler on whichever thread takes the signal: a lock-free atomic is
// safe in a handler and between threads.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterruption(int /*signal*/) { g_interrupted.store(true); }

}  // namespace

// The second signal takes its default course.
void CatchInterruptions() { System::OnInterruptionSignals(&OnInterruption); }

bool WasInterrupted() { return g_interrupted.load(); }

}  // namespace OrvCam
