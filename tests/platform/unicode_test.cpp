// The platform's UTF-8 coding: which byte sequences decode to which scalar value, and what
// the encoders make of values that are none.
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Orvane::Unicode {
namespace {

// Runs tables of literal byte sequences and scalar values through the decoder and both encoders
// and compares the results exactly. The decoder takes a position and a value by reference: success
// moves the position past one sequence and sets the value, refusal must change neither. The second
// test relies on that by carrying one position through several calls. The encoders append to a
// string and are checked for UTF-8 and UTF-16 from the same row.
TEST(DecodeUtf8, TakesOnlyShortestFormsOfScalarValues) {
    struct Case {
        const char* what;
        // A view made from a plain literal ends at its first NUL, so the NUL row and the cut-off
        // rows give their length explicitly.
        std::string_view bytes;
        char32_t codePoint;  // 0: no valid sequence starts here
        // Zero marks a row that must be refused; codePoint cannot do so, as the NUL row decodes to
        // 0 with length 1.
        std::size_t length;  // the bytes the sequence takes
    } const cases[] = {
        {"ASCII", "A", U'A', 1},
        {"NUL", std::string_view("\0", 1), U'\0', 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"smallest of two bytes", "\xC2\x80", 0x80, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"smallest of three bytes", "\xE0\xA0\x80", 0x800, 3},
        {"last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        {"first after the surrogates", "\xEE\x80\x80", 0xE000, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"largest scalar value", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"only the first sequence", "\xC3\xA9\xC3\xA9", 0xE9, 2},
        // overlong forms
        {"overlong slash in two bytes", "\xC0\xAF", 0, 0},
        {"overlong in two bytes, C1", "\xC1\xBF", 0, 0},
        {"overlong in three bytes", "\xE0\x80\xAF", 0, 0},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", 0, 0},
        {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
        // encoded surrogates
        {"first high surrogate", "\xED\xA0\x80", 0, 0},
        {"last low surrogate", "\xED\xBF\xBF", 0, 0},
        {"a surrogate pair, encoded each", "\xED\xA0\xBD\xED\xB8\x80", 0, 0},
        // above U+10FFFF
        {"U+110000", "\xF4\x90\x80\x80", 0, 0},
        {"lead byte F5", "\xF5\x80\x80\x80", 0, 0},
        {"lead byte F8 (five bytes)", "\xF8\x88\x80\x80\x80", 0, 0},
        {"lead byte FF", "\xFF", 0, 0},
        // truncated sequences: the text ends early, though the bytes after it would complete them
        {"two bytes cut off", std::string_view("\xC3\xA9", 1), 0, 0},
        {"three bytes cut off after two", std::string_view("\xE2\x82\xAC", 2), 0, 0},
        {"four bytes cut off after three", std::string_view("\xF0\x9F\x98\x80", 3), 0, 0},
        // broken sequences
        {"bad continuation", "\xC3(", 0, 0},
        {"bad third byte", "\xE2\x82(", 0, 0},
        {"a continuation byte alone", "\x80", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t at = 0;
        // No row expects this value, so a decoder that writes to it before refusing is caught.
        char32_t codePoint = 0x2BAD;
        const bool decoded = DecodeUtf8(c.bytes, at, codePoint);
        EXPECT_EQ(decoded, c.length != 0);
        EXPECT_EQ(at, c.length) << "a refused sequence leaves the position where it was";
        if (decoded) {
            EXPECT_EQ(codePoint, c.codePoint);
        } else {
            EXPECT_EQ(codePoint, char32_t{0x2BAD}) << "a refused sequence leaves the value alone";
        }
    }
}

TEST(DecodeUtf8, DecodesFromThePositionGiven) {
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xED\xA0\x80";
    // Starts past the "a": the two-byte sequence moves the position from 1 to 3, the three-byte
    // one from 3 to 6, where the surrogate's bytes begin.
    std::size_t at = 1;
    char32_t codePoint = 0;
    ASSERT_TRUE(DecodeUtf8(text, at, codePoint));
    EXPECT_EQ(codePoint, char32_t{0xE9});
    ASSERT_TRUE(DecodeUtf8(text, at, codePoint));
    EXPECT_EQ(codePoint, char32_t{0x20AC});
    EXPECT_EQ(at, 6U);
    EXPECT_FALSE(DecodeUtf8(text, at, codePoint)) << "the encoded surrogate at the end";
    EXPECT_EQ(at, 6U);
}

// What cannot be a scalar value becomes U+FFFD; everything else goes out in its shortest form.
TEST(AppendUtf, EncodesScalarValuesAndReplacesTheRest) {
    // For 0x7FF the low six bits give BF and the upper five give DF, the last two-byte form. From
    // 0x10000 on, the UTF-16 literal holds two units, here D800 DC00.
    struct Case {
        char32_t codePoint;
        std::string utf8;
        std::u16string utf16;
    } const cases[] = {
        {U'A', "A", u"A"},
        {0x7FF, "\xDF\xBF", u"\u07FF"},
        {0xFFFF, "\xEF\xBF\xBF", u"\uFFFF"},
        {0x10000, "\xF0\x90\x80\x80", u"\U00010000"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {0xD800, "\xEF\xBF\xBD", u"\uFFFD"},
        {0xDFFF, "\xEF\xBF\xBD", u"\uFFFD"},
        {0x110000, "\xEF\xBF\xBD", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        // Both strings start empty for each row, because the encoders append and earlier output
        // would otherwise remain in front.
        std::string utf8;
        AppendUtf8(utf8, c.codePoint);
        // The cast makes a failure message show the value as a hexadecimal number.
        EXPECT_EQ(utf8, c.utf8) << std::hex << static_cast<unsigned>(c.codePoint);
        std::u16string utf16;
        AppendUtf16(utf16, c.codePoint);
        EXPECT_EQ(utf16, c.utf16) << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

}  // namespace
}  // namespace Orvane::Unicode
