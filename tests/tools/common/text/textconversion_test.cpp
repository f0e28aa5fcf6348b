#include "tools/common/text/textconversion.h"

#include <gtest/gtest.h>

namespace Orvane::Text {
namespace {

TEST(TextConversionTest, NarrowTextsWidenAsUtf8ElseLatin1) {
    EXPECT_EQ(Widen("Kamera \xC3\xA9"), L"Kamera \u00E9");
    EXPECT_EQ(Widen("\xE9t\xE9"), L"\u00E9t\u00E9");  // not UTF-8: each byte as Latin-1
    EXPECT_EQ(Widen("\xC0\xAF"), L"\u00C0\u00AF");    // an overlong form is no UTF-8 either
    EXPECT_EQ(Widen(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(NarrowUtf8(L"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(TextConversionTest, Utf16CodeUnits) {
    EXPECT_EQ(ToUtf16(L"a\u0160\U0001F600"), (std::u16string{u'a', 0x0160, 0xD83D, 0xDE00}));
    EXPECT_EQ(FromUtf16(std::u16string{u'a', 0xD83D, 0xDE00}), L"a\U0001F600");
    EXPECT_EQ(FromUtf16(std::u16string{0xDE00, u'b'}), L"\uFFFDb");  // an unpaired surrogate
}

}  // namespace
}  // namespace Orvane::Text
