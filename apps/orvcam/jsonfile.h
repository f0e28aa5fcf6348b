// The one reader of the JSON files the tool is given (settings files): bounded in what a file
// may cost, so that no file crashes the tool or keeps it waiting, and with texts of our own for
// what it refuses.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace OrvCam {

// A settings file of every feature is a few kilobytes; the bound leaves room for files of
// newer tools and stops a wrong file (an image, a log) before it fills the memory.
inline constexpr std::size_t kMaxJsonFileSize = std::size_t{1024} * 1024;
// Levels of nesting, the document itself the first: what walks a value recurses, and settings
// files nest three levels deep.
inline constexpr int kMaxJsonDepth = 64;

// The document of the file. UsageError "<what> <path>: <problem>" when the file cannot be
// opened or read, is no regular file (a folder, a FIFO, a device such as /dev/zero: opened
// without waiting and refused), is larger than kMaxJsonFileSize, is no JSON, nests deeper than
// kMaxJsonDepth (refused while parsing, before the values are built), holds a number beyond
// the range of a double, or gives a key twice in one object.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& what);

// The value as its compact JSON spells it, cut after 40 characters ("..."): for messages. It
// never serialises more than it shows, so a long or deep value costs no more than a short one.
std::string QuoteJson(const nlohmann::json& value);

}  // namespace OrvCam
