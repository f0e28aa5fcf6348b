// A fresh, empty settings store of the running test's own, in effect (ORV_REGISTRY_ROOT) while
// the object lives, and the places of its files. On Windows the store is the registry (of the
// Wine prefix in the build), which the test programs share one at a time: the key
// HKEY_CURRENT_USER\SOFTWARE\Orvane (and the same below HKEY_LOCAL_MACHINE) is removed instead,
// and the folder holds the test's files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

    // The store's keys by their full names, the root's first ("HKEY_CURRENT_USER\\SOFTWARE").
    bool HasKey(const std::string& key) const;
    // The names of the key's subkeys, sorted.
    std::vector<std::string> SubKeys(const std::string& key) const;
    // A key without values and subkeys.
    bool IsEmptyKey(const std::string& key) const;
    // The key's values, one line each in the value syntax of the store's files
    // ("LCID"=dword:00000407, "Name"="text", "Data"=hex(3):01,02); writing replaces them all and
    // makes the key if it is missing.
    std::string ReadValues(const std::string& key) const;
    void WriteValues(const std::string& key, const std::string& lines) const;
    // Nothing stored for the current user: no hive (Linux), no company key (Windows).
    bool IsUntouched() const;

private:
    std::filesystem::path m_root;
    ScopedEnvironmentVariable m_variable;
};

}  // namespace OrvTest
