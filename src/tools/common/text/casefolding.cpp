// Case-insensitive comparison of UTF-8 texts through a table of Unicode's simple case mappings.
#include "tools/common/text/casefolding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/unicode.h"

namespace Orvane::Text {
namespace {

// Compares UTF-8 texts by decoding a character from each side and mapping both through a table of
// runs. A run covers the characters from first to last that lie a multiple of stride apart, and
// distance is added to reach the folded form. FoldCase finds the run by binary search, so the
// table must stay sorted by first, without overlaps.
struct FoldingRun {
    char32_t first;
    char32_t last;
    std::int32_t distance;
    char32_t stride;  // 1: every character of the run, 2: every second one
};

constexpr FoldingRun kFoldingRuns[] = {
#include "tools/common/text/casefoldingtable.inc"
};

char FoldAsciiCase(char byte) noexcept {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace

char32_t FoldCase(char32_t character) noexcept {
    // The last run that starts at or before the character.
    const FoldingRun* run = std::upper_bound(std::begin(kFoldingRuns), std::end(kFoldingRuns), character,
                                             [](char32_t value, const FoldingRun& r) { return value < r.first; });
    // The character lies below the first run; stepping back from here would leave the table.
    if (run == std::begin(kFoldingRuns)) return character;
    --run;
    // With stride 2 and a run from 0x100, 0x101 has offset 1 and stays unchanged.
    if (character > run->last || (character - run->first) % run->stride != 0) return character;
    // Signed arithmetic, since the distance may be negative.
    return static_cast<char32_t>(static_cast<std::int64_t>(character) + run->distance);
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right) noexcept {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        char32_t leftCharacter = 0;
        char32_t rightCharacter = 0;
        // Decoding advances copies, so if either side fails, both positions still stand at the
        // bytes to compare.
        std::size_t nextI = i;
        std::size_t nextJ = j;
        if (Unicode::DecodeUtf8(left, nextI, leftCharacter) && Unicode::DecodeUtf8(right, nextJ, rightCharacter)) {
            if (FoldCase(leftCharacter) != FoldCase(rightCharacter)) return false;
            i = nextI;
            j = nextJ;
        } else {
            if (FoldAsciiCase(left[i]) != FoldAsciiCase(right[j])) return false;
            ++i;
            ++j;
        }
    }
    // Leftover characters on one side mean inequality: "ab" does not equal "abc".
    return i == left.size() && j == right.size();
}

}  // namespace Orvane::Text
