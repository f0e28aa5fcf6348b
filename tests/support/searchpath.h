// PATH values of a test: the system's own program folders, which never hold the SDK runtime,
// alone or behind a folder of the test's.
#pragma once

#include <string>

namespace OrvTest {

inline std::string SystemFoldersOnly() {
#if defined(_WIN32)
    return "C:\\windows\\system32;C:\\windows";
#else
    return "/usr/bin:/bin";
#endif
}

inline std::string FolderBeforeSystemFolders(const std::string& folder) {
#if defined(_WIN32)
    return folder + ";" + SystemFoldersOnly();
#else
    return folder + ":" + SystemFoldersOnly();
#endif
}

}  // namespace OrvTest
