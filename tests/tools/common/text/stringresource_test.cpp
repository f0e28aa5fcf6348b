/*
 * Checks how a text is found by its id in the string tables of loaded modules. The lowest layer
 * reads one module's table, in one exact language or by the neutral fallback order; above it a
 * search goes through several modules, and LoadStringResource adds a cache, the configured or user
 * language and an assertion when nothing is found. Results hang on state shared by the process,
 * such as the environment, the loaded modules and the cache. The fixture therefore sets a known
 * environment, and tests that need their own language or a cold start look up in a fresh process.
 */
#include "tools/common/text/stringresource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "orvpylonwrapper3x/orvexception.h"
#include "orvpylonwrapper3xstringids.h"
#include "platform/locale.h"
#include "support/environment.h"
#include "support/freshprocess.h"
#include "support/raisedexception.h"
#include "support/scopedsettingsstore.h"
#include "support/testmodules.h"
#include "tools/common/system/library.h"
#include "tools/common/system/module.h"
#include "tools/common/system/paths.h"
#include "tools/common/text/stringresourcesearch.h"
#include "tools/common/text/stringtablereader.h"

namespace Orvane::Text {
namespace {

using OrvTest::Mismatches;
using OrvTest::ScopedEnvironmentVariable;
using OrvTest::ScopedSettingsStore;
using OrvTest::TestModuleFile;
using OrvTest::TestModulePath;
using Platform::ModuleHandle;

const std::wstring kCameraNotFoundEnglish =
    L"Unable to detect a digital camera.\n\nPlease verify that the FireWire, Ethernet, or USB 3.0 cable is attached "
    L"properly.";
const std::wstring kCameraNotFoundGerman =
    L"Kann keine Digitalkamera erkennen.\n\nBitte stellen Sie sicher, dass das FireWire-, Ethernet- bzw. USB "
    L"3.0-Kabel richtig eingesteckt ist.";
// The assertion's text before its inserts are filled: %1 takes the id in decimal, %2 the locale
// name and %3 the searched modules, parted by "; ".
const std::wstring kNotFoundTemplate =
    L"Resource string %1 not found for locale '%2'.\n\nNone of these loaded modules contains this string resource:\n%3";

// A module of every test program that has no string table.
#if defined(_WIN32)
const wchar_t* const kModuleWithoutTable = L"libwinpthread-1.dll";
#else
const wchar_t* const kModuleWithoutTable = L"libc.so";
#endif

bool IsLoaded(const std::wstring& fileName) {
    for (const ModuleHandle module : Module::GetLoadedModules(true))
        if (Path::FindFileName(Module::GetModuleFilename(module)) == fileName) return true;
    return false;
}

// The not-found assertion of a lookup; empty when the lookup found a text.
std::optional<COrvException> NotFoundError(std::uint32_t id, LoadStringMode mode) {
    return OrvTest::RaisedBy<COrvException>([&] { LoadStringResource(id, mode); });
}

// For "a; b" the first pass finds the separator at 1, stores "a" and goes on at 1 + 2 = 3; the
// second finds none, stores "b" and returns. With npos as end, end - start is still larger than
// the rest, so substr takes all that is left. An empty list gives one empty name, not none.
std::vector<std::wstring> SplitNames(const std::wstring& list) {
    std::vector<std::wstring> names;
    for (std::size_t start = 0;;) {
        const std::size_t end = list.find(L"; ", start);
        names.push_back(list.substr(start, end - start));
        if (end == std::wstring::npos) return names;
        start = end + 2;
    }
}

// A neutral environment: English user, nothing configured.
class StringResourceTest : public ::testing::Test {
protected:
    // LC_ALL and LC_MESSAGES come before LANG in the POSIX order and count as unset when empty, so
    // LANG decides the user's language.
    ScopedEnvironmentVariable m_lcAll{"LC_ALL", ""};
    ScopedEnvironmentVariable m_lcMessages{"LC_MESSAGES", ""};
    ScopedEnvironmentVariable m_lang{"LANG", "en_US.UTF-8"};
    ScopedSettingsStore m_store;
};

class StringTableReader : public StringResourceTest {
protected:
    CLibrary m_strings{TestModulePath("orvtest_strings")};
};

TEST_F(StringTableReader, ReadsAnEntryInExactlyTheLanguage) {
    const ModuleHandle own = GetOwnModule();
    // 0x0409, 0x0407 and 0x040C are Windows' ids for US English, German and French. The own table
    // has the first two for this entry, so French gives no value and does not fall back to
    // English.
    EXPECT_EQ(LoadStringFromModule(own, kMsgCameraNotFound, 0x0409), kCameraNotFoundEnglish);
    EXPECT_EQ(LoadStringFromModule(own, kMsgCameraNotFound, 0x0407), kCameraNotFoundGerman);
    EXPECT_EQ(LoadStringFromModule(own, kMsgCameraNotFound, 0x040C), std::nullopt);
    EXPECT_EQ(LoadStringFromModule(own, 0x6011, 0x0409), std::nullopt) << "an empty entry is no entry";
    EXPECT_EQ(LoadStringFromModule(own, 0x6020, 0x0409), std::nullopt);
    EXPECT_EQ(LoadStringFromModule(m_strings.GetHandle(), 25000, 0x0407),
              L"Die Bibliothek %1 konnte nicht geladen werden.");
    // The id has a text in the neutral language, as the neutral lookup below shows, and a request
    // for German must not fall back to it.
    EXPECT_EQ(LoadStringFromModule(m_strings.GetHandle(), 0x120, 0x0407), std::nullopt) << "the neutral block taken";
}

TEST_F(StringTableReader, TakesOnlyAModulesOwnTable) {
    const CLibrary dependent(TestModulePath("orvtest_dependent"));
    EXPECT_TRUE(HasStringTable(GetOwnModule()));
    EXPECT_TRUE(HasStringTable(m_strings.GetHandle()));
    EXPECT_FALSE(HasStringTable(dependent.GetHandle())) << "the table of its dependency was taken";
    EXPECT_EQ(LoadStringFromModule(dependent.GetHandle(), 25000, 0x0409), std::nullopt);
    EXPECT_FALSE(HasStringTable(0x1000)) << "no module there";
}

// The user's language follows LANG on Linux; on Windows it is the process's own, English in the
// tests: the cases that need another user language are Linux's.
#if defined(_WIN32)
constexpr bool kUserLanguageFollowsLang = false;
#else
constexpr bool kUserLanguageFollowsLang = true;
#endif

// The neutral lookup: language 0, the thread's UI language, the user's, 0x0409, any.
TEST_F(StringTableReader, NeutralLookupFollowsTheSystemOrder) {
    // A threadLanguage of 0 leaves the thread's language alone. Id 0x130 has German and French
    // texts but no neutral or English one: a Japanese user gets the first block, German, and a
    // German user whose thread is set to 0x040C gets French, as the thread comes before the user.
    // Id 0x120 already stops at language 0.
    const struct {
        std::uint32_t id;
        const char* lang;
        std::uint16_t threadLanguage;
        const wchar_t* expected;
        bool byUserLanguage;
    } cases[] = {
        // clang-format off
        {0x120, "de_DE.UTF-8", 0, L"Neutral text", false},
        {0x130, "de_DE.UTF-8", 0, L"Deutscher Text", true},
        {0x130, "fr_FR.UTF-8", 0, L"Texte français", true},
        {0x130, "de_DE.UTF-8", 0x040C, L"Texte français", false},
        {0x130, "ja_JP.UTF-8", 0, L"Deutscher Text", false},  // none of them: the first block of any language
        {0x100, "de_DE.UTF-8", 0, L"Text of id 0x100", false},  // English
        // clang-format on
    };
    for (const auto& entry : cases) {
        if (entry.byUserLanguage && !kUserLanguageFollowsLang) continue;
        const ScopedEnvironmentVariable lang("LANG", entry.lang);
        std::optional<std::wstring> text;
        bool threadLanguageKept = true;
        // A thread of its own keeps the changed UI language away from later cases and tests. It is
        // joined at once, so the locals captured by reference outlive it and are complete when
        // they are read.
        std::thread([&] {
            if (entry.threadLanguage != 0) {
                Platform::SetThreadUILanguage(entry.threadLanguage);
                threadLanguageKept = Platform::GetThreadUILanguage() == entry.threadLanguage;
            }
            text = LoadStringFromModule(m_strings.GetHandle(), entry.id, kNeutralLanguage);
        }).join();
        // Wine keeps no UI language per thread (it reports the user's): nothing to check there.
        if (!threadLanguageKept) continue;
        EXPECT_EQ(text, std::optional<std::wstring>(entry.expected)) << entry.id << " " << entry.lang;
    }
}

TEST_F(StringTableReader, NeverReadsOutsideALyingTable) {
    const CLibrary badTable(TestModulePath("orvtest_badtable"));
    EXPECT_TRUE(HasStringTable(badTable.GetHandle()));
    EXPECT_EQ(LoadStringFromModule(badTable.GetHandle(), 0x100, 0x0409), L"ok");
    // String tables are stored in blocks of 16 ids. 0x101, 0x102 and 0x10F share the block of the
    // readable entry 0x100, so one good entry does not vouch for its neighbours; 0x110, 0x111 and
    // 0x120 fall into the two blocks after it.
    for (const std::uint32_t id : {0x101U, 0x102U, 0x10FU, 0x110U, 0x111U, 0x120U})
        EXPECT_EQ(LoadStringFromModule(badTable.GetHandle(), id, 0x0409), std::nullopt) << std::hex << id;
}

TEST_F(StringTableReader, FindsInTheListedModulesWithExactLanguageOnly) {
    const std::vector<ModuleHandle> modules{m_strings.GetHandle(), GetOwnModule()};
    EXPECT_EQ(FindStringInModules(modules, 25000, 0x0409, LoadStringMode::AllModules),
              L"The library %1 could not be loaded.");
    // A miss is an empty text here, where LoadStringFromModule gives no value. The list has the id
    // in English, which a French search must not take.
    EXPECT_EQ(FindStringInModules(modules, 25000, 0x040C, LoadStringMode::AllModules), L"");
    EXPECT_EQ(FindStringInModules(modules, 25000, 0x0409, LoadStringMode::MfcModules), L"") << "not an MFC module";
}

TEST_F(StringTableReader, IsMfcModuleGoesByTheFileName) {
    const CLibrary mfc(TestModulePath("mfc140u"));
    EXPECT_TRUE(IsMfcModule(mfc.GetHandle()));
    // This module has a string table too, so a table alone does not make an MFC module.
    EXPECT_FALSE(IsMfcModule(m_strings.GetHandle()));
    EXPECT_FALSE(IsMfcModule(GetOwnModule()));
}

TEST_F(StringResourceTest, IdsOutsideTheTableRangeGiveTheDefaultWithoutSearch) {
    // Cut to 16 bits, 0x10000 would turn into 0 and 0xFFFFFFFF into 0xFFFF, so the range has to be
    // judged on the full value. Both the cached and the direct search are held to this.
    for (const std::uint32_t id : {0U, 0x10000U, 0xFFFFFFFFU}) {
        EXPECT_EQ(GetCachedStringResource(id, L"default", 0, LoadStringMode::AllModules), L"default") << id;
        EXPECT_EQ(LoadStringFromLoadedModules(id, L"default", 0, LoadStringMode::AllModules), L"default") << id;
    }
}

TEST_F(StringResourceTest, IdsThatNoModuleHasEndInTheNotFoundAssertion) {
    // The message shows ids in decimal, so 0x6011 appears as 24593. LoadStringResource takes no
    // default text, so the ids refused above for their range end in the assertion as well.
    const struct {
        std::uint32_t id;
        LoadStringMode mode;
        const wchar_t* idText;
    } cases[] = {
        {0, LoadStringMode::AllModules, L"0"},
        {0x10000, LoadStringMode::AllModules, L"65536"},
        {0x6011, LoadStringMode::OwnModule, L"24593"},  // an empty entry of the own block
    };
    for (const auto& entry : cases) {
        const std::optional<COrvException> error = NotFoundError(entry.id, entry.mode);
        ASSERT_TRUE(error) << entry.id;
        EXPECT_EQ(error->GetCode(), COrvException::kAssertionError);
        EXPECT_EQ(error->GetDescription(), kNotFoundTemplate);
        // With position 0, rfind can match only at the very start, which makes this a prefix test.
        // The module list behind the prefix differs between systems and is left open.
        EXPECT_EQ(
            error->GetMessage().rfind(
                std::wstring(L"Resource string ") + entry.idText + L" not found for locale 'English_USA.1252'.", 0),
            0U)
            << error->GetMessage();
        if (entry.mode == LoadStringMode::OwnModule) {
            EXPECT_EQ(error->GetMessage().find(L"; "), std::wstring::npos) << "only the own module was searched";
        }
    }
}

TEST_F(StringResourceTest, NotFoundNamesTheSearchedModulesOwnFirst) {
    const CLibrary strings(TestModulePath("orvtest_strings"));
    // A copy in a folder whose path is longer than the message shows.
    const std::filesystem::path longFolder = m_store.Path() / std::string(120, 'f');
    // copy_file does not create folders. The 120 letters of the folder name alone exceed the 109
    // characters allowed below, so the path has to be shortened wherever the store lies.
    std::filesystem::create_directories(longFolder);
    const std::wstring copyName = TestModuleFile("copy");
    std::filesystem::copy_file(Text::NarrowUtf8(TestModulePath("orvtest_strings")),
                               longFolder / Text::NarrowUtf8(copyName));
    // Loaded from another path and under another name, the copy is a second module with a list
    // entry of its own.
    const CLibrary copy(Text::Widen((longFolder / Text::NarrowUtf8(copyName)).string()));

    const std::optional<COrvException> error = NotFoundError(0x7777, LoadStringMode::AllModules);
    ASSERT_TRUE(error);
    const std::wstring prefix =
        L"Resource string 30583 not found for locale 'English_USA.1252'.\n\nNone of these loaded modules contains "
        L"this string resource:\n";
    ASSERT_EQ(error->GetMessage().rfind(prefix, 0), 0U) << error->GetMessage();
    const std::wstring list = error->GetMessage().substr(prefix.size());
    const std::vector<std::wstring> names = SplitNames(list);
    ASSERT_GE(names.size(), 3U) << list;
    EXPECT_EQ(names.front(), Path::CompactPath(Module::GetModuleFilename(GetOwnModule())));
    // The own module is put in front and must not come again at its place among the loaded ones.
    EXPECT_EQ(std::count(names.begin(), names.end(), names.front()), 1);
    EXPECT_NE(std::find(names.begin(), names.end(), Path::CompactPath(Module::GetModuleFilename(strings.GetHandle()))),
              names.end())
        << list;
    const std::wstring shortened = Path::CompactPath(Module::GetModuleFilename(copy.GetHandle()));
    EXPECT_LE(shortened.size(), 109U);
    EXPECT_NE(shortened.find(L"..."), std::wstring::npos);
    EXPECT_NE(std::find(names.begin(), names.end(), shortened), names.end()) << list;
    for (const std::wstring& name : names)
        EXPECT_EQ(name.find(kModuleWithoutTable), std::wstring::npos) << "a module without table";

    EXPECT_EQ(error->GetArguments(),
              L"\nArg1: '30583'\nArg2: 'English_USA.1252'\nArg3: '" + list + L"'\nArg4: ''\nArg5: ''");
    EXPECT_NE(error->GetSource().find(L"Function: 'Orvane::Text::LoadStringResource()'   \nFile: "
                                      L"'tools\\common\\text\\orvtext'"),
              std::wstring::npos)
        << error->GetSource();
}

TEST_F(StringResourceTest, MfcModeSearchesOnlyTheMfcModules) {
    const CLibrary strings(TestModulePath("orvtest_strings"));
    // The last check finds the id in orvtest_strings, so it is the mode that makes this lookup
    // fail. The order matters as well: a miss in MFC mode must not be remembered for AllModules.
    const std::optional<COrvException> error = NotFoundError(0x110, LoadStringMode::MfcModules);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetMessage().find(TestModuleFile("orvtest_strings")), std::wstring::npos) << error->GetMessage();
    EXPECT_EQ(LoadStringResource(0x110, LoadStringMode::AllModules), L"Text of id 0x110");
}

TEST_F(StringResourceTest, AFoundTextIsServedFromTheCacheAfterItsModuleIsGone) {
    {
        const CLibrary strings(TestModulePath("orvtest_strings"));
        EXPECT_EQ(LoadStringResource(0x100, LoadStringMode::AllModules), L"Text of id 0x100");
    }
    // If something else still held the module, it could supply the text, and the second lookup
    // would prove nothing about the cache.
    ASSERT_FALSE(IsLoaded(TestModuleFile("orvtest_strings")));
    EXPECT_EQ(LoadStringResource(0x100, LoadStringMode::AllModules), L"Text of id 0x100");
    EXPECT_EQ(static_cast<std::uint32_t>(COrvException(StringId{0x100}).GetCode()), 0x80430200U);
}

// The configured language is set once per process: these run in processes of their own.
TEST_F(StringResourceTest, LanguageComesFromTheSettingElseFromTheUser) {
    // 1031 is 0x0407 and 1033 is 0x0409. In the first two rows the setting and LANG disagree and
    // the setting wins; the others have no setting. tableLanguage names the language of the own
    // table that the texts must equal, which for a French user is English.
    const struct {
        std::optional<std::uint32_t> lcid;
        const char* lang;
        std::uint16_t tableLanguage;
        const std::wstring& cameraNotFound;
        bool byUserLanguage;
    } cases[] = {
        {1031, "en_US.UTF-8", 0x0407, kCameraNotFoundGerman, false},
        {1033, "de_DE.UTF-8", 0x0409, kCameraNotFoundEnglish, false},
        {std::nullopt, "de_DE.UTF-8", 0x0407, kCameraNotFoundGerman, true},
        // French is not in the table: the neutral lookup of the own module gives English.
        {std::nullopt, "fr_FR.UTF-8", 0x0409, kCameraNotFoundEnglish, false},
    };
    for (const auto& entry : cases) {
        if (entry.byUserLanguage && !kUserLanguageFollowsLang) continue;
        if (entry.lcid)
            m_store.SetConfiguredLcid(*entry.lcid);
        else
            m_store.ClearConfiguredLanguage();
        const ScopedEnvironmentVariable lang("LANG", entry.lang);
        ORV_EXPECT_IN_FRESH_PROCESS([&entry] {
            // Differences are gathered and returned as a text instead of being raised by EXPECT
            // macros, because the body runs in a process other than the test's.
            Mismatches mismatches;
            mismatches.Equal(LoadStringResource(kMsgCameraNotFound, LoadStringMode::AllModules), entry.cameraNotFound,
                             "kMsgCameraNotFound");
            // Both ends are included and the optional is dereferenced unchecked, so an id added to
            // this range needs an entry in the German and in the English table.
            for (std::uint32_t id = kMsgDriverNotFound; id <= kMsgAuxiliaryCameraAsMain; ++id)
                mismatches.Equal(LoadStringResource(id, LoadStringMode::AllModules),
                                 *LoadStringFromModule(GetOwnModule(), id, entry.tableLanguage), Mismatches::Hex(id));
            return mismatches.GetText();
        });
    }
}

TEST_F(StringResourceTest, TheMfcSatelliteFollowsTheLanguage) {
    // For French the English satellite is loaded instead, and as it has no French text the lookup
    // ends in the assertion; a null text marks that row.
    const struct {
        std::uint32_t lcid;
        std::wstring loaded;
        std::wstring notLoaded;
        const wchar_t* text;  // the satellite's text, if the language has one
    } cases[] = {
        {0x0407, TestModuleFile("mfc140deu"), TestModuleFile("mfc140enu"), L"Deutscher Satellitentext"},
        {0x040C, TestModuleFile("mfc140enu"), TestModuleFile("mfc140deu"), nullptr},
    };
    for (const auto& entry : cases) {
        m_store.SetConfiguredLcid(entry.lcid);
        ORV_EXPECT_IN_FRESH_PROCESS([&entry] {
            Mismatches mismatches;
            // The satellite belongs to this module, so it has to be loaded before the lookup.
            // Which satellite came in is checked after the lookup, since it is the search that
            // loads it.
            const CLibrary mfc(TestModulePath("mfc140u"));
            if (entry.text)
                mismatches.Equal(LoadStringResource(0x7001, LoadStringMode::MfcModules), entry.text, "satellite text");
            else
                mismatches.Check(NotFoundError(0x7001, LoadStringMode::MfcModules).has_value(),
                                 "the English satellite has no French text");
            mismatches.Check(IsLoaded(entry.loaded), "satellite not loaded");
            mismatches.Check(!IsLoaded(entry.notLoaded), "the other satellite loaded");
            return mismatches.GetText();
        });
    }
}

// Sixteen languages fill the table of prepared languages; a seventeenth, never recorded,
// loads its satellite at every search, also after an MFC module appeared.
TEST_F(StringResourceTest, ASeventeenthLanguageStillLoadsItsSatellite) {
    ORV_EXPECT_IN_FRESH_PROCESS([] {
        Mismatches mismatches;
        // These are primary language ids. 0x07, German, is left out so that it comes as the
        // seventeenth. The returned texts do not matter; the calls are made to fill the table.
        for (const std::uint16_t primary :
             {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11})
            LoadStringFromLoadedModules(0x7001, L"", primary, LoadStringMode::MfcModules);
        // Without the MFC module the default comes back. If this miss were recorded for German,
        // the same call after loading mfc140u would miss again.
        mismatches.Equal(LoadStringFromLoadedModules(0x7001, L"", 0x07, LoadStringMode::MfcModules), L"",
                         "before the MFC module");
        const CLibrary mfc(TestModulePath("mfc140u"));
        Module::GetLoadedModules(true);
        mismatches.Equal(LoadStringFromLoadedModules(0x7001, L"", 0x07, LoadStringMode::MfcModules),
                         L"Deutscher Satellitentext", "after the MFC module");
        return mismatches.GetText();
    });
}

TEST_F(StringResourceTest, ColdLookupsOnManyThreadsAllFindTheirText) {
    m_store.SetConfiguredLcid(0x0407);
    // In a fresh process no text is cached yet, so the eight threads, which ask for the same ids
    // in the same order, meet in cold lookups.
    ORV_EXPECT_IN_FRESH_PROCESS([] {
        const CLibrary strings(TestModulePath("orvtest_strings"));
        std::mutex lock;
        Mismatches mismatches;
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 8; ++thread) {
            threads.emplace_back([&] {
                for (std::uint32_t id = kMsgDriverNotFound; id <= kMsgAuxiliaryCameraAsMain; ++id) {
                    // The lookup stays outside the lock so that the threads can overlap in it; the
                    // lock guards the shared mismatches. It is released at the end of each pass,
                    // so taking it again after the loop cannot block the thread on itself.
                    const std::wstring text = LoadStringResource(id, LoadStringMode::AllModules);
                    const std::lock_guard<std::mutex> guard(lock);
                    mismatches.Equal(text, *LoadStringFromModule(GetOwnModule(), id, 0x0407), Mismatches::Hex(id));
                }
                const std::wstring text = LoadStringResource(25000, LoadStringMode::AllModules);
                const std::lock_guard<std::mutex> guard(lock);
                mismatches.Equal(text, L"Die Bibliothek %1 konnte nicht geladen werden.", "25000");
            });
        }
        // The threads use locals by reference, so they must end before the result is read and
        // those locals go. A std::thread destroyed while still joinable would terminate the
        // process.
        for (std::thread& thread : threads) thread.join();
        return mismatches.GetText();
    });
}

}  // namespace
}  // namespace Orvane::Text
