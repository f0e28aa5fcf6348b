// The Windows platform layer against the system's own services (under Wine in the build):
// the registry, the system's message texts, the loader, the environment, the string-table
// resources the build compiles into this program, and the locale functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/environment.h"
#include "platform/lasterror.h"
#include "platform/locale.h"
#include "platform/modules.h"
#include "platform/settingsstore.h"
#include "platform/stringresources.h"
#include "platform/systemmessage.h"
#include "platform/win32errors.h"

namespace Orvane::Platform {
namespace {

namespace Store = SettingsStore;

// A key of this test's own below the current user's, removed before and after.
class RegistryTest : public ::testing::Test {
protected:
    // The key is named after the running test, for example
    // SOFTWARE\Orvane\PlatformTest\MissingKeysAndTheRootKeys, so the tests of this fixture never
    // meet each other's keys. GoogleTest knows the current test before it constructs the fixture,
    // which lets a member initialiser ask for it.
    const std::string m_name = "SOFTWARE\\Orvane\\PlatformTest\\" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The result is dropped because the key is normally absent here. The call matters after a run
    // that broke off: a key left over would turn the expected "not existed" and "file not found"
    // results around.
    void SetUp() override { static_cast<void>(Store::DeleteKeyTree(CurrentUser(), m_name)); }
    void TearDown() override { static_cast<void>(Store::DeleteKeyTree(CurrentUser(), m_name)); }
    static Store::KeyHandle CurrentUser() { return Store::PredefinedKey(Store::Root::CurrentUser); }
};

// Creating "\Sub" first makes its parent on the way. The second CreateKey, on the parent itself,
// therefore opens a key that is already there and has to report that it existed.
TEST_F(RegistryTest, KeysAndValuesRoundTrip) {
    Store::KeyHandle key = nullptr;
    // Starts as the opposite of the expected answer, so the check below fails if CreateKey leaves
    // it unwritten.
    bool existed = true;
    ASSERT_EQ(Store::CreateKey(CurrentUser(), m_name + "\\Sub", Store::kKeyRead | Store::kKeyWrite, key, existed),
              kErrorSuccess);
    EXPECT_FALSE(existed);
    EXPECT_EQ(Store::CloseKey(key), kErrorSuccess);
    ASSERT_EQ(Store::CreateKey(CurrentUser(), m_name, Store::kKeyRead | Store::kKeyWrite, key, existed), kErrorSuccess);
    EXPECT_TRUE(existed);

    const std::uint32_t lcid = 0x0407;
    // The size passed below is that of the array: five letters and the terminator, 6 units of 2
    // bytes, so 12 bytes are stored. Reading the value back as a string relies on that stored
    // terminator.
    const char16_t text[] = u"Grüße";
    EXPECT_EQ(Store::SetValue(key, "LCID", Store::kRegDword, &lcid, sizeof lcid), kErrorSuccess);
    EXPECT_EQ(Store::SetValue(key, "Name", Store::kRegSz, text, sizeof text), kErrorSuccess);

    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // A null buffer asks for type and size alone, and counts as success rather than as a buffer
    // too small.
    ASSERT_EQ(Store::QueryValue(key, "lcid", type, nullptr, size), kErrorSuccess);  // names without case
    EXPECT_EQ(type, Store::kRegDword);
    EXPECT_EQ(size, sizeof lcid);
    std::uint32_t read = 0;
    // The size goes both ways: the buffer's capacity in bytes before the call, the value's size
    // after it. It has to be set again before each read.
    size = sizeof read;
    ASSERT_EQ(Store::QueryValue(key, "LCID", type, &read, size), kErrorSuccess);
    EXPECT_EQ(read, lcid);

    // A buffer too small gets the size and is left as it was.
    char16_t small[3] = {u'a', u'b', u'c'};
    // 3 units are 6 bytes, too few for the 12 stored. The call reports the 12 in size, from which
    // a caller can allocate and ask again.
    size = sizeof small;
    EXPECT_EQ(Store::QueryValue(key, "Name", type, small, size), kErrorMoreData);
    EXPECT_EQ(size, sizeof text);
    EXPECT_EQ(std::u16string(small, 3), u"abc");
    char16_t whole[8] = {};
    size = sizeof whole;
    ASSERT_EQ(Store::QueryValue(key, "Name", type, whole, size), kErrorSuccess);
    EXPECT_EQ(type, Store::kRegSz);
    EXPECT_EQ(std::u16string(whole), u"Grüße");

    std::string name;
    // Enumeration goes by index from 0 until kErrorNoMoreItems. One subkey exists, so index 1 is
    // already past the end.
    EXPECT_EQ(Store::EnumerateSubKey(key, 0, name), kErrorSuccess);
    EXPECT_EQ(name, "Sub");
    EXPECT_EQ(Store::EnumerateSubKey(key, 1, name), kErrorNoMoreItems);
    // Two values exist, and the test expects them in the order they were set: "LCID" at index 0,
    // "Name" at 1.
    EXPECT_EQ(Store::EnumerateValue(key, 1, name, type), kErrorSuccess);
    EXPECT_EQ(name, "Name");
    EXPECT_EQ(Store::EnumerateValue(key, 2, name, type), kErrorNoMoreItems);

    EXPECT_EQ(Store::DeleteValue(key, "Name"), kErrorSuccess);
    EXPECT_EQ(Store::QueryValue(key, "Name", type, nullptr, size), kErrorFileNotFound);
    // An empty name empties the key itself and keeps it.
    EXPECT_EQ(Store::DeleteKeyTree(key, ""), kErrorSuccess);
    // The handle opened before the deletion still works, which shows that the key itself was kept.
    EXPECT_EQ(Store::EnumerateSubKey(key, 0, name), kErrorNoMoreItems);
    EXPECT_EQ(Store::EnumerateValue(key, 0, name, type), kErrorNoMoreItems);
    EXPECT_EQ(Store::CloseKey(key), kErrorSuccess);
}

TEST_F(RegistryTest, MissingKeysAndTheRootKeys) {
    Store::KeyHandle key = nullptr;
    // SetUp removed the key, so opening must fail; unlike CreateKey, OpenKey makes nothing.
    EXPECT_EQ(Store::OpenKey(CurrentUser(), m_name, Store::kKeyRead, key), kErrorFileNotFound);
    EXPECT_EQ(Store::CreateHive(Store::Root::CurrentUser), kErrorSuccess);
    // Closing a root key does nothing: it stays usable.
    EXPECT_EQ(Store::CloseKey(CurrentUser()), kErrorSuccess);
    bool existed = false;
    ASSERT_EQ(Store::CreateKey(CurrentUser(), m_name, Store::kKeyRead, key, existed), kErrorSuccess);
    EXPECT_EQ(Store::CloseKey(key), kErrorSuccess);
}

TEST(SystemMessageText, TheSystemsOwnTexts) {
    EXPECT_FALSE(SystemMessageText(kErrorFileNotFound).empty());
    // 0x80070000 is the HRESULT form of a Win32 error. With error 2 in its low 16 bits it becomes
    // 0x80070002, which must give the same text as the plain 2.
    EXPECT_EQ(SystemMessageText(0x80070000U | kErrorFileNotFound), SystemMessageText(kErrorFileNotFound));
    const std::string text = Win32ErrorText(kErrorAccessDenied);
    ASSERT_FALSE(text.empty());
    // Windows ends its message texts with a line break; callers get the text without it.
    EXPECT_NE(text.back(), '\n');
    // A number the system has no text for gives an empty string, not a substitute text.
    EXPECT_EQ(SystemMessageText(0x2FFFFU), "");
    // The system's errors are Win32 numbers already; an errno of the run-time maps.
    EXPECT_EQ(Win32ErrorFromSystemError(5), kErrorAccessDenied);
    EXPECT_EQ(Win32ErrorFromErrno(ENOENT), kErrorFileNotFound);
}

// An object with static storage lies inside the program's own image, so its address leads
// ModuleFromAddress to this program.
const int kMarker = 0;

TEST(Modules, TheLoadersListAndLibraries) {
    const std::vector<ModuleHandle> modules = EnumerateModules();
    ASSERT_FALSE(modules.empty());
    EXPECT_EQ(modules.front(), ModuleFromAddress(&kMarker));
    std::string path;
    ASSERT_TRUE(GetModulePath(modules.front(), path));
    EXPECT_NE(path.find("win32platform_test.exe"), std::string::npos) << path;

    // Kernel32 is loaded in every Windows process, so this needs no file of the test's own.
    const ModuleHandle kernel = LoadModule("kernel32.dll", kLoadDefault);
    ASSERT_NE(kernel, kNoModule);
    EXPECT_NE(FindOwnSymbol(kernel, "GetProcAddress"), nullptr);
    EXPECT_EQ(FindOwnSymbol(kernel, "NoSuchFunction"), nullptr);
    EXPECT_TRUE(UnloadModule(kernel));

    // The same library loaded above with kLoadDefault, so the refusal is due to the flags value 1.
    // The error is read directly after the failed call, before another call can replace it.
    EXPECT_EQ(LoadModule("kernel32.dll", 1), kNoModule);
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
    EXPECT_EQ(LoadModule("orv-no-such-library.dll", kLoadDefault), kNoModule);
    EXPECT_EQ(GetLastError(), kErrorModNotFound);
    // The counterpart of kMarker: a stack address belongs to no loaded module.
    int onTheStack = 0;
    EXPECT_EQ(ModuleFromAddress(&onTheStack), kNoModule);
}

TEST(Environment, ValuesInUtf8AndUnsetVariables) {
    EXPECT_EQ(GetEnvironmentVariable("ORV_PLATFORM_TEST_NEVER_SET"), std::nullopt);
    // The empty string is a value of its own: a variable set to "" reads back as "", while one
    // never set gives nullopt.
    for (const std::string value : {"plain", "Grüße", ""}) {
        ASSERT_TRUE(SetEnvironmentVariable("ORV_PLATFORM_TEST", value));
        EXPECT_EQ(GetEnvironmentVariable("ORV_PLATFORM_TEST"), value);
    }
    EXPECT_EQ(kPathListSeparator, ';');
    EXPECT_EQ(kFolderSeparator, '\\');
    EXPECT_TRUE(GetCommonApplicationDataFolder().has_value());
    EXPECT_EQ(GetCanonicalPath("Z:\\orv\\no\\such\\folder"), std::nullopt);
}

TEST(StringResources, TheBlocksThisProgramCarries) {
    const ModuleHandle self = ModuleFromAddress(&kMarker);
    EXPECT_TRUE(HasStringTable(self));
    EXPECT_FALSE(HasStringTable(kNoModule));
    // Id 0x6000 is the first of block 0x601 in English and German.
    for (const std::uint16_t language : {kLanguageEnglishUs, kLanguageGermanGermany}) {
        // A string-table block holds 16 strings and blocks count from 1: 0x6000 / 16 + 1 is 0x600
        // + 1, block 0x601.
        const auto block = FindStringBlock(self, 0x6000 / 16 + 1, language);
        ASSERT_TRUE(block.has_value()) << language;
        ASSERT_FALSE(block->empty());
        // Each string in a block is preceded by its length, so a first unit above 0 means that id
        // 0x6000 has a text.
        EXPECT_GT((*block)[0], 0) << language;
    }
    // 0x040C is French: a language that is asked for by number but not carried gets nothing, with
    // no fallback to another. The neutral language below does find a block.
    EXPECT_EQ(FindStringBlock(self, 0x6000 / 16 + 1, 0x040C), std::nullopt);
    EXPECT_TRUE(FindStringBlock(self, 0x6000 / 16 + 1, kNeutralLanguage).has_value());
    EXPECT_EQ(FindStringBlock(self, 0x7000 / 16 + 1, kLanguageEnglishUs), std::nullopt);
}

TEST(Locale, DefaultLocalesAndTheirFacts) {
    // The low ten bits name the language, the bits above them the country variant. A bare language
    // gets its default variant, 0x0007 becoming 0x0407, while a full locale such as Austrian
    // German, 0x0C07, comes back unchanged.
    const struct {
        std::uint32_t locale;
        std::uint32_t expected;
    } cases[] = {{0x0007, 0x0407}, {0x0009, 0x0409}, {0x0407, 0x0407}, {0x0C07, 0x0C07}};
    for (const auto& c : cases) EXPECT_EQ(GetDefaultLocale(c.locale), c.expected) << std::hex << c.locale;
    const auto german = FindLocaleInfo(0x0407);
    ASSERT_TRUE(german.has_value());
    EXPECT_EQ(german->englishLanguageName, "German");
    EXPECT_EQ(german->countryAbbreviation, "DEU");
    EXPECT_EQ(german->ansiCodePage, 1252U);
    // Checks that the POSIX name is one the run-time's own locale function accepts, not merely a
    // text in a table.
    EXPECT_TRUE(SetRuntimeLocale(LocaleCategory::Collation, german->posixName)) << german->posixName;
    // The user's language differs between machines, so the test asks just that its primary part is
    // set.
    EXPECT_NE(GetUserUILanguage() & kPrimaryLanguageMask, 0);
}

}  // namespace
}  // namespace Orvane::Platform
