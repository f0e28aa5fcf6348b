// Platform layer: languages and locales as Windows numbers them (a 16-bit language id, whose
// low 10 bits are the primary language, in a 32-bit locale id), the user's default UI
// language, the thread's UI language and locale, and the C run-time locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane::Platform {

inline constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;
inline constexpr std::uint16_t kLanguageEnglishUs = 0x0409;
inline constexpr std::uint16_t kLanguageGermanGermany = 0x0407;

// The user's default UI language. Never neutral (0): a language this platform cannot name
// counts as English, like the C locale.
std::uint16_t GetUserUILanguage();

// The calling thread's UI language and locale; until set, those of the user.
std::uint16_t GetThreadUILanguage();
void SetThreadUILanguage(std::uint16_t language);
std::uint32_t GetThreadLocale();
void SetThreadLocale(std::uint32_t locale);

// A locale with a neutral sublanguage becomes the default locale of its primary language
// (0x0007 -> 0x0407, 0x0009 -> 0x0409); any other locale stays as it is.
std::uint32_t GetDefaultLocale(std::uint32_t locale);

struct LocaleInfo {
    std::string englishLanguageName;  // "German"
    std::string countryAbbreviation;  // three letters, "DEU"
    std::uint32_t ansiCodePage;       // 1252
    std::string posixName;            // "de_DE.UTF-8"
};
// Empty for a locale the platform does not know.
std::optional<LocaleInfo> FindLocaleInfo(std::uint32_t locale);

enum class LocaleCategory { Collation, CharacterClassification, Monetary, Time };
// Sets one category of the C run-time locale by its POSIX name; false when the system has no
// such locale (the category then stays as it was).
bool SetRuntimeLocale(LocaleCategory category, const std::string& posixName);

}  // namespace Orvane::Platform
