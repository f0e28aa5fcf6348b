// Platform layer: the string-table resources of a module, in blocks as the system keeps them.
// Block b of language l holds the ids (b-1)*16 to (b-1)*16+15 as 16 counted strings (a length
// unit followed by that many UTF-16 units).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/modules.h"

namespace Orvane::Platform {

inline constexpr std::uint16_t kNeutralLanguage = 0;

// The units of the module's block in exactly that language, up to the end of what the module
// holds (a reader checks every length against that end). Language 0 is the neutral lookup,
// which takes the block of language 0 if the module has one, else the block in the thread's UI
// language, in the user's UI language, in 0x0409, else in any language. nullopt when the module
// has no table or no such block.
std::optional<std::u16string_view> FindStringBlock(ModuleHandle module, std::uint32_t blockNumber,
                                                   std::uint16_t language);

// A module that is not loaded (any more) has none.
bool HasStringTable(ModuleHandle module);

}  // namespace Orvane::Platform
