// Error descriptions from the platform's message tables, in a fixed order of sources.
#include "tools/common/diagnostics/errordescription.h"

#include "platform/systemmessage.h"
#include "tools/common/text/orvtext.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Exception {
namespace {

// Turns an error number into text by asking several sources in turn and taking the first non-empty
// answer. System texts are widened and lose their trailing line ends first, so one made of line
// ends alone counts as empty and the search goes on. A fallback text with the number in hex ends
// it.
constexpr std::uint32_t kFacilityMask = 0x1FFF0000U;
constexpr std::uint32_t kFacilityWin32 = 0x00070000U;
constexpr std::uint32_t kStorageBase = 0x80030000U;
constexpr std::uint32_t kWin32Base = 0x80070000U;
constexpr std::uint32_t kAccessViolation = 0xC0000005U;

std::wstring TrimLineEnds(std::wstring text) {
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return text;
}

}  // namespace

std::wstring FormatSystemMessage(std::int32_t code) {
    return TrimLineEnds(Text::Widen(Platform::SystemMessageText(static_cast<std::uint32_t>(code))));
}

std::wstring DescribeNtStatus(std::int32_t code) {
    if (static_cast<std::uint32_t>(code) == kAccessViolation)
        return L"Access Violation. An instruction referenced memory at an invalid address.";
    return {};
}

std::wstring DescribeErrorCode(std::int32_t code) {
    const auto unsignedCode = static_cast<std::uint32_t>(code);
    std::wstring text;
    // The mask ignores the top three bits, so 0x80070005 and 0x00070005 both match.
    if ((unsignedCode & kFacilityMask) == kFacilityWin32 || (code >= 1 && code <= 80)) {
        // A storage-facility text is preferred where the system has one for the same number.
        text = FormatSystemMessage(static_cast<std::int32_t>(kStorageBase | (unsignedCode & 0xFFFFU)));
        if (!text.empty()) return text;
        // A code with the top bit set is negative here and passes unchanged, as 1 does; 5 and
        // 0x00070005 both become 0x80070005.
        const std::int32_t win32 = code < 2 ? code : static_cast<std::int32_t>(kWin32Base | (unsignedCode & 0xFFFFU));
        text = FormatSystemMessage(win32);
        if (!text.empty()) return text;
    }
    // The first lookup for codes that skipped the branch; a plain 5 gets here only after
    // 0x80030005 and 0x80070005 gave nothing.
    text = FormatSystemMessage(code);
    if (!text.empty()) return text;
    text = DescribeNtStatus(code);
    if (!text.empty()) return text;
    return Text::FormatString(L"Unable to retrieve any information about error code 0x%X", unsignedCode);
}

}  // namespace Orvane::Exception
