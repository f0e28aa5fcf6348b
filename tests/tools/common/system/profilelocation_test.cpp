/*
 * Checks how CProfileLocation turns a root, company, application, section and value prefix into a
 * place in the settings store, or into an INI file when the company is empty. Each test gets its
 * own fixture object with a ScopedSettingsStore. Values go in through SetInt or directly through
 * the store's WriteValues, and are then checked from the other side, so reading and writing are
 * not merely tested against each other. Failures are caught with RaisedBy and compared by their
 * HRESULT codes.
 */
#include "tools/common/system/profilelocation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "orvpylonwrapper3x/orvexception.h"
#include "support/hresult.h"
#include "support/raisedexception.h"
#include "support/scopedsettingsstore.h"
#include "support/testfiles.h"
#include "support/wine.h"

namespace {

using namespace Orvane::Registry;
namespace fs = std::filesystem;

using Orvane::COrvException;
using OrvTest::Hresult;
using OrvTest::RaisedBy;
using OrvTest::ScopedSettingsStore;
using OrvTest::WriteFileText;
using ::testing::HasSubstr;

// The codes of the exceptions destroyed while it is installed.
class HookRecorder {
public:
    // The list outlives each recorder, so it is cleared here; otherwise codes from an earlier
    // recorder would show up in this one.
    HookRecorder() : m_previous(Orvane::SetExceptionHookAction(&Record)) { Codes().clear(); }
    ~HookRecorder() { Orvane::SetExceptionHookAction(m_previous); }
    // Record is a static function and has no object to write to, so the list it fills is static
    // too. Only one recorder should be in use at a time, because all of them share this list.
    static std::vector<std::int32_t>& Codes() {
        static std::vector<std::int32_t> codes;
        return codes;
    }

private:
    static void Record(const Orvane::COrvException& exception) noexcept { Codes().push_back(exception.GetCode()); }
    Orvane::ExceptionHookAction m_previous;
};

// The "SOFTWARE" level is spelled out only here: the locations under test are given "Orvane" and
// "Locale" and add it themselves.
const std::string kCompany = "HKEY_CURRENT_USER\\SOFTWARE\\Orvane";
const std::string kLocale = kCompany + "\\Locale";
const std::string kTool = kCompany + "\\Tool";

// How many of the names are the name, in any case.
std::ptrdiff_t CountWithoutCase(const std::vector<std::string>& names, const std::string& name) {
    return std::count_if(names.begin(), names.end(), [&](const std::string& candidate) {
        // The form of std::equal with both end iterators also compares the lengths, so a name that
        // merely starts the same is not counted.
        return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    });
}

class ProfileLocationTest : public ::testing::Test {
protected:
    // The language setting's location.
    const CProfileLocation m_locale{RootKey::CurrentUser, L"Orvane", L"Locale", L"", L""};
    ScopedSettingsStore m_store;
};

// A read does not add the application key: afterwards the company key is there, but it has no
// "Locale" below it.
TEST_F(ProfileLocationTest, MissingLocaleKeyReadsZeroAndLeavesTheCompanyKey) {
    EXPECT_EQ(0, m_locale.GetInt(L"LCID"));
    EXPECT_TRUE(m_store.HasKey(kCompany));
    EXPECT_TRUE(m_store.IsEmptyKey(kCompany));
}

#if !defined(_WIN32)
// A process without a usable home folder has no user hive: nothing is configured there, and
// reading builds no exception (each message lookup reads the setting); writing says why.
TEST_F(ProfileLocationTest, UserHiveThatCannotBeMadeReadsAsNotConfigured) {
    // A regular file cannot have a folder below it, so a home path that leads through this one can
    // never be created.
    const fs::path file = m_store.Path() / "file";
    WriteFileText(file, "not a folder");
    const std::wstring pathNotFound = L"The system cannot find the path specified.";
    struct Case {
        const char* what;
        std::string home;  // empty: unset
        std::int32_t code;
        std::wstring description;
    } const cases[] = {
        {"HOME unset", "", Hresult(0x800700CB), L"The environment variable that is needed is not set."},
        {"HOME below a file", (file / "home").string(), Hresult(0x80070003), pathNotFound},
        {"HOME a missing folder", (m_store.Path() / "nonexistent").string(), Hresult(0x80070003), pathNotFound},
    };
    for (const Case& c : cases) {
        const OrvTest::ScopedHomeOnlyEnvironment environment(c.home);
        {
            // The inner block removes the hook again before the write below, which is expected to
            // raise an exception.
            const HookRecorder hook;
            EXPECT_EQ(0, m_locale.GetInt(L"LCID")) << c.what;
            EXPECT_FALSE(m_locale.OpenSectionKey(true)) << c.what;
            EXPECT_TRUE(HookRecorder::Codes().empty()) << c.what;
        }
        const auto exception = RaisedBy<COrvException>([&] { m_locale.SetInt(L"LCID", 0x407); });
        ASSERT_TRUE(exception) << c.what;
        EXPECT_EQ(c.code, exception->GetCode()) << c.what;
        EXPECT_EQ(c.description, exception->GetDescription()) << c.what;
        // The error comes from the registry layer below CProfileLocation, so that layer is named
        // as its source.
        EXPECT_THAT(exception->GetSource(), HasSubstr(L"File: 'tools\\common\\system\\registryaccess'")) << c.what;
    }
    // The failed writes must not have created the missing home folder on the way.
    EXPECT_FALSE(fs::exists(m_store.Path() / "nonexistent"));
    EXPECT_FALSE(fs::exists(m_store.CurrentUser()));
}
#endif

TEST_F(ProfileLocationTest, SetIntCreatesTheChainAndGetIntReadsIt) {
    m_locale.SetInt(L"LCID", 0x407);
    EXPECT_EQ("\"LCID\"=dword:00000407\n", m_store.ReadValues(kLocale));
    // 0x407 is 4 * 256 + 7 = 1031. The second read shows that the case of a value name does not
    // matter.
    EXPECT_EQ(1031, m_locale.GetInt(L"LCID"));
    EXPECT_EQ(1031, m_locale.GetInt(L"lcid"));
}

TEST_F(ProfileLocationTest, KeysWrittenInAnotherCaseAreFound) {
    m_store.WriteValues("HKEY_CURRENT_USER\\software\\ORVANE\\locale", "\"LCID\"=dword:00000409\n");
    EXPECT_EQ(1033, m_locale.GetInt(L"LCID"));
    // A count of two would mean that the read had made its own "SOFTWARE" beside the existing
    // "software" instead of finding it.
    EXPECT_EQ(1, CountWithoutCase(m_store.SubKeys("HKEY_CURRENT_USER"), "software"));
    EXPECT_EQ(1, CountWithoutCase(m_store.SubKeys("HKEY_CURRENT_USER\\software"), "orvane"));
}

TEST_F(ProfileLocationTest, LcidStoredAsTextIsInvalidData) {
    // The text holds the right digits, but the type of the value decides: a string is refused and
    // not converted.
    m_store.WriteValues(kLocale, "\"LCID\"=\"1031\"\n");
    const auto exception = RaisedBy<COrvException>([&] { m_locale.GetInt(L"LCID"); });
    ASSERT_TRUE(exception);
    EXPECT_EQ(Hresult(0x8007000D), exception->GetCode());
    EXPECT_THAT(exception->GetSource(), HasSubstr(L"Orvane::Registry::GetProfileIntW"));
}

TEST_F(ProfileLocationTest, SectionAndPrefixNameTheKeyAndTheValue) {
    // The section becomes a key below the application, while the prefix is put before the value
    // name: "Main." and "Width" give "Main.Width". 640 is stored as 0x280.
    const CProfileLocation location(RootKey::CurrentUser, L"Orvane", L"Tool", L"Window", L"Main.", 2);
    location.SetInt(L"Width", 640);
    EXPECT_EQ("\"Main.Width\"=dword:00000280\n", m_store.ReadValues(kTool + "\\Window"));
    EXPECT_EQ(640, location.GetInt(L"Width"));
    EXPECT_EQ(0, location.GetInt(L"Height"));

    // The 32-bit view is the same store.
    const CProfileLocation view32(RootKey::CurrentUser, L"Orvane", L"Tool", L"Window", L"Main.", 1);
    EXPECT_EQ(640, view32.GetInt(L"Width"));
}

TEST_F(ProfileLocationTest, DeleteSectionRemovesTheNamedOrOwnSection) {
    const CProfileLocation location(RootKey::CurrentUser, L"Orvane", L"Tool", L"Window", L"");
    location.SetInt(L"Width", 1);
    const CProfileLocation other(RootKey::CurrentUser, L"Orvane", L"Tool", L"Other", L"");
    other.SetInt(L"Width", 2);

    // A name given here replaces the location's own section, so "Window" stays and its neighbour
    // "Other" goes, found in spite of the different case.
    location.DeleteSection(L"other");
    EXPECT_EQ(std::vector<std::string>{"Window"}, m_store.SubKeys(kTool));
    // An empty name means the location's own section, here "Window".
    location.DeleteSection(L"");
    EXPECT_TRUE(m_store.IsEmptyKey(kTool));
    EXPECT_NO_THROW(location.DeleteSection(L"Missing"));
}

TEST_F(ProfileLocationTest, DeleteSectionOfTheLocaleClearsItsValuesAndSubkeys) {
    m_locale.SetInt(L"LCID", 0x407);
    const CProfileLocation below(RootKey::CurrentUser, L"Orvane", L"Locale", L"Sub", L"");
    below.SetInt(L"X", 1);
    // This location has no section, so its own section is the application key itself. That key is
    // emptied but stays in place.
    m_locale.DeleteSection(L"");
    EXPECT_TRUE(m_store.HasKey(kLocale));
    EXPECT_TRUE(m_store.IsEmptyKey(kLocale));
    EXPECT_EQ(0, m_locale.GetInt(L"LCID"));
}

TEST_F(ProfileLocationTest, LocalMachineIsOnlyRead) {
    const CProfileLocation machine(RootKey::LocalMachine, L"Orvane", L"Locale", L"", L"");
    EXPECT_EQ(0, machine.GetInt(L"LCID"));
    EXPECT_FALSE(m_store.HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvane"));
    // With no company key under the local machine the write fails with "file not found" (2), as
    // the key is not created on demand.
    const auto notFound = RaisedBy<COrvException>([&] { machine.SetInt(L"LCID", 1); });
    ASSERT_TRUE(notFound);
    EXPECT_EQ(Hresult(0x80070002), notFound->GetCode());

    m_store.WriteValues("HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvane\\Locale", "\"LCID\"=dword:00000407\n");
    EXPECT_EQ(0x407, machine.GetInt(L"LCID"));
    EXPECT_TRUE(static_cast<bool>(machine.OpenApplicationKey(true)));

    // The company key is opened for reading only, so nothing can be created below it (Wine does
    // not check the rights of the parent key when it creates one).
    if (OrvTest::RunsUnderWine()) return;
    const CProfileLocation newApplication(RootKey::LocalMachine, L"Orvane", L"New", L"", L"");
    const auto denied = RaisedBy<COrvException>([&] { newApplication.SetInt(L"LCID", 1); });
    ASSERT_TRUE(denied);
    EXPECT_EQ(Hresult(0x80070005), denied->GetCode());
    EXPECT_FALSE(m_store.HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvane\\New"));
}

TEST_F(ProfileLocationTest, WithoutCompanyTheApplicationIsAnIniFile) {
    const fs::path file = m_store.Path() / "tool.ini";
    WriteFileText(file, "[Window]\nMain.Width=800\n");
    // With an empty company the application is the path of the file. The section selects
    // "[Window]", and the prefix again joins the key name to "Main.Width".
    const CProfileLocation ini(RootKey::CurrentUser, L"", file.wstring(), L"Window", L"Main.");
    EXPECT_EQ(800, ini.GetInt(L"Width"));
    EXPECT_EQ(0, ini.GetInt(L"Height"));
    // INI files can only be read through a location; writing gives "not supported" (0x32).
    const auto notSupported = RaisedBy<COrvException>([&] { ini.SetInt(L"Width", 1); });
    ASSERT_TRUE(notSupported);
    EXPECT_EQ(Hresult(0x80070032), notSupported->GetCode());
    EXPECT_TRUE(m_store.IsUntouched());

    // Building a location with neither company nor application raises nothing; the assertion comes
    // with the first read, when a file name is needed.
    const CProfileLocation unnamed(RootKey::CurrentUser, L"", L"", L"Window", L"");
    const auto assertion = RaisedBy<COrvException>([&] { unnamed.GetInt(L"Width"); });
    ASSERT_TRUE(assertion);
    EXPECT_EQ(COrvException::kAssertionError, assertion->GetCode());
}

TEST_F(ProfileLocationTest, UnknownViewIsRefused) {
    // The constructor itself checks the view, so the object does not have to be used for the
    // exception to appear.
    const auto exception =
        RaisedBy<COrvException>([] { CProfileLocation(RootKey::CurrentUser, L"Orvane", L"Locale", L"", L"", 3); });
    ASSERT_TRUE(exception);
    EXPECT_EQ(COrvException::kAssertionError, exception->GetCode());
}

}  // namespace
