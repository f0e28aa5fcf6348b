// A test module whose string table points outside itself: a block beyond the units, an
// entry length that runs past the end, and skipped entries that jump past it.
#include "platform/posix/stringtableimage.h"

namespace {

using Orvane::Platform::StringTableBlockEntry;

constexpr char16_t kUnits[] = {
    // block of ids 0x100..0x10F: entry 0x100 "ok", entry 0x101 claims 500 units
    2,
    u'o',
    u'k',
    500,
    u'x',
    // block of ids 0x110..0x11F: entry 0x110 skips 60000 units
    60000,
    u'y',
};
constexpr StringTableBlockEntry kBlocks[] = {
    {0x100 / 16 + 1, 0x409, 0},
    {0x110 / 16 + 1, 0x409, 5},
    {0x120 / 16 + 1, 0x409, 4000},
};

}  // namespace

extern "C" __attribute__((visibility("default"), used)) const Orvane::Platform::StringTableImage orv_string_table_v1 = {
    Orvane::Platform::kStringTableMagic, 3, kBlocks, sizeof kUnits / sizeof kUnits[0], kUnits};
