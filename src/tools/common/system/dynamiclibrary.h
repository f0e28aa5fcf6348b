// Loading a library with the system loader, failures raised as the module exception.
#pragma once

#include <cstdint>
#include <string>

#include "platform/modules.h"

namespace Orvane::DynamicLibrary {

// The load-failure message; it comes from the application's other modules, not from this
// library's own table.
inline constexpr std::uint32_t kLoadFailedStringId = 25000;

// Loads the library at path, or by bare name with the system's search order (load flags 0;
// the platform knows no others). A failure raises the module exception of string id 25000
// with the path as argument; its code never carries the system's error.
Platform::ModuleHandle Open(const std::wstring& path, std::uint32_t loadFlags = Platform::kLoadDefault);

}  // namespace Orvane::DynamicLibrary
