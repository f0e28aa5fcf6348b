// Files and folders of the running test's own.
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace OrvTest {

// Names and clears places for a test's files and reads or writes them whole. Single paths are kept
// apart by process id and a counter, folders by the names of the suite and the test. Leftovers are
// deleted before a place is handed out.
std::string TestFilePath(const std::string& suffix) {
    static std::atomic<unsigned> s_count{0};
    std::string path =
        ::testing::TempDir() + "orvtest-" + std::to_string(getpid()) + "-" + std::to_string(++s_count) + suffix;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);  // left by an earlier run of the same process id
    return path;
}

std::filesystem::path FreshTestFolder() {
    const char* base = std::getenv("ORV_REGISTRY_ROOT");
    const std::filesystem::path root =
        base ? std::filesystem::path(base)
             : std::filesystem::path(::testing::TempDir() + "orvtest-" + std::to_string(getpid()));
    // Null outside a running test, so this function may be called only from within one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name of a typed suite contains a slash, which adds a folder level; create_directories
    // makes that too.
    std::filesystem::path folder = root / (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty text, not an error.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::filesystem::path& path, const std::string& text) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text can be read right
    // after the call.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace OrvTest
