#include "runtimehint.h"

#include <dlfcn.h>

#include <cstdlib>

#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

namespace OrvCam {
namespace {

constexpr const char* kRuntimeFile = "libOrvCameraSdk.so";
// The runtime's private folder below the library's folder, where the packages put it.
constexpr const char* kRuntimeFolder = "orvpylonwrapper3x";

// The folder of the wrapper library this program runs with.
std::string LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DetectCamera), &info) == 0 || !info.dli_fname) return "unknown";
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    return slash == std::string::npos ? "." : library.substr(0, slash);
}

std::string AbsolutePathFolders() {
    // Read once, after the library has made its load-time changes; the tool starts no thread
    // before a command fails.
    const char* path = std::getenv("PATH");  // NOLINT(concurrency-mt-unsafe)
    std::string folders;
    const std::string list = path ? path : "";
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start && list[start] == '/')
            folders += (folders.empty() ? "" : ", ") + list.substr(start, end - start);
        start = end + 1;
    }
    return folders.empty() ? "none" : folders;
}

}  // namespace

std::string RuntimeSearchHint() {
    const std::string library = LibraryFolder();
    return std::string("the SDK runtime ") + kRuntimeFile + " was looked for in the library's folder (" + library +
           "), its folder " + kRuntimeFolder + " (" + library + "/" + kRuntimeFolder +
           ") and the absolute folders of PATH (" + AbsolutePathFolders() + ")";
}

}  // namespace OrvCam
