// Linux form of the string-table resources: the table the build step compiled into the module,
// found through the symbol the module exports itself. The table's counts are taken as the sizes
// of its arrays, so a table that lies about where its blocks are never makes us read outside it.
#include "platform/stringresources.h"

#include "platform/locale.h"
#include "platform/posix/stringtableimage.h"

namespace Orvane::Platform {
namespace {

const StringTableImage* FindStringTable(ModuleHandle module) {
    const auto* table = static_cast<const StringTableImage*>(FindOwnSymbol(module, kStringTableSymbol));
    if (!table || table->magic != kStringTableMagic) return nullptr;
    if ((table->blockCount != 0 && !table->blocks) || (table->unitCount != 0 && !table->units)) return nullptr;
    return table;
}

const StringTableBlockEntry* FindBlock(const StringTableImage& table, std::uint32_t blockNumber,
                                       std::optional<std::uint16_t> language) {
    for (std::uint32_t i = 0; i < table.blockCount; ++i) {
        const StringTableBlockEntry& block = table.blocks[i];
        if (block.blockNumber == blockNumber && (!language || block.language == *language)) return &block;
    }
    return nullptr;
}

const StringTableBlockEntry* FindNeutralBlock(const StringTableImage& table, std::uint32_t blockNumber) {
    for (const std::uint16_t language :
         {kNeutralLanguage, GetThreadUILanguage(), GetUserUILanguage(), kLanguageEnglishUs}) {
        if (const StringTableBlockEntry* block = FindBlock(table, blockNumber, language)) return block;
    }
    return FindBlock(table, blockNumber, std::nullopt);
}

}  // namespace

std::optional<std::u16string_view> FindStringBlock(ModuleHandle module, std::uint32_t blockNumber,
                                                   std::uint16_t language) {
    const StringTableImage* table = FindStringTable(module);
    if (!table) return std::nullopt;
    const StringTableBlockEntry* block =
        language == kNeutralLanguage ? FindNeutralBlock(*table, blockNumber) : FindBlock(*table, blockNumber, language);
    if (!block) return std::nullopt;
    if (block->offset >= table->unitCount) return std::u16string_view();
    return std::u16string_view(table->units + block->offset, table->unitCount - block->offset);
}

bool HasStringTable(ModuleHandle module) { return FindStringTable(module) != nullptr; }

}  // namespace Orvane::Platform
