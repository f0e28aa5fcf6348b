// Environment variables of a scope.
#include "support/environment.h"

#include <cstdlib>

namespace OrvTest {
namespace {

void Set(const std::string& name, const std::optional<std::string>& value) {
#if defined(_WIN32)
    // The run-time's form, which unsets a variable given an empty value and passes the change
    // on to the process environment that the system's calls read.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
#endif
}

}  // namespace

void SetEnvironmentVariable(const std::string& name, const std::string& value) {
    Set(name, value.empty() ? std::nullopt : std::optional<std::string>(value));
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const std::string& value) : m_name(name) {
    // Copied, because setenv may invalidate the pointer.
    if (const char* previous = std::getenv(name)) m_previous = previous;
    Set(m_name, value.empty() ? std::nullopt : std::optional<std::string>(value));
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() { Set(m_name, m_previous); }

}  // namespace OrvTest
