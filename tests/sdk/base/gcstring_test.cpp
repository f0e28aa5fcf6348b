#include <GenICam/GCString.h>

#include <gtest/gtest.h>

#include <string>

namespace GenICam {
namespace {

std::u16string Wide(const char* text) {
    const gcstring::gcwchar wide = gcstring(text).w_str();
    return std::u16string(wide.c_str(), wide.length());
}

TEST(GcString, WideningDecodesUtf8AndTakesEveryOtherByteAsLatin1) {
    const struct {
        const char* narrow;
        std::u16string wide;
    } cases[] = {
        // clang-format off
        {"", u""},
        {"Line Camera 2", u"Line Camera 2"},
        {"caf\xC3\xA9", u"caf\u00E9"},                                      // two-byte sequence
        {"\xE2\x82\xAC", u"\u20AC"},                                         // three bytes
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},                              // four bytes: a surrogate pair
        {"caf\xE9", u"caf\u00E9"},                                           // Latin-1 byte
        {"\xC3", u"\u00C3"},                                                 // truncated at the end
        {"\xC3(", u"\u00C3("},                                               // bad continuation
        {"\xC0\xAF", u"\u00C0\u00AF"},                                       // overlong
        {"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},                             // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},                   // above U+10FFFF
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_EQ(Wide(c.narrow), c.wide) << c.narrow;
}

}  // namespace
}  // namespace GenICam
