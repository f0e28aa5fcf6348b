// Reading the string table that a module carries (platform/stringresources.h), in one language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/modules.h"
#include "platform/stringresources.h"

namespace Orvane::Text {

inline constexpr std::uint16_t kNeutralLanguage = Platform::kNeutralLanguage;

// The entry `id` of the module's table in exactly that language. Language 0 is the neutral
// lookup, which takes the block of language 0 if the module has one, else the block in the
// thread's UI language, in the user's UI language, in 0x0409, else in any language; as with
// the system's resources, an empty entry in the chosen block is not looked for elsewhere.
// Empty when the module has no table or no such block, or the entry is empty.
std::optional<std::wstring> LoadStringFromModule(Platform::ModuleHandle module, std::uint32_t id,
                                                 std::uint16_t language);

// A module that is not loaded (any more) has none.
bool HasStringTable(Platform::ModuleHandle module);

}  // namespace Orvane::Text
