// The on-disk form of the settings store: folder names of keys and the ".values" file of a
// key (the layout is described in settingsstore.cpp). Text handling only, no system calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Platform::SettingsFormat {

inline constexpr const char* kValuesFileName = ".values";

// Key names and value names compare without regard to ASCII case.
bool EqualIgnoringCase(std::string_view left, std::string_view right) noexcept;
bool LessIgnoringCase(std::string_view left, std::string_view right) noexcept;

// One level of a key name: not empty, not "." or "..", no "/", "\\" or zero byte.
bool IsValidKeyNameComponent(std::string_view component) noexcept;
// A value name fits on one line of the file: no line break, no zero byte.
bool IsValidValueName(std::string_view name) noexcept;

// For a valid component; the folder name never starts with "." and never holds "/".
std::string FolderNameFromKeyName(std::string_view keyName);
// False for every entry that is not a key folder as FolderNameFromKeyName writes it
// (".values", temporary files, foreign files).
bool KeyNameFromFolderName(std::string_view folderName, std::string& keyName);

struct StoredValue {
    std::string name;  // empty for the default value
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};
using StoredValues = std::vector<StoredValue>;

// False for anything that is not a list of value lines with distinct names; values is then
// unspecified.
bool ParseValuesFile(std::string_view text, StoredValues& values);
std::string FormatValuesFile(const StoredValues& values);

// The value of that name, or end().
StoredValues::iterator FindValue(StoredValues& values, std::string_view name);

}  // namespace Orvane::Platform::SettingsFormat
