// Keeping tests apart from each other and from the user: environment variables restored after
// a test, a settings store of each test's own, the test modules, and checks that need a
// process of their own because the configured language is set once per process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "orvpylonwrapper3x/orvexception.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Testing {

class ScopedEnvironmentVariable {
public:
    // An empty value unsets the variable.
    ScopedEnvironmentVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* previous = std::getenv(name)) m_previous = previous;
        Set(value.empty() ? std::nullopt : std::optional<std::string>(value));
    }
    ~ScopedEnvironmentVariable() { Set(m_previous); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) const {
        if (value)
            setenv(m_name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

    std::string m_name;
    std::optional<std::string> m_previous;
};

// A process whose only place for the user's settings is the home folder named by home (empty:
// HOME unset), as services and daemon users often run: no store root, no configuration folder.
class ScopedHomeOnlyEnvironment {
public:
    explicit ScopedHomeOnlyEnvironment(const std::string& home) : m_home("HOME", home) {}

private:
    ScopedEnvironmentVariable m_registryRoot{"ORV_REGISTRY_ROOT", ""};
    ScopedEnvironmentVariable m_configHome{"XDG_CONFIG_HOME", ""};
    ScopedEnvironmentVariable m_home;
};

// A fresh, empty store below the test program's own (ORV_REGISTRY_ROOT, set by ctest), named
// after the running test.
class ScopedSettingsStore {
public:
    ScopedSettingsStore() : m_root(MakeRoot()), m_variable("ORV_REGISTRY_ROOT", m_root.string()) {}

    // "LCID"=dword:... in HKEY_CURRENT_USER\SOFTWARE\Orvane\Locale.
    void SetConfiguredLcid(std::uint32_t lcid) const {
        char line[64];
        std::snprintf(line, sizeof line, "\"LCID\"=dword:%08x\n", lcid);
        WriteLocaleValues(line);
    }
    void WriteLocaleValues(const std::string& content) const {
        const std::filesystem::path key = m_root / "HKEY_CURRENT_USER" / "SOFTWARE" / "Orvane" / "Locale";
        std::filesystem::create_directories(key);
        std::ofstream(key / ".values") << content;
    }
    const std::filesystem::path& GetRoot() const { return m_root; }

private:
    static std::filesystem::path MakeRoot() {
        const char* base = std::getenv("ORV_REGISTRY_ROOT");
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path root = std::filesystem::path(base ? base : "registry") /
                                     (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        return root;
    }

    std::filesystem::path m_root;
    ScopedEnvironmentVariable m_variable;
};

#ifdef ORV_TEST_MODULE_DIR
inline std::wstring TestModulePath(const char* fileName) {
    return Text::Widen(std::string(ORV_TEST_MODULE_DIR) + "/" + fileName);
}
#endif

// What differed, collected by a check that runs in another process.
class Mismatches {
public:
    void Check(bool condition, const std::string& what) {
        if (!condition) m_text += what + "\n";
    }
    void Equal(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
        Check(actual == expected, what + ": '" + Text::NarrowUtf8(actual) + "', expected '" + Text::NarrowUtf8(expected) + "'");
    }
    void Equal(std::uint32_t actual, std::uint32_t expected, const std::string& what) {
        Check(actual == expected, what + ": " + Hex(actual) + ", expected " + Hex(expected));
    }
    const std::string& GetText() const { return m_text; }

    static std::string Hex(std::uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", value);
        return text;
    }

private:
    std::string m_text;
};

// Runs the check and ends the process: code 0 when it returns an empty text, else 1 with the
// text on standard error; an escaping module exception is described the same way.
[[noreturn]] inline void ExitWithCheckResult(const std::function<std::string()>& check) {
    std::string failure;
    try {
        failure = check();
    } catch (const COrvException& error) {
        failure = "COrvException " + Mismatches::Hex(static_cast<std::uint32_t>(error.GetCode())) + ": " + Text::NarrowUtf8(error.GetDescription()) +
                  " / " + Text::NarrowUtf8(error.GetMessage());
    }
    std::fputs(failure.c_str(), stderr);
    std::fflush(stderr);
    std::exit(failure.empty() ? 0 : 1);
}

}  // namespace Orvane::Testing

// Runs `check` (a callable returning an empty std::string on success, else what differed) in
// a new copy of the test program: the "threadsafe" death-test style starts the program
// afresh and replays the test up to this point, so nothing of this process carries over.
#define ORV_EXPECT_IN_FRESH_PROCESS(check)                                                          \
    do {                                                                                            \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                             \
        EXPECT_EXIT(::Orvane::Testing::ExitWithCheckResult(check), ::testing::ExitedWithCode(0), ""); \
    } while (false)
