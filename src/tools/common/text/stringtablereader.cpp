// The block lookup in a module's string table. The table's counts are taken as the sizes of
// its arrays; every offset and length inside them is checked against those counts, so a
// table that lies about where its entries are never makes us read outside it.
#include "tools/common/text/stringtablereader.h"

#include <string_view>

#include "platform/locale.h"
#include "tools/common/text/stringtableimage.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Text {
namespace {

// Fixed by the table format: id 37 is in block 37 / 16 + 1 = 3, at index 37 % 16 = 5.
constexpr std::uint32_t kStringsPerBlock = 16;

const StringTableImage* FindStringTable(Platform::ModuleHandle module) {
    const auto* table = static_cast<const StringTableImage*>(Platform::FindOwnSymbol(module, kStringTableSymbol));
    if (!table || table->magic != kStringTableMagic) return nullptr;
    // A count without its array is refused here, so later code may index both arrays up to their
    // counts. A table with both counts 0 passes and simply has no entries.
    if ((table->blockCount != 0 && !table->blocks) || (table->unitCount != 0 && !table->units)) return nullptr;
    return table;
}

// A linear scan, so blocks may stand in any order and the first match wins. Without a language,
// the number alone decides.
const StringTableBlockEntry* FindBlock(const StringTableImage& table, std::uint32_t blockNumber,
                                       std::optional<std::uint16_t> language) {
    for (std::uint32_t i = 0; i < table.blockCount; ++i) {
        const StringTableBlockEntry& block = table.blocks[i];
        if (block.blockNumber == blockNumber && (!language || block.language == *language)) return &block;
    }
    return nullptr;
}

// Falls back block by block, not string by string: once a block is chosen, an id that is empty in
// it is not looked for in the next language.
const StringTableBlockEntry* FindNeutralBlock(const StringTableImage& table, std::uint32_t blockNumber) {
    for (const std::uint16_t language : {kNeutralLanguage, Platform::GetThreadUILanguage(),
                                         Platform::GetUserUILanguage(), Platform::kLanguageEnglishUs}) {
        if (const StringTableBlockEntry* block = FindBlock(table, blockNumber, language)) return block;
    }
    return FindBlock(table, blockNumber, std::nullopt);
}

std::optional<std::wstring> ReadEntry(const StringTableImage& table, const StringTableBlockEntry& block,
                                      std::uint32_t index) {
    const std::size_t unitCount = table.unitCount;
    std::size_t position = block.offset;
    // Strings have no index, so the earlier ones are stepped over by their lengths. With units 2,
    // 'H', 'i', 0, 3... from offset 0, index 2 moves from 0 to 3 to 4, where length 3 is read.
    for (std::uint32_t skipped = 0; skipped < index; ++skipped) {
        if (position >= unitCount) return std::nullopt;
        position += 1 + static_cast<std::size_t>(table.units[position]);
    }
    if (position >= unitCount) return std::nullopt;
    const std::size_t length = table.units[position];
    // Length 0 marks an id without text and counts as not found. Since position is below
    // unitCount, the subtraction cannot wrap.
    if (length == 0 || length > unitCount - position - 1) return std::nullopt;
    return FromUtf16(std::u16string_view(table.units + position + 1, length));
}

}  // namespace

std::optional<std::wstring> LoadStringFromModule(Platform::ModuleHandle module, std::uint32_t id,
                                                 std::uint16_t language) {
    const StringTableImage* table = FindStringTable(module);
    if (!table) return std::nullopt;
    const std::uint32_t blockNumber = id / kStringsPerBlock + 1;
    const StringTableBlockEntry* block =
        language == kNeutralLanguage ? FindNeutralBlock(*table, blockNumber) : FindBlock(*table, blockNumber, language);
    // A language other than neutral gets no fallback here; LoadStringFromLoadedModules makes the
    // neutral lookup itself, for the own module only.
    if (!block) return std::nullopt;
    return ReadEntry(*table, *block, id % kStringsPerBlock);
}

bool HasStringTable(Platform::ModuleHandle module) { return FindStringTable(module) != nullptr; }

}  // namespace Orvane::Text
