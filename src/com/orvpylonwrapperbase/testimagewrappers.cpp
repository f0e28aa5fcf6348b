// The texts of the test-image objects' own refusals.
#include "com/orvpylonwrapperbase/testimagewrappers.h"

#include "tools/common/text/textconversion.h"

namespace Orvane::Parameters {

std::wstring TestImageOutOfRangeText(std::int64_t number, std::int64_t lastTestImage) {
    return L"Test image " + std::to_wstring(number) + L" is outside 0 to " + std::to_wstring(lastTestImage);
}

std::wstring PatternEntryText(const GenApi::IEnumEntry* entry, std::int64_t sdkNumber) {
    // The family's table names every entry the SDK reports as current; the number is a fallback.
    const std::wstring name = entry != nullptr ? L"\"" + Text::Widen(entry->GetSymbolic().str()) + L"\""
                                               : L"entry " + std::to_wstring(sdkNumber);
    return L"The test image selector is set to " + name + L", which is no test image";
}

}  // namespace Orvane::Parameters
