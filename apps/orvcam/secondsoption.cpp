// The validator of the options that take seconds, and their conversion to the clock.
#include "secondsoption.h"

#include <cstdlib>
#include <string>

namespace OrvCam {

CLI::Validator SecondsValidator(bool zeroAllowed) {
    const std::string range = zeroAllowed ? "seconds from 0 to 1000000000" : "seconds above 0 up to 1000000000";
    return CLI::Validator(
        [zeroAllowed, range](std::string& input) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(input.c_str(), &end);
            const bool parsed = end != input.c_str() && *end == '\0';
            // Both comparisons are false for a NaN.
            const bool inRange = (zeroAllowed ? value >= 0 : value > 0) && value <= kMaxSeconds;
            return parsed && inRange ? std::string() : range + ", not " + input;
        },
        "SECONDS");
}

std::chrono::steady_clock::duration ClockDuration(std::chrono::duration<double> seconds) {
    return std::chrono::ceil<std::chrono::steady_clock::duration>(seconds);
}

}  // namespace OrvCam
