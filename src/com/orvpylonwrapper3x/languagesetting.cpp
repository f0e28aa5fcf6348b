// The stored message language, for applications and the command-line tool.
#include "orvpylonwrapper3x/orvlanguage.h"

#include "tools/common/system/profilelocation.h"

namespace Orvane {
namespace {

Registry::CProfileLocation LanguageLocation() {
    return Registry::CProfileLocation(Registry::RootKey::CurrentUser, L"Orvane", L"Locale", L"", L"");
}

}  // namespace

std::uint32_t GetStoredLanguage() { return static_cast<std::uint32_t>(LanguageLocation().GetInt(L"LCID")); }

void StoreLanguage(std::uint32_t lcid) {
    if (lcid == 0)
        LanguageLocation().DeleteValue(L"LCID");
    else
        LanguageLocation().SetInt(L"LCID", static_cast<std::int32_t>(lcid));
}

}  // namespace Orvane
