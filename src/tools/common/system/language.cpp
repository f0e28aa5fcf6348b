// The configured user-interface language and its activation.
#include "tools/common/system/language.h"

#include <atomic>

#include "platform/locale.h"
#include "tools/common/diagnostics/exceptionconversion.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/system/profilelocation.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Text {
namespace {

constexpr std::uint16_t kLanguageNotConfigured = 0;
constexpr std::uint16_t kLanguageAny = 0xFFFF;

// Written by the activation, read by every resolution on any thread; never reset.
std::atomic<std::uint16_t> g_uiLanguage{kLanguageNotConfigured};

Registry::CProfileLocation LanguageSetting() {
    return Registry::CProfileLocation(Registry::RootKey::CurrentUser, L"Orvane", L"Locale", L"", L"");
}

// The stored LCID, 0 when there is none or it cannot be read. A damaged setting (a text, a
// values file the store cannot parse, a file that is no regular file or too large) configures
// nothing: otherwise every message of the library would become the store's error instead of
// its own text. The store's exception still reaches the exception hook as it goes.
std::int32_t ReadConfiguredLcid() noexcept {
    try {
        const Registry::CProfileLocation setting = LanguageSetting();
        if ((Platform::GetUserUILanguage() & Platform::kPrimaryLanguageMask) == 0) setting.DeleteSection(L"");
        return setting.GetInt(L"LCID");
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::uint32_t ResolveLanguage(std::uint16_t language) {
    std::uint16_t configured = g_uiLanguage.load(std::memory_order_relaxed);
    if (configured == kLanguageNotConfigured) {
        const CLanguageActivater activation;  // sets g_uiLanguage if a language is configured
        configured = g_uiLanguage.load(std::memory_order_relaxed);
        if (configured == kLanguageNotConfigured) configured = Platform::GetUserUILanguage();
    }
    if (language != kLanguageNotConfigured && language != kLanguageAny) configured = language;
    return Platform::GetDefaultLocale(configured & Platform::kPrimaryLanguageMask);
}

std::wstring GetLocaleName(std::uint32_t locale) {
    const auto info = Platform::FindLocaleInfo(Platform::GetDefaultLocale(locale));
    if (!info) return {};
    return Widen(info->englishLanguageName + "_" + info->countryAbbreviation + "." +
                 std::to_string(info->ansiCodePage));
}

CLanguageActivater::CLanguageActivater() {
    const std::int32_t lcid = ReadConfiguredLcid();
    // A value whose language bits are 0 configures nothing; taking it would leave the language
    // unset and make the resolution below run this activation again, without end.
    const auto language = static_cast<std::uint16_t>(static_cast<std::uint32_t>(lcid) & 0xFFFFU);
    if (language == kLanguageNotConfigured) return;
    g_uiLanguage.store(language, std::memory_order_relaxed);

    const std::uint32_t locale = ResolveLanguage(kLanguageNotConfigured);
    Platform::SetThreadUILanguage(static_cast<std::uint16_t>(locale));
    Platform::SetThreadLocale(locale);
    const auto info = Platform::FindLocaleInfo(locale);
    if (!info) return;
    for (const auto category : {Platform::LocaleCategory::Collation, Platform::LocaleCategory::CharacterClassification,
                                Platform::LocaleCategory::Monetary, Platform::LocaleCategory::Time}) {
        // A locale the system lacks leaves that category as it was.
        static_cast<void>(Platform::SetRuntimeLocale(category, info->posixName));
    }
}

void ActivateConfiguredLanguage() {
    const std::wstring location = ORV_LOCATION("CLanguageActivater::CLanguageActivater");
    try {
        const CLanguageActivater activation;
    } catch (...) {
        Exception::ReportCurrentException(location);
    }
}

}  // namespace Orvane::Text
