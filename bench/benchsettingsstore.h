// A settings store of the benchmark program's own (the user's settings are never read or
// written), removed when the program ends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "support/storedlanguage.h"

namespace OrvBench {

inline const std::filesystem::path& StoreRoot() {
    static const std::filesystem::path root = [] {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("orvane-bench-store-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
        setenv("ORV_REGISTRY_ROOT", folder.c_str(), 1);
        return folder;
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    } cleanup;
    return root;
}

// Stores "LCID" for the user, as the language command of the tool does.
inline void StoreLanguage(std::uint32_t lcid) { OrvTest::WriteStoredLanguage(StoreRoot(), lcid); }

}  // namespace OrvBench
