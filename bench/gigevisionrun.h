// The start of a benchmark that talks to a GigE Vision camera: refused outside a network
// namespace of only lo (exit 77, as bench.sh reads it), the SDK set to discover the camera at
// its address alone, with no emulation and no trace.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gigevision/loopbackonly.h"

namespace OrvBench {

inline bool StartGigEVisionRun(const char* program, const char* cameraAddress) {
    std::string why;
    if (!GigETest::InsideLoopbackOnlyNamespace(why)) {
        std::fprintf(stderr,
                     "%s: refused outside a network namespace that has only lo (%s; run it through "
                     "tests/gigevision/innetns.sh)\n",
                     program, why.c_str());
        return false;
    }
    unsetenv("ORV_CAMERA_EMULATION");
    unsetenv("ORV_SDK_TRACE");
    setenv("ORV_GIGE_DISCOVERY", cameraAddress, 1);
    return true;
}

}  // namespace OrvBench
