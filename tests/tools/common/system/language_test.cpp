#include "tools/common/system/language.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "orvpylonwrapper3x/orvexception.h"
#include "orvpylonwrapper3xstringids.h"
#include "platform/locale.h"
#include "support/environment.h"
#include "support/freshprocess.h"
#include "support/scopedsettingsstore.h"
#include "support/storedlanguage.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Text {
namespace {

using OrvTest::Mismatches;
using OrvTest::ScopedEnvironmentVariable;
using OrvTest::ScopedSettingsStore;

TEST(GetLocaleName, NamesLanguageCountryAndCodePage) {
    const struct {
        std::uint32_t locale;
        const wchar_t* name;
    } cases[] = {
        {0x0407, L"German_DEU.1252"}, {0x0007, L"German_DEU.1252"},  {0x0409, L"English_USA.1252"},
        {0x040C, L"French_FRA.1252"}, {0x0411, L"Japanese_JPN.932"}, {0x047F, L""},
    };
    for (const auto& entry : cases) EXPECT_EQ(GetLocaleName(entry.locale), entry.name) << std::hex << entry.locale;
}

// 0x7F is the invariant locale itself on Windows; Linux knows no such language and gives it the
// default sublanguage, as to any language it has no row for.
#if defined(_WIN32)
constexpr std::uint32_t kInvariantDefault = 0x007F;
#else
constexpr std::uint32_t kInvariantDefault = 0x047F;
#endif

TEST(GetDefaultLocale, GivesTheDefaultSublanguageOfAPrimaryLanguage) {
    const struct {
        std::uint32_t locale;
        std::uint32_t expected;
    } cases[] = {{0x07, 0x0407}, {0x09, 0x0409}, {0x0A, 0x0C0A}, {0x7F, kInvariantDefault}, {0x0C07, 0x0C07}};
    for (const auto& entry : cases) EXPECT_EQ(Platform::GetDefaultLocale(entry.locale), entry.expected) << entry.locale;
}

// The user's language follows the locale environment on Linux; on Windows it is the system's
// (GetUserDefaultUILanguage), which a process cannot change for itself.
#if defined(_WIN32)
constexpr bool kUserLanguageFollowsLang = false;
#else
constexpr bool kUserLanguageFollowsLang = true;

// LC_ALL, then LC_MESSAGES, then LANG; the first that is set and not empty.
TEST(GetUserUILanguage, FollowsTheLocaleEnvironment) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::uint16_t expected;
    } cases[] = {
        {"", "", "de_DE.UTF-8", 0x0407},
        {"", "", "de_AT@euro", 0x0407},
        {"", "", "en_GB.UTF-8", 0x0409},
        {"", "", "fr_FR", 0x040C},
        {"", "fr_FR.UTF-8", "de_DE.UTF-8", 0x040C},
        {"de_CH.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", 0x0407},
        // Never neutral: a server, a container or an unknown language is English.
        {"", "", "", 0x0409},
        {"", "", "C", 0x0409},
        {"", "", "C.UTF-8", 0x0409},
        {"POSIX", "", "de_DE.UTF-8", 0x0409},
        {"", "", "xx_YY.UTF-8", 0x0409},
    };
    for (const auto& entry : cases) {
        const ScopedEnvironmentVariable lcAll("LC_ALL", entry.lcAll);
        const ScopedEnvironmentVariable lcMessages("LC_MESSAGES", entry.lcMessages);
        const ScopedEnvironmentVariable lang("LANG", entry.lang);
        EXPECT_EQ(Platform::GetUserUILanguage(), entry.expected)
            << "LC_ALL=" << entry.lcAll << " LC_MESSAGES=" << entry.lcMessages << " LANG=" << entry.lang;
    }
}
#endif

// Whether the system keeps a UI language per thread (Wine reports the user's whatever was set).
bool SystemKeepsThreadUILanguage() {
    bool kept = false;
    std::thread([&] {
        Platform::SetThreadUILanguage(0x040C);
        kept = Platform::GetThreadUILanguage() == 0x040C;
    }).join();
    return kept;
}

// The configured language is set once per process: each case runs in a process of its own.
class ConfiguredLanguage : public ::testing::Test {
protected:
    ScopedEnvironmentVariable m_lcAll{"LC_ALL", ""};
    ScopedEnvironmentVariable m_lcMessages{"LC_MESSAGES", ""};
    // The user's language is English, 0x0409, so a German result in these tests can come only from
    // the settings.
    ScopedEnvironmentVariable m_lang{"LANG", "en_US.UTF-8"};
    ScopedSettingsStore m_store;
};

// 1031 is the decimal form of 0x0407.
TEST_F(ConfiguredLanguage, LcidInTheSettingsWins) {
    m_store.SetConfiguredLcid(1031);
    ORV_EXPECT_IN_FRESH_PROCESS([] {
        Mismatches mismatches;
        mismatches.Equal(ResolveLanguage(0), 0x0407, "configured");
        // 0 and 0xFFFF ask for no particular language and get the configured one. So does 0x0C07,
        // because it shares primary language 7 with 0x0407. French has another primary language
        // and is kept as asked.
        mismatches.Equal(ResolveLanguage(0xFFFF), 0x0407, "any language");
        mismatches.Equal(ResolveLanguage(0x0C07), 0x0407, "German (Austria)");
        mismatches.Equal(ResolveLanguage(0x040C), 0x040C, "French asked for");
        return mismatches.GetText();
    });
}

TEST_F(ConfiguredLanguage, ActivationSetsTheThreadButNotTheNumberFormat) {
    m_store.SetConfiguredLcid(0x0407);
    ORV_EXPECT_IN_FRESH_PROCESS([] {
        Mismatches mismatches;
        const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
        const bool threadLanguageKept = SystemKeepsThreadUILanguage();
        const CLanguageActivater activation;
        if (threadLanguageKept) mismatches.Equal(Platform::GetThreadUILanguage(), 0x0407, "thread UI language");
        mismatches.Equal(Platform::GetThreadLocale(), 0x0407, "thread locale");
        mismatches.Check(std::setlocale(LC_NUMERIC, nullptr) == numeric, "numeric category changed");
        std::uint32_t otherThreadLanguage = 0;
        std::thread([&] { otherThreadLanguage = Platform::GetThreadUILanguage(); }).join();
        if (threadLanguageKept) mismatches.Equal(otherThreadLanguage, 0x0409, "another thread's UI language");
        return mismatches.GetText();
    });
}

TEST_F(ConfiguredLanguage, WithoutLcidTheUserLanguageApplies) {
    const ScopedEnvironmentVariable lang("LANG", "fr_FR.UTF-8");
    ORV_EXPECT_IN_FRESH_PROCESS([] {
        Mismatches mismatches;
        mismatches.Equal(ResolveLanguage(0), Platform::GetUserUILanguage(), "user language");
        if (kUserLanguageFollowsLang) mismatches.Equal(ResolveLanguage(0), 0x040C, "French user");
        return mismatches.GetText();
    });
}

// The section is deleted only for a neutral user language, which Linux never reports: the
// setting survives the C locale of servers and containers and unknown languages.
TEST_F(ConfiguredLanguage, SurvivesUsersWithoutALanguage) {
    m_store.SetConfiguredLcid(0x0407);
    for (const char* lang : {"C", "", "xx_YY.UTF-8"}) {
        const ScopedEnvironmentVariable langVariable("LANG", lang);
        ORV_EXPECT_IN_FRESH_PROCESS([] {
            Mismatches mismatches;
            mismatches.Equal(ResolveLanguage(0), 0x0407, "configured");
            return mismatches.GetText();
        });
    }
}

#if !defined(_WIN32)
// Services and daemon users run without a usable home folder: no language is configured
// then, so the user's language applies and messages still arrive (Linux: the store is in the
// home folder).
TEST_F(ConfiguredLanguage, WithoutAUsableHomeTheUserLanguageApplies) {
    const ScopedEnvironmentVariable lang("LANG", "de_DE.UTF-8");
    const std::filesystem::path file = m_store.Path() / "file";
    std::ofstream(file) << "not a folder";
    for (const std::string& home : {std::string(), (file / "home").string()}) {
        const OrvTest::ScopedHomeOnlyEnvironment environment(home);
        ORV_EXPECT_IN_FRESH_PROCESS([] {
            Mismatches mismatches;
            mismatches.Equal(ResolveLanguage(0), 0x0407, "user language");
            const COrvException message(StringId{kMsgCameraNotFound});
            mismatches.Equal(static_cast<std::uint32_t>(message.GetCode()), 0x80436008U, "code");
            mismatches.Check(message.GetDescription().rfind(L"Kann keine Digitalkamera erkennen.", 0) == 0,
                             "German text: " + Text::NarrowUtf8(message.GetDescription()));
            return mismatches.GetText();
        });
    }
}
#endif

// A value whose language bits are 0 configures nothing (and must not activate without end).
TEST_F(ConfiguredLanguage, LcidWithoutLanguageBitsIsIgnored) {
    // The low 16 bits of 0x00010000 are all 0, so no language is left and the user's English
    // applies.
    m_store.SetConfiguredLcid(0x00010000);
    ORV_EXPECT_IN_FRESH_PROCESS([] {
        Mismatches mismatches;
        mismatches.Equal(ResolveLanguage(0), 0x0409, "user language");
        return mismatches.GetText();
    });
}

// A language setting that cannot be read is no setting: every message keeps its own text, in
// the user's language, and none waits on the store or reads a file without end. Each store is
// built anew for its case (the child process replays the cases before it).
TEST_F(ConfiguredLanguage, DamagedSettingGivesMessagesInTheUserLanguage) {
#if !defined(_WIN32)
    const std::filesystem::path values = OrvTest::LocaleValuesPath(m_store.Path());
    const std::string german = "\"LCID\"=dword:00000407\n";
#endif
    const struct {
        const char* name;
        std::function<void()> build;
    } cases[] = {
        {"LCID as a text", [&] { m_store.SetConfiguredLanguageText("1031"); }},
#if !defined(_WIN32)
        // the store's files

        {"a trailing space", [&] { m_store.WriteLocaleValues("\"LCID\"=dword:00000407 \n"); }},
        {"a line that is no value", [&] { m_store.WriteLocaleValues(german + "LCID=1031\n"); }},
        {"the value twice", [&] { m_store.WriteLocaleValues(german + "\"lcid\"=dword:00000407\n"); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(values.c_str(), 0600), 0) << std::strerror(errno); }},
        {"a folder", [&] { std::filesystem::create_directory(values); }},
        // Beyond the store's bound of 1 MiB, although every line of it is valid.
        {"a file of 2 MiB", [&] { m_store.WriteLocaleValues(german + std::string(std::size_t{2} << 20, '\n')); }},
#endif
    };
    for (const auto& entry : cases) {
#if defined(_WIN32)
        m_store.ClearConfiguredLanguage();
#else
        std::filesystem::remove_all(values.parent_path());
        std::filesystem::create_directories(values.parent_path());
#endif
        entry.build();
        ORV_EXPECT_IN_FRESH_PROCESS([&entry] {
            Mismatches mismatches;
            const std::string name = entry.name;
            mismatches.Equal(ResolveLanguage(0), 0x0409, name + ": user language");
            const COrvException message(StringId{kMsgCameraNotFound});
            mismatches.Equal(static_cast<std::uint32_t>(message.GetCode()), 0x80436008U, name + ": code");
            mismatches.Check(message.GetDescription().rfind(L"Unable to detect a digital camera.", 0) == 0,
                             name + ": English text: " + Text::NarrowUtf8(message.GetDescription()));
            return mismatches.GetText();
        });
    }
}

}  // namespace
}  // namespace Orvane::Text
