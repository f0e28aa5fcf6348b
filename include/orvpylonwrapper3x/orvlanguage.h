// The language of the library's messages, as stored for the user: the value "LCID" in
// HKEY_CURRENT_USER\SOFTWARE\Orvane\Locale of the settings store. Without it the user's
// locale decides (German for "de...", English otherwise).
#pragma once

#include <cstdint>

#include "orvexport.h"

namespace Orvane {

// The stored locale id (1031 German, 1033 English), 0 when none is stored.
ORV_API std::uint32_t GetStoredLanguage();

// Stores the locale id; 0 removes the setting. A process keeps the language it found when it
// first needed a message, so the change applies to processes started afterwards.
ORV_API void StoreLanguage(std::uint32_t lcid);

}  // namespace Orvane
