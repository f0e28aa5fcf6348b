// Checks that need a process of their own (the configured language, for one, is read once per
// process), and what differed in them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace OrvTest {

// What differed, collected by a check that runs in another process.
class Mismatches {
public:
    void Check(bool condition, const std::string& what);
    void Equal(const std::wstring& actual, const std::wstring& expected, const std::string& what);
    void Equal(std::uint32_t actual, std::uint32_t expected, const std::string& what);
    const std::string& GetText() const { return m_text; }

    static std::string Hex(std::uint32_t value);

private:
    std::string m_text;
};

// Runs the check and ends the process: code 0 when it returns an empty text, else 1 with the
// text on standard error; an escaping module exception is described the same way.
[[noreturn]] void ExitWithCheckResult(const std::function<std::string()>& check);

}  // namespace OrvTest

// Runs `check` (a callable returning an empty std::string on success, else what differed) in
// a new copy of the test program: the "threadsafe" death-test style starts the program
// afresh and replays the test up to this point, so nothing of this process carries over.
#define ORV_EXPECT_IN_FRESH_PROCESS(check)                                                    \
    do {                                                                                      \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                       \
        EXPECT_EXIT(::OrvTest::ExitWithCheckResult(check), ::testing::ExitedWithCode(0), ""); \
    } while (false)
