// A fresh, empty settings store of the running test's own, in effect (ORV_REGISTRY_ROOT) while
// the object lives, and the places of its files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/environment.h"

namespace OrvTest {

class ScopedSettingsStore {
public:
    ScopedSettingsStore();

    const std::filesystem::path& Path() const { return m_root; }
    std::filesystem::path CurrentUser() const { return m_root / "HKEY_CURRENT_USER"; }
    std::filesystem::path LocalMachine() const { return m_root / "HKEY_LOCAL_MACHINE"; }

    // The stored language, "LCID"=dword:<lcid>.
    void SetConfiguredLcid(std::uint32_t lcid) const;
    // The language key's whole value file.
    void WriteLocaleValues(const std::string& content) const;

private:
    std::filesystem::path m_root;
    ScopedEnvironmentVariable m_variable;
};

}  // namespace OrvTest
