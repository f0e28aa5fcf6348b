// A fresh, empty settings store of the running test's own, in effect (ORV_REGISTRY_ROOT) while
// the object lives, and the places of its files. On Windows the store is the registry (of the
// Wine prefix in the build), which the test programs share one at a time: the key
// HKEY_CURRENT_USER\SOFTWARE\Orvane is removed instead, and the folder holds the test's files.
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
    // The stored language as a text value (of the wrong type), "LCID"="<text>".
    void SetConfiguredLanguageText(const std::string& text) const;
    // The language key without values.
    void ClearConfiguredLanguage() const;
#if !defined(_WIN32)
    // The language key's whole value file.
    void WriteLocaleValues(const std::string& content) const;
#endif

private:
    std::filesystem::path m_root;
    ScopedEnvironmentVariable m_variable;
};

}  // namespace OrvTest
