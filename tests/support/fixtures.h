// The fixture files of a test program: CMake names their folder below tests/fixtures in
// ORV_TEST_FIXTURES (orv_use_fixtures).
#pragma once

#include <string>

namespace OrvTest {

inline std::string FixturePath(const std::string& name) { return std::string(ORV_TEST_FIXTURES) + "/" + name; }

}  // namespace OrvTest
