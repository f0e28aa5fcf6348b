// The line that tells a user where the SDK runtime was looked for when the library reports
// it missing (its message names the driver only).
#pragma once

#include <string>

namespace OrvCam {

// The library's "driver not found" code.
constexpr unsigned kDriverNotFoundCode = 0x80436000U;

// "the SDK runtime libOrvCameraSdk.so was looked for in the library's folder (...), its
// folder orvpylonwrapper3x (...) and the absolute folders of PATH (...)"
std::string RuntimeSearchHint();

}  // namespace OrvCam
