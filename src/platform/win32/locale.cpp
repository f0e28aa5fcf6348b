// Windows form of the language services: the system's user, thread and locale functions (the
// C run-time locale is portable: runtimelocale.cpp).
#include "platform/locale.h"

#include <windows.h>

#include "platform/win32/widetext.h"

namespace Orvane::Platform {
namespace {

std::optional<std::string> LocaleText(std::uint32_t locale, LCTYPE type) {
    wchar_t buffer[MAX_PATH] = {};
    const int length = GetLocaleInfoW(locale, type, buffer, MAX_PATH);
    if (length <= 1) return std::nullopt;
    return Win32::NarrowToUtf8(buffer, static_cast<std::size_t>(length - 1));
}

}  // namespace

std::uint16_t GetUserUILanguage() {
    const LANGID language = GetUserDefaultUILanguage();
    // Never neutral, as on every platform of ours.
    return (language & kPrimaryLanguageMask) != 0 ? language : kLanguageEnglishUs;
}

std::uint16_t GetThreadUILanguage() { return ::GetThreadUILanguage(); }

void SetThreadUILanguage(std::uint16_t language) { static_cast<void>(::SetThreadUILanguage(language)); }

std::uint32_t GetThreadLocale() { return ::GetThreadLocale(); }

void SetThreadLocale(std::uint32_t locale) { static_cast<void>(::SetThreadLocale(locale)); }

std::uint32_t GetDefaultLocale(std::uint32_t locale) { return ConvertDefaultLocale(locale); }

std::optional<LocaleInfo> FindLocaleInfo(std::uint32_t locale) {
    const auto language = LocaleText(locale, LOCALE_SENGLANGUAGE);
    const auto country = LocaleText(locale, LOCALE_SABBREVCTRYNAME);
    const auto countryName = LocaleText(locale, LOCALE_SENGCOUNTRY);
    const auto codePage = LocaleText(locale, LOCALE_IDEFAULTANSICODEPAGE);
    if (!language || !country || !countryName || !codePage) return std::nullopt;
    // The run-time's setlocale takes "language_country.codepage" in English words.
    return LocaleInfo{*language, *country, static_cast<std::uint32_t>(std::stoul(*codePage)),
                      *language + "_" + *countryName + "." + *codePage};
}

}  // namespace Orvane::Platform
