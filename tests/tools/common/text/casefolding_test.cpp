#include "tools/common/text/casefolding.h"

#include <gtest/gtest.h>

namespace Orvane::Text {
namespace {

TEST(CaseFoldingTest, FoldsEachCharacterByItsSimpleMapping) {
    struct Case {
        char32_t character;
        char32_t folded;
    } const cases[] = {
        // clang-format off
        {U'A', U'a'},
        {U'z', U'z'},
        {U'@', U'@'},
        {U'\u00C4', U'\u00E4'},       // Ä
        {U'\u00DF', U'\u00DF'},       // ß has no simple capital
        {U'\u1E9E', U'\u00DF'},       // capital sharp s
        {U'\u0100', U'\u0101'},       // capitals and small letters alternate
        {U'\u0101', U'\u0101'},
        {U'\u0130', U'i'},            // capital I with dot above
        {U'\u0178', U'\u00FF'},       // Ÿ, far from its small letter
        {U'\u03A3', U'\u03C3'},       // Σ
        {U'\u03C2', U'\u03C3'},       // final ς
        {U'\u0386', U'\u03AC'},       // Ά
        {U'\u0401', U'\u0451'},       // Ё
        {U'\u042F', U'\u044F'},       // Я
        {U'\u0460', U'\u0461'},       // Ѡ
        {U'\u017F', U's'},            // long s
        {U'\u212A', U'k'},            // Kelvin sign
        {U'\uFF21', U'\uFF41'},       // fullwidth A
        {U'\U00010400', U'\U00010428'},  // Deseret
        {U'\u4E2D', U'\u4E2D'},       // no case
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoldCase(c.character), c.folded) << std::hex << static_cast<unsigned>(c.character);
    }
}

TEST(CaseFoldingTest, FoldingTwiceChangesNothing) {
    for (char32_t character = 0; character <= 0x10FFFF; ++character) {
        const char32_t folded = FoldCase(character);
        ASSERT_EQ(FoldCase(folded), folded) << std::hex << static_cast<unsigned>(character);
    }
}

TEST(CaseFoldingTest, EqualsIgnoringCaseComparesWholeTextsCharacterByCharacter) {
    struct Case {
        const char* left;
        const char* right;
        bool equal;
    } const cases[] = {
        {"Kamera \u00C4", "kamera \u00E4", true},
        {"\u039A\u0391\u039C\u0395\u03A1\u0391", "\u03BA\u03B1\u03BC\u03B5\u03C1\u03B1", true},  // ΚΑΜΕΡΑ
        {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2", true},                          // ΟΔΟΣ, final ς
        {"\u041A\u0410\u041C\u0415\u0420\u0410 \u0401", "\u043A\u0430\u043C\u0435\u0440\u0430 \u0451", true},
        {"\u212Aelvin", "kELVIN", true},  // three bytes against one
        {"", "", true},
        {"Kamera \u00C4", "Kamera A", false},
        {"Kamera", "Kamera \u00C4", false},  // whole texts, not prefixes
        {"Kamera \u00C4", "Kamera", false},
        {"stra\u00DFe", "STRASSE", false},  // simple mappings only: one character stays one
        {"Line Camera 2", "line camera 2", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsIgnoringCase(c.left, c.right), c.equal) << c.left << " / " << c.right;
        EXPECT_EQ(EqualsIgnoringCase(c.right, c.left), c.equal) << c.right << " / " << c.left;
    }
}

// Bytes that are no UTF-8 are compared as bytes, ASCII letters still without regard to case.
TEST(CaseFoldingTest, InvalidUtf8FallsBackToBytes) {
    struct Case {
        const char* left;
        const char* right;
        bool equal;
    } const cases[] = {
        // clang-format off
        {"CAM\xFF", "cam\xFF", true},
        {"Kamera \xC4", "kamera \xC4", true},    // a Latin-1 capital, the same byte
        {"Kamera \xC4", "Kamera \xE4", false},   // Latin-1 letters are not folded
        {"Kamera \xC4", "Kamera \u00C4", false}, // nor taken for their UTF-8 form
        {"\xC0\xC1", "\xC0\xC1", true},          // an overlong form
        {"\xE2\x84", "\xE2\x84", true},          // a sequence cut short
        {"\u00C4\xFF", "\u00E4\xFF", true},      // valid characters around still fold
        {"A\xFF", "a\xFE", false},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsIgnoringCase(c.left, c.right), c.equal) << c.left << " / " << c.right;
        EXPECT_EQ(EqualsIgnoringCase(c.right, c.left), c.equal) << c.right << " / " << c.left;
    }
}

}  // namespace
}  // namespace Orvane::Text
