// The user-interface language of the library's messages: the per-user setting "LCID" under
// HKEY_CURRENT_USER\SOFTWARE\Orvane\Locale, else the user's default UI language.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Text {

// The locale of the language to use: the argument if it is neither 0 nor 0xFFFF, else the
// configured language; reduced to the default locale of its primary language (German 0x0407,
// English 0x0409). While no language is configured, every call re-reads the setting; a
// setting that cannot be read (a text, a damaged values file) counts as none.
std::uint32_t ResolveLanguage(std::uint16_t language);

// "German_DEU.1252": the locale's English language name, its three-letter country and its
// ANSI code page; empty for a locale the platform does not know.
std::wstring GetLocaleName(std::uint32_t locale);

// Applies the configured language: to the library's messages, to the calling thread's UI
// language and locale, and to the C run-time locale's collation, character classification,
// monetary and time categories (not numbers, whose decimal point stays).
class CLanguageActivater {
public:
    CLanguageActivater();
};

// The load-time activation: a CLanguageActivater whose failure reaches only the exception
// hook, so that loading the library goes on (an unreadable setting is no failure: it
// configures nothing).
void ActivateConfiguredLanguage();

}  // namespace Orvane::Text
