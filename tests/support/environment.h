// Environment variables set for a scope and restored afterwards, so that tests stay apart
// from each other and from the user's own settings.
#pragma once

#include <optional>
#include <string>

namespace OrvTest {

// Sets the variable for the rest of the process (an empty value unsets it).
void SetEnvironmentVariable(const std::string& name, const std::string& value);

class ScopedEnvironmentVariable {
public:
    // An empty value unsets the variable.
    ScopedEnvironmentVariable(const char* name, const std::string& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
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

}  // namespace OrvTest
