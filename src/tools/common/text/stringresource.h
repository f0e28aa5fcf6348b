// String-table entries in the configured user-interface language, searched in the
// library's own module and then in the other modules of the process, and cached.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Text {

enum class LoadStringMode : int {
    OwnModule = 0,   // the library's own module only
    MfcModules = 1,  // and the loaded modules whose file name begins with "mfc"
    AllModules = 2,  // and every loaded module
};

// Never empty: an id that no searched module has raises the assertion-class exception
// "Resource string %1 not found for locale '%2'..." naming the searched modules.
std::wstring LoadStringResource(std::uint32_t id, LoadStringMode mode);

}  // namespace Orvane::Text
