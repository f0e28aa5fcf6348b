// The module list and module file names over the platform's module services.
#include "tools/common/system/module.h"

#include <mutex>

#include "platform/lasterror.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/system/paths.h"
#include "tools/common/text/orvtext.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Module {
namespace {

// Answers questions about the process's modules from the platform's services, adding a cached
// handle list and a memory of errors. The list is shared by all threads under its own lock, while
// the remembered error belongs to each thread. GetModuleNames builds on GetModuleFilename, which
// reads the error through GetThreadLastError when the path lookup fails.
constexpr ModuleHandle kResourceOnlyBits = 0x3;
constexpr std::int32_t kModNotFoundCode = static_cast<std::int32_t>(0x8007007EU);

thread_local std::uint32_t t_lastError = 0;

// Created on first use and never freed before unload.
struct LoadedModuleList {
    std::mutex lock;
    std::vector<ModuleHandle> modules;
};

LoadedModuleList& TheLoadedModules() {
    static LoadedModuleList list;
    return list;
}

}  // namespace

std::vector<ModuleHandle> GetCurrentModuleHandles() { return Platform::EnumerateModules(); }

std::vector<ModuleHandle> GetLoadedModules(bool refresh) {
    LoadedModuleList& list = TheLoadedModules();
    {
        const std::lock_guard<std::mutex> guard(list.lock);
        // An empty list counts as not yet enumerated.
        if (!refresh && !list.modules.empty()) return list.modules;
    }
    // Enumerated outside the lock: two refreshing threads both enumerate, the later list stays.
    std::vector<ModuleHandle> modules = GetCurrentModuleHandles();
    const std::lock_guard<std::mutex> guard(list.lock);
    list.modules = std::move(modules);
    // The copy is made before the guard releases the lock, so another thread's refresh cannot
    // change the list meanwhile.
    return list.modules;
}

std::wstring GetModuleFilename(ModuleHandle hModule) {
    if (IsResourceOnly(hModule))
        Diagnostics::ThrowAssertion(Diagnostics::kConditionFalseTemplate,
                                    ORV_LOCATION("Orvane::Module::GetModuleFilename"), L"!IsResourceOnly(hModule)");
    std::string path;
    if (Platform::GetModulePath(hModule, path)) return Text::Widen(path);
    COrvException error(ErrorCode{static_cast<std::int32_t>(GetThreadLastError())});
    error.SetSource(ORV_LOCATION("Orvane::Module::GetModuleFilename"));
    error.SetArguments(Text::FormatString(L"%08X", static_cast<std::uint32_t>(hModule)));
    // A module that is gone is an expected outcome: error 126 (0x7E) becomes 0x8007007E, equals
    // kModNotFoundCode and yields an empty name. Other non-zero codes are raised.
    if (error.GetCode() != 0 && error.GetCode() != kModNotFoundCode) error.Throw();
    return {};
}

std::vector<std::wstring> GetModuleNames(const std::vector<ModuleHandle>& modules) {
    std::vector<std::wstring> names;
    names.reserve(modules.size());
    // An unloaded module leaves an empty entry, so names and handles keep matching by index. An
    // exception for one handle ends the whole call.
    for (const ModuleHandle module : modules) names.push_back(Path::CompactPath(GetModuleFilename(module)));
    return names;
}

std::uint32_t GetThreadLastError() {
    const std::uint32_t lastError = Platform::GetLastError();
    // Zero does not overwrite the memory: after error 5 was seen here, a reset to 0 still returns
    // 5.
    if (lastError != 0) t_lastError = lastError;
    return t_lastError;
}

// Either of the two low bits is enough.
bool IsResourceOnly(ModuleHandle hModule) { return (hModule & kResourceOnlyBits) != 0; }

}  // namespace Orvane::Module
