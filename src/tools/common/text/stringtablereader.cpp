// Reading an entry of a string-table block: the 16 counted strings of a block are walked with
// every length checked against the end of what the module holds, so a table that lies about
// where its entries are never makes us read outside it.
#include "tools/common/text/stringtablereader.h"

#include "platform/stringresources.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Text {
namespace {

// Fixed by the table format: id 37 is in block 37 / 16 + 1 = 3, at index 37 % 16 = 5.
constexpr std::uint32_t kStringsPerBlock = 16;

std::optional<std::wstring> ReadEntry(std::u16string_view units, std::uint32_t index) {
    const std::size_t unitCount = units.size();
    std::size_t position = 0;
    for (std::uint32_t skipped = 0; skipped < index; ++skipped) {
        if (position >= unitCount) return std::nullopt;
        position += 1 + static_cast<std::size_t>(units[position]);
    }
    if (position >= unitCount) return std::nullopt;
    const std::size_t length = units[position];
    if (length == 0 || length > unitCount - position - 1) return std::nullopt;
    return FromUtf16(units.substr(position + 1, length));
}

}  // namespace

std::optional<std::wstring> LoadStringFromModule(Platform::ModuleHandle module, std::uint32_t id,
                                                 std::uint16_t language) {
    const std::optional<std::u16string_view> block =
        Platform::FindStringBlock(module, id / kStringsPerBlock + 1, language);
    if (!block) return std::nullopt;
    return ReadEntry(*block, id % kStringsPerBlock);
}

bool HasStringTable(Platform::ModuleHandle module) { return Platform::HasStringTable(module); }

}  // namespace Orvane::Text
