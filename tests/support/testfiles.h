// Files and folders of the running test's own, and whole-file reads and writes.
#pragma once

#include <filesystem>
#include <string>

namespace OrvTest {

// A path in the test temporary folder that no other test, program or run uses; the file
// does not exist yet. suffix ends the name (".json", ".trace").
std::string TestFilePath(const std::string& suffix);

// An empty folder named after the running test, below the test program's own folder
// (ORV_REGISTRY_ROOT as ctest sets it, else one of the process's own in the test temporary
// folder).
std::filesystem::path FreshTestFolder();

std::string ReadFileText(const std::filesystem::path& path);
// Makes the folders on the way.
void WriteFileText(const std::filesystem::path& path, const std::string& text);

}  // namespace OrvTest
