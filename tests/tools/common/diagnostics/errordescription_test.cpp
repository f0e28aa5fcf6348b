#include "tools/common/diagnostics/errordescription.h"

#include <gtest/gtest.h>

#include "support/hresult.h"
#include "support/systemtexts.h"

namespace Orvane::Exception {
namespace {

using OrvTest::Hresult;
using OrvTest::SystemText;

TEST(ErrorDescriptionTest, SourcesInOrderWithTheFallbackLast) {
    struct Case {
        std::int32_t code;
        std::wstring text;
    } const cases[] = {
        // small Win32 number, no storage text on Linux
        {2, SystemText({0x80030002, 0x80070002}, L"No such file or directory")},
        {Hresult(0x80070005), SystemText({0x80070005}, L"Permission denied")},     // Win32 facility
        {Hresult(0x8007000D), SystemText({0x8007000D}, L"The data is invalid.")},  // a setting of the wrong type
        {3, SystemText({0x80030003, 0x80070003}, L"The system cannot find the path specified.")},
        {Hresult(0x800700EA), SystemText({0x800700EA}, L"More data is available.")},
        {Hresult(0x8007E005), L"Input/output error"},  // errno 5, carried
        {Hresult(0x80030005),
         SystemText({0x80030005}, L"Unable to retrieve any information about error code 0x80030005")},
        {81, SystemText({81}, L"Unable to retrieve any information about error code 0x51")},  // not a small number
        {Hresult(0xC0000005),
         SystemText({0xC0000005}, L"Access Violation. An instruction referenced memory at an invalid address.")},
        {Hresult(0x80131500),
         SystemText({0x80131500}, L"Unable to retrieve any information about error code 0x80131500")},
        {0, SystemText({0}, L"Unable to retrieve any information about error code 0x0")},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeErrorCode(c.code), c.text) << std::hex << c.code;
}

TEST(ErrorDescriptionTest, SystemTextsHaveNoLineEnds) {
    const std::wstring text = FormatSystemMessage(Hresult(0x80070002));
    // Calling back() on an empty string is undefined, so the test must stop here if no text came.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), L'\n');
    EXPECT_NE(text.back(), L'\r');
    // Facility 4 instead of the Win32 facility 7: there is no system text, and the result is empty
    // rather than a generic sentence.
    EXPECT_TRUE(FormatSystemMessage(Hresult(0x80040005)).empty());
}

}  // namespace
}  // namespace Orvane::Exception
