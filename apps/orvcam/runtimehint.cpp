#include "runtimehint.h"

#include <cstdlib>

#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "system/system.h"

namespace OrvCam {
namespace {

// The runtime's private folder below the library's folder, where the packages put it.
constexpr const char* kRuntimeFolder = "orvpylonwrapper3x";

// The folder of the wrapper library this program runs with.
std::string LibraryFolder() {
    const std::string folder = System::ModuleFolderOf(reinterpret_cast<const void*>(&DetectCamera));
    return folder.empty() ? "unknown" : folder;
}

std::string AbsolutePathFolders() {
    // Read once, after the library has made its load-time changes; the tool starts no thread
    // before a command fails.
    const char* path = std::getenv("PATH");  // NOLINT(concurrency-mt-unsafe)
    std::string folders;
    const std::string list = path ? path : "";
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(System::kPathListSeparator, start);
        if (end == std::string::npos) end = list.size();
        if (System::IsAbsoluteFolder(list.substr(start, end - start)))
            folders += (folders.empty() ? "" : ", ") + list.substr(start, end - start);
        start = end + 1;
    }
    return folders.empty() ? "none" : folders;
}

}  // namespace

std::string RuntimeSearchHint() {
    const std::string library = LibraryFolder();
    return std::string("the SDK runtime ") + System::kRuntimeFile + " was looked for in the library's folder (" +
           library + "), its folder " + kRuntimeFolder + " (" + library + System::kFolderSeparator + kRuntimeFolder +
           ") and the absolute folders of PATH (" + AbsolutePathFolders() + ")";
}

}  // namespace OrvCam
