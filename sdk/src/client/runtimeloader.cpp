// Loading the SDK runtime library; its operating-system calls are in client/os/.
#include "client/runtimeloader.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <pylon/RuntimeLoadError.h>

#include "client/os/runtimelibrary.h"

namespace OrvSdk::Client {
namespace {

using RuntimeEntry = IRuntime* (*)(std::uint32_t);

std::atomic<IRuntime*> g_runtime{nullptr};
std::mutex g_loadMutex;

// The module's own folder first (the build tree keeps the runtime beside the client code),
// then the private folder below it where the packages install the runtime (a plugin is kept
// out of the loader's search path), then the folders of PATH in order. Only absolute folders:
// a relative or empty entry names a folder below whatever the working folder happens to be,
// which the user may not own.
std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    const std::string own = Os::OwnModuleFolder();
    if (Os::IsAbsolute(own)) {
        folders.push_back(own);
        folders.push_back(own + Os::kFolderSeparator + ORV_SDK_RUNTIME_FOLDER);
    }
    const std::string list = Os::SearchPathVariable();
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(Os::kPathListSeparator, start), list.size());
        std::string folder = list.substr(start, end - start);
        if (Os::IsAbsolute(folder)) folders.push_back(std::move(folder));
        start = end + 1;
    }
    return folders;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

IRuntime* Load() {
    const std::vector<std::string> folders = SearchFolders();
    std::vector<std::string> loadFailures;
    for (const auto& folder : folders) {
        const std::string path = folder + Os::kFolderSeparator + kRuntimeLibraryName;
        if (!Os::IsFile(path)) continue;
        std::string error;
        void* library = Os::OpenLibrary(path, error);
        if (!library) {
            loadFailures.push_back(error);
            continue;
        }
        void* symbol = Os::FindSymbol(library, kRuntimeEntrySymbol);
        if (!symbol) {
            Os::CloseLibrary(library);
            throw Pylon::RuntimeEntryPointNotFound(path + " has no entry point " + kRuntimeEntrySymbol);
        }
        IRuntime* runtime = reinterpret_cast<RuntimeEntry>(symbol)(kRuntimeInterfaceVersion);
        if (!runtime) {
            Os::CloseLibrary(library);
            throw Pylon::RuntimeEntryPointNotFound(path + " does not offer the runtime interface version " +
                                                   std::to_string(kRuntimeInterfaceVersion));
        }
        return runtime;
    }
    std::string text = std::string("The SDK runtime library ") + kRuntimeLibraryName +
                       " was not found; searched: " + (folders.empty() ? "no folder" : Join(folders));
    if (!loadFailures.empty()) text += "; found but not loadable: " + Join(loadFailures);
    throw Pylon::RuntimeLibraryNotFound(text);
}

}  // namespace

IRuntime& Runtime() {
    if (IRuntime* runtime = g_runtime.load(std::memory_order_acquire)) return *runtime;
    const std::lock_guard<std::mutex> lock(g_loadMutex);
    IRuntime* runtime = g_runtime.load(std::memory_order_relaxed);
    if (!runtime) {
        runtime = Load();
        g_runtime.store(runtime, std::memory_order_release);
    }
    return *runtime;
}

}  // namespace OrvSdk::Client
