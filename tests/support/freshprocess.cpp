// Checks in a process of their own; wide texts are shown as UTF-8 by the library's own
// conversion.
#include "support/freshprocess.h"

#include <cstdio>
#include <cstdlib>

#include "orvpylonwrapper3x/orvexception.h"
#include "tools/common/text/textconversion.h"

namespace OrvTest {

// Collects differences as text in a process of its own and turns them into an exit code. Both
// comparisons go through Check, which adds a line only on a mismatch, so an empty text means
// success from the first comparison to the final exit.
std::string Mismatches::Hex(std::uint32_t value) {
    char text[16];
    // At most 11 characters with the closing null, as in 0xFFFFFFFF, so 16 are enough.
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

void Mismatches::Check(bool condition, const std::string& what) {
    if (!condition) m_text += what + "\n";
}

void Mismatches::Equal(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
    // The message is built even when the texts are equal, so both are converted each time.
    Check(actual == expected,
          what + ": '" + Orvane::Text::NarrowUtf8(actual) + "', expected '" + Orvane::Text::NarrowUtf8(expected) + "'");
}

void Mismatches::Equal(std::uint32_t actual, std::uint32_t expected, const std::string& what) {
    Check(actual == expected, what + ": " + Hex(actual) + ", expected " + Hex(expected));
}

void ExitWithCheckResult(const std::function<std::string()>& check) {
    std::string failure;
    try {
        failure = check();
    } catch (const Orvane::COrvException& error) {
        failure = "COrvException " + Mismatches::Hex(static_cast<std::uint32_t>(error.GetCode())) + ": " +
                  Orvane::Text::NarrowUtf8(error.GetDescription()) + " / " +
                  Orvane::Text::NarrowUtf8(error.GetMessage());
    }
    std::fputs(failure.c_str(), stderr);
    std::fflush(stderr);
    // The text alone decides: even an exception becomes a non-empty failure and so code 1.
    std::exit(failure.empty() ? 0 : 1);
}

}  // namespace OrvTest
