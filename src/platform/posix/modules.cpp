// Linux form of the module services: the loader's list (dl_iterate_phdr), dladdr and dlopen.
// Only operating-system-specific code lives here.
#include "platform/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>

#include "platform/lasterror.h"
#include "platform/win32errors.h"

namespace Orvane::Platform {
namespace {

struct ModuleEntry {
    ModuleHandle handle = kNoModule;
    bool isMainProgram = false;
    std::string loaderName;  // as the loader keeps it: empty for the main program, maybe relative
};

// The start of the module's first mapping: the lowest PT_LOAD segment, page-aligned as the
// loader maps it. This is what dladdr reports as dli_fbase.
ModuleHandle ModuleBase(const dl_phdr_info& info) {
    ElfW(Addr) lowest = ~static_cast<ElfW(Addr)>(0);
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i)
        if (info.dlpi_phdr[i].p_type == PT_LOAD && info.dlpi_phdr[i].p_vaddr < lowest)
            lowest = info.dlpi_phdr[i].p_vaddr;
    const auto pageSize = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
    return static_cast<ModuleHandle>((info.dlpi_addr + lowest) & ~(pageSize - 1));
}

// Every module of the process in the loader's order. The vdso is left out: it has no file.
std::vector<ModuleEntry> ListModules() {
    struct Walk {
        std::vector<ModuleEntry> modules;
        ModuleHandle vdso = static_cast<ModuleHandle>(getauxval(AT_SYSINFO_EHDR));
        bool first = true;
    } walk;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            Walk& state = *static_cast<Walk*>(data);
            ModuleEntry entry;
            entry.handle = ModuleBase(*info);
            entry.isMainProgram = state.first;
            entry.loaderName = info->dlpi_name ? info->dlpi_name : "";
            state.first = false;
            if (entry.handle != state.vdso && (entry.isMainProgram || !entry.loaderName.empty()))
                state.modules.push_back(std::move(entry));
            return 0;
        },
        &walk);
    return walk.modules;
}

bool FindModule(ModuleHandle module, ModuleEntry& found) {
    if (module != kNoModule) {
        for (ModuleEntry& entry : ListModules()) {
            if (entry.handle == module) {
                found = std::move(entry);
                return true;
            }
        }
    }
    SetLastError(kErrorModNotFound);
    return false;
}

bool ReadMainProgramPath(std::string& path) {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            SetLastError(Win32ErrorFromErrno(errno));
            return false;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            path = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// A library opened by a relative path keeps that path in the loader; the kernel's map of the
// process names the file of the mapping that starts at the module's base absolutely.
std::string MappedFilePath(ModuleHandle module) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (std::strtoull(line.c_str(), nullptr, 16) != module) continue;
        const std::size_t slash = line.find('/');
        if (slash != std::string::npos) return line.substr(slash);
    }
    return {};
}

std::string AbsoluteLibraryPath(const ModuleEntry& entry) {
    if (entry.loaderName.front() == '/') return entry.loaderName;
    std::string mapped = MappedFilePath(entry.handle);
    return mapped.empty() ? entry.loaderName : mapped;
}

// A loader reference to a module that is loaded already (never loads one); dlclose it.
void* ReferenceLoadedModule(ModuleHandle module) {
    ModuleEntry entry;
    if (!FindModule(module, entry)) return nullptr;
    void* reference = entry.isMainProgram ? dlopen(nullptr, RTLD_LAZY)
                                          : dlopen(AbsoluteLibraryPath(entry).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!reference) SetLastError(kErrorModNotFound);
    return reference;
}

ModuleHandle ModuleOfReference(void* reference) {
    link_map* map = nullptr;
    Dl_info info{};
    if (dlinfo(reference, RTLD_DI_LINKMAP, &map) != 0 || !map || dladdr(map->l_ld, &info) == 0) return kNoModule;
    return reinterpret_cast<ModuleHandle>(info.dli_fbase);
}

}  // namespace

std::vector<ModuleHandle> EnumerateModules() {
    std::vector<ModuleHandle> handles;
    for (const ModuleEntry& entry : ListModules()) handles.push_back(entry.handle);
    return handles;
}

bool GetModulePath(ModuleHandle module, std::string& path) {
    ModuleEntry entry;
    if (!FindModule(module, entry)) return false;
    if (entry.isMainProgram) return ReadMainProgramPath(path);
    path = AbsoluteLibraryPath(entry);
    return true;
}

ModuleHandle LoadModule(const std::string& path, std::uint32_t flags) {
    if (flags != kLoadDefault) {
        SetLastError(kErrorInvalidParameter);
        return kNoModule;
    }
    // An empty name would give the main program; an embedded NUL would load another file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        SetLastError(kErrorInvalidName);
        return kNoModule;
    }
    void* reference = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!reference) {
        // The loader reports no errno; a library that cannot be found or mapped, or one whose
        // dependencies are missing, is "module not found" as on Windows.
        SetLastError(kErrorModNotFound);
        return kNoModule;
    }
    const ModuleHandle module = ModuleOfReference(reference);
    if (module == kNoModule) {
        dlclose(reference);
        SetLastError(kErrorModNotFound);
    }
    return module;
}

bool UnloadModule(ModuleHandle module) {
    void* reference = ReferenceLoadedModule(module);
    if (!reference) return false;
    dlclose(reference);             // the reference just taken
    if (dlclose(reference) != 0) {  // the one LoadModule took
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    return true;
}

ModuleHandle ModuleFromAddress(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fbase) {
        SetLastError(kErrorModNotFound);
        return kNoModule;
    }
    return reinterpret_cast<ModuleHandle>(info.dli_fbase);
}

const void* FindOwnSymbol(ModuleHandle module, const char* name) {
    void* reference = ReferenceLoadedModule(module);
    if (!reference) return nullptr;
    // dlsym searches the module's dependencies too; only a symbol inside the module counts.
    const void* symbol = dlsym(reference, name);
    Dl_info info{};
    if (symbol && (dladdr(symbol, &info) == 0 || reinterpret_cast<ModuleHandle>(info.dli_fbase) != module))
        symbol = nullptr;
    dlclose(reference);
    if (!symbol) SetLastError(kErrorProcNotFound);
    return symbol;
}

}  // namespace Orvane::Platform
