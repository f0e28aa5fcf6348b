// The texts of system errors that a test expects: the words of the platform's own table on
// Linux, pinned by the test; on Windows the system's, whose words differ between versions of
// Windows and Wine.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/systemmessage.h"
#include "tools/common/text/textconversion.h"

namespace OrvTest {

// On Windows the text of the first of the codes the system has one for, in the order the
// library tries them, else linuxText (a fallback text, the same on every platform); on Linux
// always linuxText.
inline std::wstring SystemText([[maybe_unused]] std::initializer_list<std::uint32_t> tried, const wchar_t* linuxText) {
#if defined(_WIN32)
    for (const std::uint32_t code : tried) {
        std::wstring text = Orvane::Text::Widen(Orvane::Platform::SystemMessageText(code));
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
        if (!text.empty()) return text;
    }
#endif
    return linuxText;
}

}  // namespace OrvTest
