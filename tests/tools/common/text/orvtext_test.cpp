/*
 * Checks how the text formatter turns a template and a typed argument list into a wide string, in
 * the style of printf and in the numbered-insert style of FormatMessage. The tests walk tables of
 * cases through TryFormat, which reports by its return value and an output string, and
 * FormatStringV, which hands back the text or throws. A good template gives its text, a malformed
 * or over-long one gives an empty text that still counts as success, and arguments that do not fit
 * give false or a COrvException.
 */
#include "tools/common/text/orvtext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <limits>
#include <string>

#include "orvpylonwrapper3xstringids.h"
#include "platform/printfformat.h"

namespace Orvane::Text {
namespace {

// The C++ type of an argument counts as much as its value: %s takes L"5" and refuses 5. The result
// is a string object, so it is compared with expected by content.
struct FormatCase {
    const wchar_t* formatTemplate;
    FormatArgumentList arguments;
    const wchar_t* expected;
};

const int kAnchor = 0;
// Typed as a pointer to void so that the list holds a pointer argument, which %p accepts and %s
// refuses. The object just lends its address.
const void* const kPointer = &kAnchor;

TEST(OrvTextTest, PrintfStyleFormatsTheLibrarysTemplates) {
    // A width is a minimum and cuts nothing: %08X pads 0x1234 to eight digits but writes
    // 0x7F0000001000 with its twelve. %X shows -2146233088 as its 32-bit pattern, 4294967296 -
    // 2146233088 = 2148734208, which is 0x80131500.
    const FormatCase cases[] = {
        {L"%d.%d.%d.%d", {3, 2, 1, 4}, L"3.2.1.4"},
        {L"Function: '%s()'   \nFile: '%s'   \nLine: %d",
         {L"InstantCamera1394::GetSensorWidth", L"com\\orvpylonwrapperbase\\instantcamera1394", 96},
         L"Function: 'InstantCamera1394::GetSensorWidth()'   \nFile: 'com\\orvpylonwrapperbase\\instantcamera1394'   "
         L"\nLine: 96"},
        {L"\nArg%d: '%s'", {2, L"value"}, L"\nArg2: 'value'"},
        // A null text is printed as the platform's printf prints it.
        {L"\nArg1: '%s'", {static_cast<const wchar_t*>(nullptr)}, L"\nArg1: '(null)'"},
        {L"[%8s|%.3s]",
         {static_cast<const wchar_t*>(nullptr), static_cast<const wchar_t*>(nullptr)},
         L"[  (null)|(nu]"},
        // clang-format off
        {L"%%%d", {7}, L"%7"},
        {L"%08X", {0x1234U}, L"00001234"},
        {L"%08X", {std::uint64_t{0x7F0000001000}}, L"7F0000001000"},
        {L"Unable to retrieve any information about error code 0x%X", {0x80131500U},
         // clang-format on
         L"Unable to retrieve any information about error code 0x80131500"},
        {L"Unable to retrieve any information about error code 0x%X",
         {std::int32_t{-2146233088}},
         L"Unable to retrieve any information about error code 0x80131500"},
        {L"Größe: %s", {L"Gitter"}, L"Größe: Gitter"},
        {L"%d", {1, L"extra arguments are allowed"}, L"1"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatStringV(FormatStyle::Printf, c.formatTemplate, c.arguments), c.expected) << c.formatTemplate;
    }
}

// Integers are read in the width the platform's printf reads them in, whatever the argument's
// own type, unless the value needs more.
TEST(OrvTextTest, PrintfStyleIntegerWidths) {
    // The short prefixes keep the low bits: %hu makes 65537 - 65536 = 1, and %hhd makes 257 - 256
    // = 1. Under a 64-bit prefix -1 is sign-extended to sixteen F digits, under plain %X it has
    // eight even when passed as 64 bits. 5000000000 does not fit 32 bits, so %d prints it whole.
    const FormatCase cases[] = {
        {L"%d", {0x80131500U}, L"-2146233088"},
        {L"%u", {-1}, L"4294967295"},
        {L"%X", {std::int64_t{-1}}, L"FFFFFFFF"},
        {L"%lX", {-1}, L"FFFFFFFF"},
        {L"%I64X", {-1}, L"FFFFFFFFFFFFFFFF"},
        {L"%llX", {-1}, L"FFFFFFFFFFFFFFFF"},
        {L"%I64d", {std::numeric_limits<std::int64_t>::min()}, L"-9223372036854775808"},
        {L"%I32d", {7}, L"7"},
        {L"%Iu", {std::numeric_limits<std::uint64_t>::max()}, L"18446744073709551615"},
        {L"%d", {std::int64_t{5000000000}}, L"5000000000"},
        {L"%hu", {65537}, L"1"},
        {L"%hhd", {257}, L"1"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatStringV(FormatStyle::Printf, c.formatTemplate, c.arguments), c.expected) << c.formatTemplate;
    }
}

TEST(OrvTextTest, PrintfStyleConversionsFlagsAndCounts) {
    // A star takes its number from the list ahead of the value. A negative width means left
    // alignment, so {-5, 42} gives 42 and three spaces; a negative precision counts as none, so
    // {-1, 1.5} gives six decimals. The sign is part of the width, which makes -42 under %05d
    // "-0042".
    const FormatCase cases[] = {
        {L"%s|%S|%ls|%ws", {L"a", L"b", L"c", L"d"}, L"a|b|c|d"},
        {L"%c%C", {L'ä', 0x20AC}, L"ä€"},
        {L"%5.2f|%e|%g|%G", {3.14159, 12345.678, 0.0001, 1e-10}, L" 3.14|1.234568e+04|0.0001|1E-10"},
        {L"%-6s|%6s|%.2s", {L"ab", L"cd", L"efgh"}, L"ab    |    cd|ef"},
        {L"%+d|% d|%05d|%-5d|%.3d", {5, 5, -42, 7, 5}, L"+5| 5|-0042|7    |005"},
        {L"%#x|%#o|%o|%x", {255, 8, 8, 0}, L"0xff|010|10|0"},
        {L"%+u|% x|%+s|%+.1f", {5, 255, L"s", 1.0}, L"5|ff|s|+1.0"},
        {L"%*d|%*d|%-*d|", {5, 42, -5, 42, 3, 1}, L"   42|42   |1  |"},
        {L"%.*s|%.*f|%*.*f", {3, L"abcdef", -1, 1.5, 6, 1, 2.36}, L"abc|1.500000|   2.4"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatStringV(FormatStyle::Printf, c.formatTemplate, c.arguments), c.expected) << c.formatTemplate;
    }
    // The digits of an address can change from run to run, so just the prefix is compared.
    EXPECT_EQ(FormatString(L"%p", kPointer).substr(0, 2), L"0x");
}

TEST(OrvTextTest, FormatMessageStyleInsertsAndEscapes) {
    // Inserted text is not scanned again: the argument L"%3" comes out as it is. A star takes the
    // argument of the insert's own number and moves the value on to the next, so %1!*s! with {7,
    // L"x"} uses argument 1 as the width and argument 2 as the text. %0 ends the output at once,
    // which is why the lone % behind it is not reported as malformed.
    const FormatCase cases[] = {
        // clang-format off
        {L"This pointer is NULL:\n\n   '%1'", {L"m_camera1394"}, L"This pointer is NULL:\n\n   'm_camera1394'"},
        {L"%2 before %1", {L"one", L"two"}, L"two before one"},
        {L"%1 %2 %3 %4 %5 %6 %7 %8 %9", {L"a", L"b", L"%3", L"%4", L"%5", L"%6", L"%7", L"%8", L"%9"},
         // clang-format on
         L"a b %3 %4 %5 %6 %7 %8 %9"},
        {L"%10|%11", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"ten", L"eleven"}, L"ten|eleven"},
        // An insert number has two digits at most; the digits after them are text.
        {L"%100|%1000|%123!s!",
         {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"ten", L"11", L"twelve"},
         L"ten0|ten00|twelve3!s!"},
        {L"100%% sure%n%.%!%t%r% end", {}, L"100% sure\n.!\t\r end"},
        {L"kept%0 cut off, even a malformed %", {}, L"kept"},
        {L"line 1\r\nline 2\nline 3 is long enough to pass any width limit of a line, without a break at all",
         {},
         L"line 1\r\nline 2\nline 3 is long enough to pass any width limit of a line, without a break at all"},
        // Windows' formatter writes every break as "\r\n"; the library's texts keep theirs.
        {L"a\rb%nc\n\n%1", {L"d\r\n"}, L"a\rb\nc\n\nd\r\n"},
        // Windows' formatter has no floating-point conversions; the library formats them.
        {L"%1!.2f! %2", {2.5, L"mm"}, L"2.50 mm"},
        {L"%1!d! items, %2!08X!, %3!s!", {42, 0x1234U, L"text"}, L"42 items, 00001234, text"},
        {L"[%1!-4d!] [%1!*s!]", {7, L"x"}, L"[7   ] [      x]"},
        {L"[%1!*.*s!]", {6, 2, L"abc"}, L"[    ab]"},
        {L"%1", {L"one", L"extra arguments are allowed"}, L"one"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatStringV(FormatStyle::FormatMessage, c.formatTemplate, c.arguments), c.expected)
            << c.formatTemplate;
    }
}

// What the document leaves to the system's formatter: on Windows FormatMessageW decides (these
// are Wine's answers), the library's own formatter follows the C run-time's printf.
TEST(OrvTextTest, FormatMessageStyleWhereTheSystemDecides) {
#if defined(_WIN32)
    constexpr bool kSystemFormatter = true;
#else
    constexpr bool kSystemFormatter = false;
#endif
    // For 5000000000 the own formatter keeps the value, while the system takes the low 32 bits,
    // 5000000000 - 4294967296 = 705032704. For %1!hhd! it is the other way round: the own
    // formatter reduces 257 to 1 and the system prints it unreduced.
    struct Case {
        const wchar_t* formatTemplate;
        FormatArgumentList arguments;
        const wchar_t* ownFormatter;
        const wchar_t* systemFormatter;
    } const cases[] = {
        {L"a%bb", {}, L"a b", L"abb"},
        {L"%1!hhd!", {257}, L"1", L"257"},
        {L"%1!d!", {std::int64_t{5000000000}}, L"5000000000", L"705032704"},
        // NOLINTNEXTLINE(performance-no-int-to-ptr): an address to print, never dereferenced
        {L"%1!p!", {reinterpret_cast<const void*>(std::uintptr_t{0x1234})}, L"0x1234", L"0000000000001234"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatStringV(FormatStyle::FormatMessage, c.formatTemplate, c.arguments),
                  kSystemFormatter ? c.systemFormatter : c.ownFormatter)
            << c.formatTemplate;
    }
}

TEST(OrvTextTest, TemplateFromTheStringTable) {
    // The StringId wrapper makes the first argument a table id instead of a template text. The
    // test sets no language, so it counts on the lookup giving the English entry.
    EXPECT_EQ(FormatMessageString(StringId{kMsgDriverVersionMismatch}, L"3.0.1", L"3.2.2"),
              L"The version of the current Basler Pylon driver is 3.0.1.\nThe required version is 3.2.2.\n\n"
              L"Please install the correct driver as described in the release notes.");
}

TEST(OrvTextTest, EmptyTemplateIgnoresItsArguments) {
    for (FormatStyle style : {FormatStyle::Printf, FormatStyle::FormatMessage}) {
        // The non-empty start value shows that TryFormat clears the string itself; one left
        // untouched would still read "previous".
        std::wstring result = L"previous";
        EXPECT_TRUE(TryFormat(style, result, L"", {1.5, kPointer}));
        EXPECT_EQ(result, L"");
        EXPECT_EQ(FormatStringV(style, static_cast<const wchar_t*>(nullptr), {kPointer}), L"");
    }
}

// A malformed template gives an empty text and no exception, even where the arguments would
// not fit it either.
TEST(OrvTextTest, MalformedTemplateGivesAnEmptyResult) {
    // The whole template is judged before a misfit of the arguments counts: "%s %y" without
    // arguments lacks a text for %s, which alone would raise the assertion, yet the bad %y
    // decides. The width 1 << 40 has 32 zero low bits, so a limit check made after narrowing to 32
    // bits would see 0 and let it pass. Of a negative width the magnitude counts.
    struct Case {
        FormatStyle style;
        const wchar_t* formatTemplate;
        FormatArgumentList arguments;
    } const cases[] = {
        {FormatStyle::Printf, L"%", {1}},
        {FormatStyle::Printf, L"text %", {1}},
        {FormatStyle::Printf, L"%y", {1}},
        {FormatStyle::Printf, L"%1$d", {1}},
        {FormatStyle::Printf, L"%5%", {1}},
        {FormatStyle::Printf, L"%.", {1}},
        {FormatStyle::Printf, L"%99999999999d", {1}},
        {FormatStyle::Printf, L"%*d", {std::int64_t{1} << 40, 1}},
        // Widths and precisions beyond 65536, written or given as arguments.
        {FormatStyle::Printf, L"%.100000000f", {1.0}},
        {FormatStyle::Printf, L"%65537d", {1}},
        {FormatStyle::Printf, L"%*d", {65537, 1}},
        {FormatStyle::Printf, L"%*d", {-65537, 1}},
        {FormatStyle::Printf, L"%.*f", {65537U, 1.0}},
        {FormatStyle::Printf, L"%*.*s", {1, 100000000, L"x"}},
        {FormatStyle::Printf, L"%s %y", {}},
        // "%n" would write through its argument; the platform's printf refuses it.
        {FormatStyle::Printf, L"%n", {kPointer}},
        {FormatStyle::Printf, L"%n", {}},
        {FormatStyle::Printf, L"%d items%n", {3, kPointer}},
        {FormatStyle::FormatMessage, L"%1!n!", {kPointer}},
        {FormatStyle::FormatMessage, L"%", {L"x"}},
        {FormatStyle::FormatMessage, L"text %", {L"x"}},
        {FormatStyle::FormatMessage, L"%1!", {L"x"}},
        {FormatStyle::FormatMessage, L"%1!d", {1}},
        {FormatStyle::FormatMessage, L"%1!!", {L"x"}},
        {FormatStyle::FormatMessage, L"%1!y!", {L"x"}},
        // One conversion per insert, though the arguments would fit two.
        {FormatStyle::FormatMessage, L"%1!d %s!", {5, L"x"}},
        {FormatStyle::FormatMessage, L"%5 %", {}},
        {FormatStyle::FormatMessage, L"%1!.100000000f!", {1.0}},
        {FormatStyle::FormatMessage, L"%1!*d!", {70000, 1}},
    };
    for (const Case& c : cases) {
        std::wstring result = L"previous";
        // True means that no argument misfit is reported, not that a text was made. A caller
        // cannot tell a malformed template from an empty one by these two outputs.
        EXPECT_TRUE(TryFormat(c.style, result, c.formatTemplate, c.arguments)) << c.formatTemplate;
        EXPECT_EQ(result, L"") << c.formatTemplate;
        EXPECT_EQ(FormatStringV(c.style, c.formatTemplate, c.arguments), L"") << c.formatTemplate;
    }
    // The limit itself is allowed.
    EXPECT_EQ(FormatString(L"%65536d", 1).size(), 65536U);
    // For %s a precision is an upper bound, so the 70000 characters are cut to 65536, where the
    // width above padded one digit up to it.
    EXPECT_EQ(FormatString(L"%.*s", 65536, std::wstring(70000, L'x')).size(), 65536U);
    EXPECT_EQ(FormatMessageString(L"%1!-*s!", -65536, L"x").size(), 65536U);
}

// Every conversion is bounded, and so is the whole text: a template that repeats a wide
// conversion or a long insert gives the empty text, as a malformed one does, at the bound or
// beyond it and in either style.
TEST(OrvTextTest, ResultLongerThanTheBoundGivesAnEmptyResult) {
    // Each of the 500 conversions keeps the width limit, but together they would make 500 * 65536
    // = 32,768,000 characters, so a check of single widths would not stop them.
    std::wstring repeatedWidth;
    for (int k = 0; k < 500; ++k) repeatedWidth += L"%1!65536d!";
    std::wstring repeatedInsert;
    for (int k = 0; k < 1000; ++k) repeatedInsert += L"%1";
    const std::wstring longText(1000, L'x');
    const std::wstring literalAtTheBound(Platform::kMaxFormattedLength, L'x');
    // Two widths of 32768 add up to 65536, which the rows take as exactly the bound and let pass;
    // one literal character more, before or behind them, gives the empty text. An expectedLength
    // of 0 stands for such a refused result.
    struct Case {
        FormatStyle style;
        std::wstring formatTemplate;
        FormatArgumentList arguments;
        std::size_t expectedLength;
    } const cases[] = {
        {FormatStyle::FormatMessage, repeatedWidth, {1}, 0},
        {FormatStyle::FormatMessage, repeatedInsert, {longText}, 0},
        {FormatStyle::FormatMessage, L"%1!32768d!%1!32768d!", {1}, Platform::kMaxFormattedLength},
        {FormatStyle::FormatMessage, L"%1!32768d!%1!32768d!.", {1}, 0},
        {FormatStyle::FormatMessage, L".%1!32768d!%1!32768d!", {1}, 0},
        {FormatStyle::FormatMessage, literalAtTheBound, {}, Platform::kMaxFormattedLength},
        {FormatStyle::FormatMessage, literalAtTheBound + L"%1", {L"x"}, 0},
        {FormatStyle::Printf, L"%65536d%65536d", {1, 2}, 0},
        {FormatStyle::Printf, L"%32768d%32768d", {1, 2}, Platform::kMaxFormattedLength},
        {FormatStyle::Printf, L"%32768d%32768d.", {1, 2}, 0},
        {FormatStyle::Printf, literalAtTheBound + L"%%", {}, 0},
    };
    for (const Case& c : cases) {
        std::wstring result = L"previous";
        EXPECT_TRUE(TryFormat(c.style, result, c.formatTemplate, c.arguments)) << c.formatTemplate.substr(0, 40);
        EXPECT_EQ(result.size(), c.expectedLength) << c.formatTemplate.substr(0, 40);
        EXPECT_EQ(FormatStringV(c.style, c.formatTemplate, c.arguments).size(), c.expectedLength)
            << c.formatTemplate.substr(0, 40);
    }
}

TEST(OrvTextTest, ArgumentsThatDoNotFitRaiseTheAssertion) {
    // Nothing is converted between integer, floating point, text and pointer, so %f refuses 5 and
    // %X refuses 2.5. A star uses up an argument too: %1!*s! with {5} takes 5 as the width and
    // finds no text left. An insert without a conversion asks for a text, so %1 refuses 5.
    struct Case {
        FormatStyle style;
        const wchar_t* formatTemplate;
        FormatArgumentList arguments;
    } const cases[] = {
        {FormatStyle::Printf, L"%s", {}},
        {FormatStyle::Printf, L"%d.%d.%d.%d", {3, 2, 1}},
        {FormatStyle::Printf, L"%d", {L"text"}},
        {FormatStyle::Printf, L"%s", {5}},
        {FormatStyle::Printf, L"%s", {kPointer}},
        {FormatStyle::Printf, L"%f", {5}},
        {FormatStyle::Printf, L"%X", {2.5}},
        {FormatStyle::Printf, L"%p", {5}},
        {FormatStyle::Printf, L"%*d", {L"x", 5}},
        {FormatStyle::Printf, L"%.*s", {L"x"}},
        {FormatStyle::FormatMessage, L"%1", {}},
        {FormatStyle::FormatMessage, L"%1 and %2", {L"a"}},
        {FormatStyle::FormatMessage, L"%1", {5}},
        {FormatStyle::FormatMessage, L"%1!d!", {L"x"}},
        {FormatStyle::FormatMessage, L"%1!*s!", {5}},
        {FormatStyle::FormatMessage, L"%100", {L"x"}},  // insert 10
    };
    for (const Case& c : cases) {
        const std::wstring styleName = c.style == FormatStyle::Printf ? L"printf format" : L"FormatMessage";
        std::wstring result = L"previous";
        EXPECT_FALSE(TryFormat(c.style, result, c.formatTemplate, c.arguments)) << c.formatTemplate;
        EXPECT_EQ(result, L"") << c.formatTemplate;
        // Caught by hand because EXPECT_THROW would not give access to the code, the texts and the
        // source of the exception.
        try {
            FormatStringV(c.style, c.formatTemplate, c.arguments);
            ADD_FAILURE() << "no exception for " << c.formatTemplate;
        } catch (const COrvException& exception) {
            EXPECT_EQ(exception.GetCode(), static_cast<std::int32_t>(0x80434343U));
            // The description keeps the inserts open, while the message has them filled in.
            EXPECT_EQ(exception.GetDescription(),
                      L"Insufficient number of arguments or incorrect\nargument types for the %1 string:\n\n   '%2'");
            EXPECT_EQ(exception.GetMessage(),
                      L"Insufficient number of arguments or incorrect\nargument types for the " + styleName +
                          L" string:\n\n   '" + c.formatTemplate + L"'");
            EXPECT_EQ(exception.GetArguments(),
                      L"\nArg1: '" + styleName + L"'\nArg2: '" + c.formatTemplate + L"'\nArg3: ''\nArg4: ''\nArg5: ''");
            EXPECT_TRUE(exception.HasSource());
            const std::wstring& source = exception.GetSource();
            const std::size_t line = source.rfind(L"Line: ");
            // A fatal check, because with npos the pointer arithmetic below would leave the
            // string.
            ASSERT_NE(line, std::wstring::npos) << source;
            EXPECT_EQ(source.substr(0, line),
                      L"Function: 'FormatStringV()'   \nFile: 'tools\\common\\text\\orvtext'   \n");
            // The line number moves when the formatter's source is edited, so it just has to be
            // positive. The offset 6 skips "Line: "; wcstol gives 0 where no digits follow, which
            // fails the check.
            EXPECT_GT(std::wcstol(source.c_str() + line + 6, nullptr, 10), 0) << source;
        }
    }
}

}  // namespace
}  // namespace Orvane::Text
