// A test's own settings store (see testisolation.h) and the files in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/testisolation.h"

// Gives a test the paths of the two top-level key folders directly under its scoped store's root,
// while the free functions below read and write whole files byte for byte.
class SettingsStoreFiles : public Orvane::Testing::ScopedSettingsStore {
public:
    const std::filesystem::path& Path() const { return GetRoot(); }
    std::filesystem::path CurrentUser() const { return GetRoot() / "HKEY_CURRENT_USER"; }
    std::filesystem::path LocalMachine() const { return GetRoot() / "HKEY_LOCAL_MACHINE"; }
};

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFileText(const std::filesystem::path& path, const std::string& text) {
    // An ofstream creates a file but not its folders, so these come first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
