// Linux form of the language services: the user's language from the locale environment, the
// Windows numbers of the languages through one table (the C run-time locale is portable:
// runtimelocale.cpp).
// Only operating-system-specific code lives here.
#include "platform/locale.h"

#include "platform/environment.h"

#include <cstdlib>
#include <string_view>

namespace Orvane::Platform {
namespace {

struct LanguageRow {
    const char* isoCode;          // ISO 639-1
    std::uint32_t defaultLocale;  // the Windows locale of the primary language's default sublanguage
    const char* englishName;
    const char* country;
    std::uint32_t ansiCodePage;
    const char* posixName;
};

// One row per language; the primary language is defaultLocale & 0x3FF.
constexpr LanguageRow kLanguages[] = {
    // clang-format off
    {"ar", 0x0401, "Arabic", "SAU", 1256, "ar_SA.UTF-8"},
    {"bg", 0x0402, "Bulgarian", "BGR", 1251, "bg_BG.UTF-8"},
    {"ca", 0x0403, "Catalan", "ESP", 1252, "ca_ES.UTF-8"},
    {"zh", 0x0804, "Chinese", "CHN", 936, "zh_CN.UTF-8"},
    {"cs", 0x0405, "Czech", "CZE", 1250, "cs_CZ.UTF-8"},
    {"da", 0x0406, "Danish", "DNK", 1252, "da_DK.UTF-8"},
    {"de", 0x0407, "German", "DEU", 1252, "de_DE.UTF-8"},
    {"el", 0x0408, "Greek", "GRC", 1253, "el_GR.UTF-8"},
    {"en", 0x0409, "English", "USA", 1252, "en_US.UTF-8"},
    {"es", 0x0C0A, "Spanish", "ESP", 1252, "es_ES.UTF-8"},
    {"fi", 0x040B, "Finnish", "FIN", 1252, "fi_FI.UTF-8"},
    {"fr", 0x040C, "French", "FRA", 1252, "fr_FR.UTF-8"},
    {"he", 0x040D, "Hebrew", "ISR", 1255, "he_IL.UTF-8"},
    {"hu", 0x040E, "Hungarian", "HUN", 1250, "hu_HU.UTF-8"},
    {"is", 0x040F, "Icelandic", "ISL", 1252, "is_IS.UTF-8"},
    {"it", 0x0410, "Italian", "ITA", 1252, "it_IT.UTF-8"},
    {"ja", 0x0411, "Japanese", "JPN", 932, "ja_JP.UTF-8"},
    {"ko", 0x0412, "Korean", "KOR", 949, "ko_KR.UTF-8"},
    {"nl", 0x0413, "Dutch", "NLD", 1252, "nl_NL.UTF-8"},
    {"nb", 0x0414, "Norwegian", "NOR", 1252, "nb_NO.UTF-8"},
    {"no", 0x0414, "Norwegian", "NOR", 1252, "nb_NO.UTF-8"},
    {"pl", 0x0415, "Polish", "POL", 1250, "pl_PL.UTF-8"},
    {"pt", 0x0416, "Portuguese", "BRA", 1252, "pt_BR.UTF-8"},
    {"ro", 0x0418, "Romanian", "ROU", 1250, "ro_RO.UTF-8"},
    {"ru", 0x0419, "Russian", "RUS", 1251, "ru_RU.UTF-8"},
    {"hr", 0x041A, "Croatian", "HRV", 1250, "hr_HR.UTF-8"},
    {"sk", 0x041B, "Slovak", "SVK", 1250, "sk_SK.UTF-8"},
    {"sv", 0x041D, "Swedish", "SWE", 1252, "sv_SE.UTF-8"},
    {"th", 0x041E, "Thai", "THA", 874, "th_TH.UTF-8"},
    {"tr", 0x041F, "Turkish", "TUR", 1254, "tr_TR.UTF-8"},
    {"uk", 0x0422, "Ukrainian", "UKR", 1251, "uk_UA.UTF-8"},
    {"sl", 0x0424, "Slovenian", "SVN", 1250, "sl_SI.UTF-8"},
    {"et", 0x0425, "Estonian", "EST", 1257, "et_EE.UTF-8"},
    {"lv", 0x0426, "Latvian", "LVA", 1257, "lv_LV.UTF-8"},
    {"lt", 0x0427, "Lithuanian", "LTU", 1257, "lt_LT.UTF-8"},
    {"vi", 0x042A, "Vietnamese", "VNM", 1258, "vi_VN.UTF-8"},
    // clang-format on
};

constexpr std::uint32_t kSortAndSublanguageShift = 10;

const LanguageRow* FindRowByPrimaryLanguage(std::uint32_t primaryLanguage) {
    for (const LanguageRow& row : kLanguages)
        if ((row.defaultLocale & kPrimaryLanguageMask) == primaryLanguage) return &row;
    return nullptr;
}

// "de_DE.UTF-8@euro" -> "de"; the language code ends at the territory, code set or modifier.
std::string_view LanguageCode(std::string_view localeName) {
    return localeName.substr(0, localeName.find_first_of("_.@-"));
}

std::uint16_t LanguageOfLocaleName(std::string_view localeName) {
    const std::string_view code = LanguageCode(localeName);
    for (const LanguageRow& row : kLanguages)
        if (code == row.isoCode) return static_cast<std::uint16_t>(row.defaultLocale);
    // "C", "POSIX" and codes without a row: English, never neutral, so that nothing treats
    // a server or a container as a user without a language.
    return kLanguageEnglishUs;
}

thread_local std::uint16_t t_threadUILanguage = 0;
thread_local std::uint32_t t_threadLocale = 0;

}  // namespace

std::uint16_t GetUserUILanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = GetEnvironmentVariable(variable);
        if (value && !value->empty()) return LanguageOfLocaleName(*value);
    }
    return kLanguageEnglishUs;
}

std::uint16_t GetThreadUILanguage() { return t_threadUILanguage != 0 ? t_threadUILanguage : GetUserUILanguage(); }

void SetThreadUILanguage(std::uint16_t language) { t_threadUILanguage = language; }

std::uint32_t GetThreadLocale() { return t_threadLocale != 0 ? t_threadLocale : GetUserUILanguage(); }

void SetThreadLocale(std::uint32_t locale) { t_threadLocale = locale; }

std::uint32_t GetDefaultLocale(std::uint32_t locale) {
    if ((locale >> kSortAndSublanguageShift) != 0) return locale;
    const std::uint32_t primaryLanguage = locale & kPrimaryLanguageMask;
    const LanguageRow* row = FindRowByPrimaryLanguage(primaryLanguage);
    // Without a row: the primary language with the default sublanguage, as Windows numbers it.
    return row ? row->defaultLocale : (1U << kSortAndSublanguageShift) | primaryLanguage;
}

std::optional<LocaleInfo> FindLocaleInfo(std::uint32_t locale) {
    for (const LanguageRow& row : kLanguages)
        if (row.defaultLocale == locale)
            return LocaleInfo{row.englishName, row.country, row.ansiCodePage, row.posixName};
    return std::nullopt;
}

}  // namespace Orvane::Platform
