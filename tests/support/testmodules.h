// The test modules (tests/testmodules): libraries with string tables of their own, in the
// folder that CMake names in ORV_TEST_MODULE_DIR (orv_use_test_modules).
#pragma once

#include <string>

#include "tools/common/text/textconversion.h"

namespace OrvTest {

inline std::wstring TestModulePath(const char* fileName) {
    return Orvane::Text::Widen(std::string(ORV_TEST_MODULE_DIR) + "/" + fileName);
}

}  // namespace OrvTest
