// The modules of the process: their handles, a process-wide cached list, their file names,
// and the per-thread memory of the last system error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/modules.h"

namespace Orvane::Module {

using ModuleHandle = Platform::ModuleHandle;

// The modules of the process in the loader's order, the main program first.
std::vector<ModuleHandle> GetCurrentModuleHandles();

// A copy of the process-wide list: enumerated on first use and when refresh is asked for,
// otherwise the list of the last enumeration.
std::vector<ModuleHandle> GetLoadedModules(bool refresh);

// The full path of the module; empty for a module that is not loaded (any more). A handle
// with one of its two low bits set (a module mapped as data) raises the assertion
// "!IsResourceOnly(hModule)".
std::wstring GetModuleFilename(ModuleHandle hModule);

// CompactPath of GetModuleFilename of each module, in order.
std::vector<std::wstring> GetModuleNames(const std::vector<ModuleHandle>& modules);

// The platform's last error of this thread if it is not 0, else the last non-zero one that
// this function saw on this thread, so that a call that resets it loses nothing.
std::uint32_t GetThreadLastError();

bool IsResourceOnly(ModuleHandle hModule);

}  // namespace Orvane::Module
