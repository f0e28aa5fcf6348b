// Platform layer: the modules of the process (the main program and its shared libraries),
// their file names, library loading and the symbols a module exports itself.
//
// A module handle is the address of the module's first mapping, like a Windows module handle
// is its base address: a stable non-null number with the two low bits clear. A handle is only
// ever compared with the loader's list, never dereferenced, so a stale one (its module was
// unloaded) is simply reported as not loaded (kErrorModNotFound).
//
// Failures return kNoModule, false or null and set the thread's last error (lasterror.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Platform {

using ModuleHandle = std::uintptr_t;
inline constexpr ModuleHandle kNoModule = 0;

// The only load flags this platform knows: a normal load with the standard search order.
inline constexpr std::uint32_t kLoadDefault = 0;

// The file extension of a library on this platform.
#if defined(_WIN32)
inline constexpr const wchar_t* kLibraryExtension = L".dll";
#else
inline constexpr const wchar_t* kLibraryExtension = L".so";
#endif

// The loaded modules in the loader's order, the main program first.
std::vector<ModuleHandle> EnumerateModules();

// The absolute path (UTF-8) of a loaded module.
bool GetModulePath(ModuleHandle module, std::string& path);

// Loads a library by path, or by bare name (no "/") with the loader's search order; a library
// that is loaded already only gains a reference. Flags other than kLoadDefault are refused
// with kErrorInvalidParameter.
ModuleHandle LoadModule(const std::string& path, std::uint32_t flags);

// Gives back one reference taken by LoadModule.
bool UnloadModule(ModuleHandle module);

// The module whose mappings hold the address; kNoModule for an address outside every module.
ModuleHandle ModuleFromAddress(const void* address);

// The address of a symbol that the module itself exports (a symbol of the same name in one
// of its dependencies does not count), or null.
const void* FindOwnSymbol(ModuleHandle module, const char* name);

}  // namespace Orvane::Platform
