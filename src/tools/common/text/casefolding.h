// Comparison of UTF-8 texts without regard to letter case, by Unicode's simple case mappings
// (one character to one character), the same whatever the locale.
#pragma once

#include <string_view>

namespace Orvane::Text {

// The character's simple lowercase mapping, folded on as Unicode's simple case folding folds
// (final sigma to sigma, long s to s); a character without a mapping is itself.
char32_t FoldCase(char32_t character) noexcept;

// Whole-text equality ignoring letter case: character by character through FoldCase, so the
// two texts may differ in length ("K" and the Kelvin sign). Where either text holds a byte
// that starts no valid UTF-8 sequence, the bytes there are compared one by one, ASCII letters
// without regard to case.
bool EqualsIgnoringCase(std::string_view left, std::string_view right) noexcept;

}  // namespace Orvane::Text
