// Loads the wrapper library (whose load-time set-up has run by the time main starts) and
// prints the variables the set-up touches, one "NAME=value" or "NAME unset" line each.
#include <cstdio>
#include <cstdlib>

#include <orvpylonwrapper3x/orvexception.h>

int main() {
    // Refers to the library so that the linker keeps it.
    Orvane::SetExceptionHookAction(nullptr);
    for (const char* name : {"PATH", "PYLON_ROOT", "PYLON_GENICAM_ROOT", "GENICAM_ROOT_V2_3", "GENICAM_CACHE_V2_3",
                             "GENICAM_LOCAL_ENVIRONMENT_IS_SETUP", "PYLON_LOCAL_ENVIRONMENT_IS_SETUP"}) {
        const char* value = std::getenv(name);
        if (value)
            std::printf("%s=%s\n", name, value);
        else
            std::printf("%s unset\n", name);
    }
    return 0;
}
