// Helpers of the parameter-object tests: SDK cameras on the devices of a description of
// tests/fixtures/wrapper, the feature writes the trace shows, and the family file that
// locates an enumeration object's errors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pylon/PylonIncludes.h>

#include "errorlocation.h"
#include "support/fixtures.h"
#include "support/sdksession.h"

namespace WrapperBaseTesting {

template <typename Camera>
std::unique_ptr<Camera> CreateCamera(const char* serialNumber) {
    return std::make_unique<Camera>(OrvTest::CreateDevice(serialNumber));
}

// The feature writes so far, as "<serial> <feature> <value>".
inline std::vector<std::string> Writes(const OrvTest::SdkSession& session) {
    std::vector<std::string> writes;
    for (const std::string& line : session.TraceLinesOf({"SetValue"}))
        writes.push_back(line.substr(line.find('\t') + 1));
    return writes;
}

// The enumeration and test-image objects are located in their family's file, which the class
// name's suffix tells ("GainAutosWrapperGigE::PutValue" is in enumwrappersgige).
inline std::string EnumerationFile(const std::string& function) {
    const std::string className = function.substr(0, function.find("::"));
    const auto endsWith = [&className](const std::string& suffix) {
        return className.size() > suffix.size() &&
               className.compare(className.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith("GigE")) return "enumwrappersgige";
    if (endsWith("1394")) return "enumwrappers1394";
    return "(no family: " + className + ")";
}

}  // namespace WrapperBaseTesting
