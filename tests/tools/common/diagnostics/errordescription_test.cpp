#include "tools/common/diagnostics/errordescription.h"

#include <gtest/gtest.h>

namespace Orvane::Exception {
namespace {

constexpr std::int32_t Code(std::uint32_t value) { return static_cast<std::int32_t>(value); }

TEST(ErrorDescriptionTest, SourcesInOrderWithTheFallbackLast) {
    struct Case {
        std::int32_t code;
        const wchar_t* text;
    } const cases[] = {
        {2, L"No such file or directory"},              // small Win32 number, no storage text here
        {Code(0x80070005), L"Permission denied"},       // Win32 facility
        {Code(0x8007000D), L"The data is invalid."},    // a setting of the wrong type
        {3, L"The system cannot find the path specified."},
        {Code(0x800700EA), L"More data is available."},
        {Code(0x8007E005), L"Input/output error"},      // errno 5, carried
        {Code(0x80030005), L"Unable to retrieve any information about error code 0x80030005"},
        {81, L"Unable to retrieve any information about error code 0x51"},  // not a small number
        {Code(0xC0000005), L"Access Violation. An instruction referenced memory at an invalid address."},
        {Code(0x80131500), L"Unable to retrieve any information about error code 0x80131500"},
        {0, L"Unable to retrieve any information about error code 0x0"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeErrorCode(c.code), c.text) << std::hex << c.code;
}

TEST(ErrorDescriptionTest, SystemTextsHaveNoLineEnds) {
    const std::wstring text = FormatSystemMessage(Code(0x80070002));
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), L'\n');
    EXPECT_NE(text.back(), L'\r');
    EXPECT_TRUE(FormatSystemMessage(Code(0x80040005)).empty());
}

}  // namespace
}  // namespace Orvane::Exception
