// Linux: the in-memory form of a module's string table, as the string-table build step emits it.
// A table is a list of blocks; block b of language l holds the ids (b-1)*16 to (b-1)*16+15
// as 16 counted strings (a length unit followed by that many UTF-16 units).
#pragma once

#include <cstdint>

namespace Orvane::Platform {

inline constexpr std::uint32_t kStringTableMagic = 0x5356524FU;  // "ORVS"
inline constexpr const char* kStringTableSymbol = "orv_string_table_v1";

struct StringTableBlockEntry {
    std::uint32_t blockNumber;  // id / 16 + 1
    std::uint32_t language;     // 16-bit language id, 0 for neutral
    std::uint32_t offset;       // first unit of the block in StringTableImage::units
};

struct StringTableImage {
    std::uint32_t magic;
    std::uint32_t blockCount;
    const StringTableBlockEntry* blocks;
    std::uint32_t unitCount;
    const char16_t* units;
};

}  // namespace Orvane::Platform
