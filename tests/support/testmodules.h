// The test modules (tests/testmodules): libraries with string tables of their own, in the
// folder that CMake names in ORV_TEST_MODULE_DIR (orv_use_test_modules), named without the
// platform's library extension.
#pragma once

#include <string>

#include "platform/environment.h"
#include "platform/modules.h"
#include "tools/common/text/textconversion.h"

namespace OrvTest {

inline std::wstring TestModuleFolder() { return Orvane::Text::Widen(ORV_TEST_MODULE_DIR); }

// The file name, as a bare name to load through the search path.
inline std::wstring TestModuleFile(const char* name) {
    return Orvane::Text::Widen(name) + Orvane::Platform::kLibraryExtension;
}

inline std::wstring TestModulePath(const char* name) {
    return TestModuleFolder() + wchar_t{Orvane::Platform::kFolderSeparator} + TestModuleFile(name);
}

}  // namespace OrvTest
