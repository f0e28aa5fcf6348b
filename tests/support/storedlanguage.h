// The language setting as the library stores it, "LCID"=dword:<lcid> in the key
// HKEY_CURRENT_USER\SOFTWARE\Orvane\Locale of a settings store in files. Shared with the
// benchmarks, so without GoogleTest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace OrvTest {

inline std::filesystem::path LocaleValuesPath(const std::filesystem::path& storeRoot) {
    return storeRoot / "HKEY_CURRENT_USER" / "SOFTWARE" / "Orvane" / "Locale" / ".values";
}

// The key's whole value file, as written by hand.
inline void WriteLocaleValues(const std::filesystem::path& storeRoot, const std::string& content) {
    const std::filesystem::path file = LocaleValuesPath(storeRoot);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << content;
}

inline void WriteStoredLanguage(const std::filesystem::path& storeRoot, std::uint32_t lcid) {
    char line[32];
    std::snprintf(line, sizeof line, "\"LCID\"=dword:%08x\n", static_cast<unsigned>(lcid));
    WriteLocaleValues(storeRoot, line);
}

}  // namespace OrvTest
