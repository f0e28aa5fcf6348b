// The guard of everything that enables GigE Vision discovery or talks to a camera: it runs
// only inside a network namespace of innetns.sh, whose only interface is lo, so that no packet
// leaves the machine. Shared by the tests and the benchmarks (no test framework here).
#pragma once

#include <ifaddrs.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace GigETest {

// True only inside a namespace of innetns.sh: every interface the process sees is lo.
inline bool InsideLoopbackOnlyNamespace(std::string& why) {
    const char* marker = std::getenv("ORV_TEST_NETNS");
    if (marker == nullptr || std::string(marker) != "1") {
        why = "not started by innetns.sh";
        return false;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        why = "the interfaces cannot be listed";
        return false;
    }
    bool onlyLoopback = true;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (std::strcmp(entry->ifa_name, "lo") != 0) {
            why = std::string("the interface ") + entry->ifa_name + " is visible";
            onlyLoopback = false;
        }
    }
    freeifaddrs(list);
    return onlyLoopback;
}

}  // namespace GigETest
