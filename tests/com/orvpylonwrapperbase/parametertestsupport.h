// Helpers of the parameter-object tests: an SDK session on a description of
// tests/fixtures/wrapper with a trace file of the test's own, SDK cameras on its devices, and
// the module exception a call raised.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "orvpylonwrapper3x/orvexception.h"
#include "pylon/PylonIncludes.h"

namespace ParameterTesting {

constexpr std::int32_t kGeneralError = static_cast<std::int32_t>(0x80430000U);

// PylonInitialize on the description, PylonTerminate at the end (which forgets every value
// written, so each test starts from the description).
class SdkSession {
public:
    explicit SdkSession(const std::string& fixture) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_tracePath = ::testing::TempDir() + test->test_suite_name() + "." + test->name() + ".trace";
        std::remove(m_tracePath.c_str());
        setenv("ORV_CAMERA_EMULATION", (std::string(ORV_WRAPPER_FIXTURES) + "/" + fixture).c_str(), 1);
        setenv("ORV_SDK_TRACE", m_tracePath.c_str(), 1);
        Pylon::PylonInitialize();
    }
    ~SdkSession() {
        Pylon::PylonTerminate();
        unsetenv("ORV_CAMERA_EMULATION");
        unsetenv("ORV_SDK_TRACE");
        std::remove(m_tracePath.c_str());
    }
    SdkSession(const SdkSession&) = delete;
    SdkSession& operator=(const SdkSession&) = delete;

    // The feature writes so far, as "<serial> <feature> <value>".
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        std::ifstream file(m_tracePath);
        const std::string prefix = "SetValue\t";
        for (std::string line; std::getline(file, line);)
            if (line.compare(0, prefix.size(), prefix) == 0) writes.push_back(line.substr(prefix.size()));
        return writes;
    }

private:
    std::string m_tracePath;
};

template <typename Camera>
std::unique_ptr<Camera> CreateCamera(const char* serialNumber) {
    Pylon::CDeviceInfo filter;
    filter.SetSerialNumber(serialNumber);
    return std::make_unique<Camera>(Pylon::CTlFactory::GetInstance().CreateFirstDevice(filter));
}

// What the module exception that a call raised carries.
struct Raised {
    bool raised = false;
    std::int32_t code = 0;
    std::wstring description;
    std::wstring source;
};

template <typename Call>
Raised RaisedBy(Call&& call) {
    try {
        call();
    } catch (const Orvane::COrvException& error) {
        return {true, error.GetCode(), error.GetDescription(), error.GetSource()};
    }
    return {};
}

// The location names the operation and our file below the source root.
inline ::testing::Matcher<const std::wstring&> LocatedAt(const std::string& function, const std::string& file) {
    const std::wstring wideFunction(function.begin(), function.end());
    const std::wstring wideFile(file.begin(), file.end());
    return ::testing::AllOf(::testing::StartsWith(L"Function: '" + wideFunction + L"()'   \n"),
                            ::testing::HasSubstr(L"\nFile: 'com\\orvpylonwrapperbase\\" + wideFile + L"'   \n"),
                            ::testing::HasSubstr(L"\nLine: "), ::testing::Not(::testing::EndsWith(L"Line: 0")));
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

}  // namespace ParameterTesting
