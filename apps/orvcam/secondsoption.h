// Options that take a number of seconds. Only finite numbers up to kMaxSeconds: a duration
// that no clock can hold (a NaN, an infinity, 1e300) has nothing to convert to.
#pragma once

#include <CLI/CLI.hpp>

namespace OrvCam {

constexpr double kMaxSeconds = 1e9;  // about 31 years, far below the clock's limit

// Accepts 0 too where zeroAllowed (where it means "no limit").
CLI::Validator SecondsValidator(bool zeroAllowed);

}  // namespace OrvCam
