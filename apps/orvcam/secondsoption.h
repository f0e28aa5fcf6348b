// Options that take a number of seconds, and the one conversion of such seconds to the clock
// that waits. Only finite numbers up to kMaxSeconds: a duration that no clock can hold (a NaN,
// an infinity, 1e300) has nothing to convert to.
#pragma once

#include <chrono>

#include <CLI/CLI.hpp>

namespace OrvCam {

constexpr double kMaxSeconds = 1e9;  // about 31 years, far below the clock's limit

// Accepts 0 too where zeroAllowed (where it means "no limit").
CLI::Validator SecondsValidator(bool zeroAllowed);

// The seconds in the steady clock's ticks, rounded up: a positive duration is at least one
// tick, since 0 means "no limit" to the timeouts (1e-10 s would truncate to it).
std::chrono::steady_clock::duration ClockDuration(std::chrono::duration<double> seconds);

}  // namespace OrvCam
