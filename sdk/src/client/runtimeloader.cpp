// Loading the SDK runtime library (dlopen). The only client file with operating-system calls.
#include "client/runtimeloader.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <pylon/RuntimeLoadError.h>

namespace OrvSdk::Client {
namespace {

using RuntimeEntry = IRuntime* (*)(std::uint32_t);

std::atomic<IRuntime*> g_runtime{nullptr};
std::mutex g_loadMutex;

// Any object of this module locates the module for dladdr.
const char kModuleAnchor = 0;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder of the program or library that holds this code; empty when unknown.
std::string OwnModuleFolder() {
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(&kModuleAnchor, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 || !module) return {};
    std::string path;
    if (module->l_name && module->l_name[0] != '\0') {
        path = module->l_name;
    } else {
        // The main program, whose name the loader keeps as it was started.
        std::vector<char> buffer(4096);
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        if (length <= 0) return {};
        path.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    return FolderOf(path);
}

bool IsAbsolute(const std::string& folder) { return !folder.empty() && folder[0] == '/'; }

// The module's own folder first (the build tree keeps the runtime beside the client code),
// then the private folder below it where the packages install the runtime (a plugin is kept
// out of the loader's search path), then the folders of PATH in order. Only absolute folders:
// a relative or empty entry names a folder below whatever the working folder happens to be,
// which the user may not own.
std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    const std::string own = OwnModuleFolder();
    if (IsAbsolute(own)) {
        folders.push_back(own);
        folders.push_back(own + "/" + ORV_SDK_RUNTIME_FOLDER);
    }
    // The SDK writes no environment variable; it reads this one under its own lock.
    if (const char* path = std::getenv("PATH")) {  // NOLINT(concurrency-mt-unsafe)
        const std::string list = path;
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            std::string folder = list.substr(start, end - start);
            if (IsAbsolute(folder)) folders.push_back(std::move(folder));
            start = end + 1;
        }
    }
    return folders;
}

bool IsFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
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
        const std::string path = folder + "/" + kRuntimeLibraryName;
        if (!IsFile(path)) continue;
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* error = dlerror();  // NOLINT(concurrency-mt-unsafe): glibc keeps it per thread
            loadFailures.push_back(error ? error : path + ": cannot be loaded");
            continue;
        }
        void* symbol = dlsym(library, kRuntimeEntrySymbol);
        if (!symbol) {
            dlclose(library);
            throw Pylon::RuntimeEntryPointNotFound(path + " has no entry point " + kRuntimeEntrySymbol);
        }
        IRuntime* runtime = reinterpret_cast<RuntimeEntry>(symbol)(kRuntimeInterfaceVersion);
        if (!runtime) {
            dlclose(library);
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
