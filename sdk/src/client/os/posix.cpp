// Linux form of the client's library loading: dladdr, dlopen.
#include "client/os/runtimelibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace OrvSdk::Client::Os {
namespace {

// Any object of this module locates the module for dladdr.
const char kModuleAnchor = 0;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string SearchPathVariable() {
    // The SDK writes no environment variable; the loader reads this one under its own lock.
    const char* path = std::getenv("PATH");  // NOLINT(concurrency-mt-unsafe)
    return path != nullptr ? path : std::string();
}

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

bool IsFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void* OpenLibrary(const std::string& path, std::string& error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = dlerror();  // NOLINT(concurrency-mt-unsafe): glibc keeps it per thread
        error = text ? text : path + ": cannot be loaded";
    }
    return library;
}

void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseLibrary(void* library) { dlclose(library); }

}  // namespace OrvSdk::Client::Os
