/*
 * Checks the functions that open, create, delete and close registry keys and read and write
 * numbers in them, along with the shared key owner CSharedHKey and the INI reader. Results are
 * compared with what ScopedSettingsStore shows of the stored data, and failures with the HRESULT
 * and the function name that the exception carries. Keys from CreateKey and OpenKey are raw
 * handles that must be closed once, by CloseKey or by a CSharedHKey that takes them over. The INI
 * tests need no keys and use the store only as a folder for their file.
 */
#include "tools/common/system/registryaccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvpylonwrapper3x/orvexception.h"
#include "platform/win32errors.h"
#include "support/hresult.h"
#include "support/raisedexception.h"
#include "support/scopedsettingsstore.h"
#include "support/testfiles.h"
#include "support/wine.h"
#include "tools/common/system/inifile.h"
#include "tools/common/text/textconversion.h"

namespace {

using namespace Orvane::Registry;
using ::testing::HasSubstr;
namespace Store = Orvane::Platform::SettingsStore;
namespace fs = std::filesystem;

using Orvane::COrvException;
using OrvTest::Hresult;
using OrvTest::RaisedBy;
using OrvTest::ScopedSettingsStore;
using OrvTest::WriteFileText;

// The assertion message quotes the condition as text, so a test using this has to be changed along
// with the wording of the condition in the code.
std::wstring ConditionMessage(const std::wstring& expression) {
    return L"This condition is false:\n\n   '" + expression + L"'";
}

// How many of the names are the name, in any case.
std::ptrdiff_t CountWithoutCase(const std::vector<std::string>& names, const std::string& name) {
    return std::count_if(names.begin(), names.end(), [&](const std::string& candidate) {
        return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    });
}

// The keys the tests make directly below the current user's root: a fresh store has none of
// them, but on Windows the registry outlives the test, so they are removed before and after.
class RegistryAccessTest : public ::testing::Test {
protected:
    // Members are built before this body runs and destroyed after the destructor's body, so
    // m_store is in place during both removals.
    RegistryAccessTest() { RemoveTestKeys(); }
    ~RegistryAccessTest() override { RemoveTestKeys(); }
    HKey CurrentUser() const { return PredefinedKey(RootKey::CurrentUser); }
    static void RemoveTestKeys() {
        // The result is dropped on purpose: most tests make only some of these keys, or none, and
        // a missing one is no failure here.
        for (const char* name : {"Key", "Closed", "New"})
            static_cast<void>(Store::DeleteKeyTree(Store::PredefinedKey(Store::Root::CurrentUser), name));
    }
    ScopedSettingsStore m_store;
};

TEST(FromAccessFlagsTest, GivesTheKeyRightsOfEachCombination) {
    struct FlagsCase {
        AccessFlags flags;
        std::uint32_t rights;
    };
    // Without ReadOnly the rights are read and write together: 0x20019 | 0x20006 = 0x2001F. The
    // view flags then add one bit each, 0x200 for the 32-bit and 0x100 for the 64-bit view, so
    // ReadOnly with WOW64_32 gives 0x20219.
    const std::vector<FlagsCase> cases = {
        {AccessFlags::None, 0x2001F},
        {AccessFlags::ReadOnly, 0x20019},
        {AccessFlags::WOW64_32, 0x2021F},
        {AccessFlags::WOW64_64, 0x2011F},
        {AccessFlags::ReadOnly | AccessFlags::WOW64_32, 0x20219},
        {AccessFlags::ReadOnly | AccessFlags::WOW64_64, 0x20119},
    };
    for (const FlagsCase& flagsCase : cases)
        EXPECT_EQ(flagsCase.rights, FromAccessFlags(flagsCase.flags)) << static_cast<int>(flagsCase.flags);
}

TEST(FromAccessFlagsTest, BothViewsRaiseTheConditionAssertion) {
    const auto exception = RaisedBy<COrvException>(
        [] { FromAccessFlags(AccessFlags::ReadOnly | AccessFlags::WOW64_32 | AccessFlags::WOW64_64); });
    ASSERT_TRUE(exception);
    EXPECT_EQ(COrvException::kAssertionError, exception->GetCode());
    EXPECT_EQ(ConditionMessage(L"!((accessFlags & AccessFlags::WOW64_32) == AccessFlags::WOW64_32 && "
                               L"(accessFlags & AccessFlags::WOW64_64) == AccessFlags::WOW64_64)"),
              exception->GetMessage());
    EXPECT_THAT(exception->GetSource(), HasSubstr(L"Function: 'Orvane::Registry::FromAccessFlags()'"));
    EXPECT_THAT(exception->GetSource(), HasSubstr(L"File: 'tools\\common\\system\\registryaccess'"));
}

// A null parent is passed through quietly, so a caller can chain an open that found nothing into
// the next call. A missing key is likewise reported as null and not as an exception, and none of
// these calls may create anything.
TEST_F(RegistryAccessTest, NullParentGivesNoKeyAndMissingKeysAreNoErrors) {
    EXPECT_EQ(nullptr, OpenKey(nullptr, L"SOFTWARE", AccessFlags::None));
    EXPECT_EQ(nullptr, CreateKey(nullptr, L"SOFTWARE", AccessFlags::None));
    EXPECT_NO_THROW(DeleteSubKey(nullptr, L"SOFTWARE"));
    EXPECT_NO_THROW(CloseKey(nullptr));
    EXPECT_EQ(nullptr, OpenKey(CurrentUser(), L"SOFTWARE\\Missing", AccessFlags::ReadOnly));
    EXPECT_NO_THROW(DeleteSubKey(CurrentUser(), L"SOFTWARE\\Missing"));
    EXPECT_TRUE(m_store.IsUntouched());
}

TEST_F(RegistryAccessTest, CreateKeyReturnsAnExistingKeyWithWriteRights) {
    const CSharedHKey created(CreateKey(CurrentUser(), L"SOFTWARE\\Orvane", AccessFlags::None));
    // The flags ask for reading only, yet the write through this handle below must succeed:
    // CreateKey gives write rights in any case. The other spelling must lead to the same key and
    // not to a second one.
    const CSharedHKey again(CreateKey(CurrentUser(), L"software\\orvane", AccessFlags::ReadOnly));
    EXPECT_EQ(1, CountWithoutCase(m_store.SubKeys("HKEY_CURRENT_USER"), "software"));
    EXPECT_EQ(1, CountWithoutCase(m_store.SubKeys("HKEY_CURRENT_USER\\SOFTWARE"), "orvane"));
    EXPECT_TRUE(m_store.IsEmptyKey("HKEY_CURRENT_USER\\SOFTWARE\\Orvane"));
    EXPECT_NO_THROW(SetProfileIntW(again.Get(), L"LCID", 0x407));
    // The value was written through the other handle, which shows that both refer to one key.
    EXPECT_EQ(0x407, GetProfileIntW(created.Get(), L"LCID", 0));
}

TEST_F(RegistryAccessTest, ReadOnlyKeyRefusesWritesWithAccessDenied) {
    // The key has to exist before it can be opened, and the handle from creating it is closed at
    // once because it would allow writing.
    CloseKey(CreateKey(CurrentUser(), L"Key", AccessFlags::None));
    const CSharedHKey readOnly(OpenKey(CurrentUser(), L"Key", AccessFlags::ReadOnly));
    const auto exception = RaisedBy<COrvException>([&] { SetProfileIntW(readOnly.Get(), L"LCID", 1); });
    ASSERT_TRUE(exception);
    EXPECT_EQ(Hresult(0x80070005), exception->GetCode());
    EXPECT_THAT(exception->GetSource(), HasSubstr(L"Function: 'Orvane::Registry::SetProfileIntW()'"));
}

TEST_F(RegistryAccessTest, DeleteSubKeyRemovesTheWholeTree) {
    const CSharedHKey key(CreateKey(CurrentUser(), L"Key\\Sub\\Deeper", AccessFlags::None));
    SetProfileIntW(key.Get(), L"A", 1);
    // The deleted key still has a subkey with a value, and a handle to that subkey is open. The
    // path is matched without regard to case, and only its last part is removed, so "Key" stays.
    DeleteSubKey(CurrentUser(), L"KEY\\sub");
    EXPECT_EQ(nullptr, OpenKey(CurrentUser(), L"Key\\Sub", AccessFlags::ReadOnly));
    EXPECT_TRUE(m_store.HasKey("HKEY_CURRENT_USER\\Key"));
}

TEST_F(RegistryAccessTest, GetProfileIntWTakesOnlyA32BitNumberValue) {
    struct ValueCase {
        const char* line;  // the stored value "V", as the store writes it
        std::int32_t value;
        std::int32_t code;  // 0: no exception
    };
    // In the stored form hex(4) is the 32-bit number type with its bytes written out, so a wrong
    // length can be tried. Eight bytes do not fit and give "more data" (0xEA); two bytes fit but
    // are no full number and give "invalid data" (0x0D). Plain hex holds the four right bytes and
    // is still refused, because its type is binary.
    const std::vector<ValueCase> cases = {
        {"\"V\"=dword:00000407", 0x407, 0},
        {"\"V\"=dword:ffffffff", -1, 0},
        {"\"Other\"=dword:00000001", 42, 0},  // missing: the default
        {"\"V\"=\"1031\"", 0, Hresult(0x8007000D)},
        {"\"V\"=\"\"", 0, Hresult(0x8007000D)},
        {"\"V\"=hex:07,04,00,00", 0, Hresult(0x8007000D)},
        {"\"V\"=hex(b):07,04,00,00,00,00,00,00", 0, Hresult(0x8007000D)},
        {"\"V\"=hex(4):07,04,00,00,00,00,00,00", 0, Hresult(0x800700EA)},
        {"\"V\"=hex(4):07,04", 0, Hresult(0x8007000D)},
    };
    // One handle serves all cases, so each read must see what was written after the key was
    // opened.
    const CSharedHKey key(CreateKey(CurrentUser(), L"Key", AccessFlags::None));
    for (const ValueCase& valueCase : cases) {
        // Writing must replace the values already in the key: the case with only "Other" expects
        // "V" from the case before it to be gone.
        m_store.WriteValues("HKEY_CURRENT_USER\\Key", std::string(valueCase.line) + "\n");
        if (valueCase.code == 0) {
            // The default of 42 equals none of the stored numbers, so it shows that the value was
            // not found.
            EXPECT_EQ(valueCase.value, GetProfileIntW(key.Get(), L"V", 42)) << valueCase.line;
            continue;
        }
        const auto exception = RaisedBy<COrvException>([&] { GetProfileIntW(key.Get(), L"V", 42); });
        ASSERT_TRUE(exception) << valueCase.line;
        EXPECT_EQ(valueCase.code, exception->GetCode()) << valueCase.line;
        EXPECT_THAT(exception->GetSource(), HasSubstr(L"Function: 'Orvane::Registry::GetProfileIntW()'"));
    }
    // A null key reads like a missing value, which lets a caller pass on the result of an OpenKey
    // that found nothing.
    EXPECT_EQ(42, GetProfileIntW(nullptr, L"V", 42));
    // A name holding a zero is no other value's name.
    m_store.WriteValues("HKEY_CURRENT_USER\\Key", "\"V\"=dword:00000407\n");
    // The explicit length of 3 keeps the zero and the "x" in the name. If the name were cut at the
    // zero, "V" would be found and 0x407 returned.
    EXPECT_EQ(42, GetProfileIntW(key.Get(), std::wstring(L"V\0x", 3), 42));
}

TEST_F(RegistryAccessTest, SetProfileIntWWritesANumberValue) {
    const CSharedHKey key(CreateKey(CurrentUser(), L"Key", AccessFlags::None));
    SetProfileIntW(key.Get(), L"Négatif", -2);
    EXPECT_EQ(-2, GetProfileIntW(key.Get(), L"négatif", 0));
    // The number is stored as its 32-bit two's complement, so -2 becomes fffffffe, and the name
    // appears as UTF-8, where "é" takes two bytes.
    EXPECT_EQ("\"N\xC3\xA9gatif\"=dword:fffffffe\n", m_store.ReadValues("HKEY_CURRENT_USER\\Key"));
    // Writing differs from reading here: a null key gives "invalid handle" (6), since a value that
    // cannot be stored must not be lost silently.
    const auto invalidHandle = RaisedBy<COrvException>([] { SetProfileIntW(nullptr, L"A", 1); });
    ASSERT_TRUE(invalidHandle);
    EXPECT_EQ(Hresult(0x80070006), invalidHandle->GetCode());
    // A name with a zero inside is merely not found when read, but is an invalid parameter (0x57)
    // when written.
    const auto invalidName = RaisedBy<COrvException>([&] { SetProfileIntW(key.Get(), std::wstring(L"A\0x", 3), 1); });
    ASSERT_TRUE(invalidName);
    EXPECT_EQ(Hresult(0x80070057), invalidName->GetCode());
}

TEST_F(RegistryAccessTest, StoreFailuresRaiseTheSystemErrorWithTheOperation) {
    struct FailureCase {
        const char* operation;
        std::int32_t code;
        std::function<void()> call;
    };
    // Closing leaves the handle's number in this variable, so it can be used below as a handle
    // that is no longer valid.
    const HKey closed = CreateKey(CurrentUser(), L"Closed", AccessFlags::None);
    CloseKey(closed);
    // An empty path opens the parent itself, here the user's root with reading rights only, under
    // which no key may be created.
    const CSharedHKey readOnly(OpenKey(CurrentUser(), L"", AccessFlags::ReadOnly));
    const std::vector<FailureCase> cases = {
#if !defined(_WIN32)
        // (the registry takes ".." as a name)
        {"OpenKey", Hresult(0x8007007B), [&] { OpenKey(CurrentUser(), L"a\\..\\b", AccessFlags::None); }},
#endif
        {"OpenKey", Hresult(0x8007007B),
         [&] { OpenKey(CurrentUser(), std::wstring(L"SOFTWARE\0x", 10), AccessFlags::None); }},
        {"CreateKey", Hresult(0x80070005), [&] { CreateKey(readOnly.Get(), L"New", AccessFlags::None); }},
        {"DeleteSubKey", Hresult(0x80070006), [&] { DeleteSubKey(closed, L"Sub"); }},
        {"CloseKey", Hresult(0x80070006), [&] { CloseKey(closed); }},
        {"GetProfileIntW", Hresult(0x80070006), [&] { GetProfileIntW(closed, L"A", 0); }},
    };
    for (const FailureCase& failure : cases) {
        // Wine does not check the rights of the parent key when it creates one.
        if (failure.code == Hresult(0x80070005) && OrvTest::RunsUnderWine()) continue;
        const auto exception = RaisedBy<COrvException>(failure.call);
        ASSERT_TRUE(exception) << failure.operation;
        EXPECT_EQ(failure.code, exception->GetCode()) << failure.operation;
        // The operation doubles as the expected function name: each exception has to name the
        // function that was called, not a helper below it.
        EXPECT_THAT(exception->GetSource(),
                    HasSubstr(L"Function: 'Orvane::Registry::" + Orvane::Text::Widen(failure.operation) + L"()'"));
        EXPECT_THAT(exception->GetSource(), HasSubstr(L"File: 'tools\\common\\system\\registryaccess'"));
    }
}

// The hook records what passes through it; the tests that install it restore it.
std::vector<std::int32_t>& HookedCodes() {
    // The hook is a plain function without an object, so the list it fills has to be static. It
    // keeps its contents between tests and must be cleared before use.
    static std::vector<std::int32_t> codes;
    return codes;
}
void RecordCode(const Orvane::COrvException& exception) noexcept { HookedCodes().push_back(exception.GetCode()); }

TEST_F(RegistryAccessTest, SharedKeyClosesWithItsLastOwner) {
    const HKey key = CreateKey(CurrentUser(), L"Key", AccessFlags::None);
    {
        CSharedHKey first(key);
        const CSharedHKey second = first;
        // Giving up one of two owners must leave the key open: the read through the other one
        // still works and returns its default, as "A" was not written.
        first.Reset();
        EXPECT_FALSE(first);
        EXPECT_EQ(key, second.Get());
        EXPECT_EQ(0, GetProfileIntW(second.Get(), L"A", 0));
    }
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // The store is asked directly because it returns the error as a code, where GetProfileIntW
    // would raise an exception.
    EXPECT_EQ(Orvane::Platform::kErrorInvalidHandle, Store::QueryValue(key, "A", type, nullptr, size));
    EXPECT_EQ(nullptr, CSharedHKey().Get());
    EXPECT_EQ(nullptr, CSharedHKey(nullptr).Get());
}

TEST_F(RegistryAccessTest, CloseFailureOfTheLastOwnerGoesToTheHookOnly) {
    const HKey key = CreateKey(CurrentUser(), L"Key", AccessFlags::None);
    // Held by pointer so that the last owner is destroyed exactly inside the EXPECT_NO_THROW
    // below.
    auto owner = std::make_unique<CSharedHKey>(key);
    CloseKey(key);  // behind the owner's back
    HookedCodes().clear();
    const auto previous = Orvane::SetExceptionHookAction(&RecordCode);
    // The owner closes a handle that is already closed. The error cannot leave a destructor, so
    // the hook is the only place where it shows.
    EXPECT_NO_THROW(owner.reset());
    Orvane::SetExceptionHookAction(previous);
    EXPECT_THAT(HookedCodes(), ::testing::Contains(Hresult(0x80070006)));
}

// A character outside the 16-bit range: two UTF-16 units, one wchar_t on Linux.
const std::wstring kSmiley = Orvane::Text::Widen("\xF0\x9F\x98\x80");

// The count constructor of std::wstring repeats a single wchar_t, which is not enough where the
// character takes two of them.
std::wstring Repeated(const std::wstring& text, std::size_t count) {
    std::wstring repeated;
    for (std::size_t i = 0; i < count; ++i) repeated += text;
    return repeated;
}

TEST(GetINIIntTest, FileNameAssertions) {
    struct NameCase {
        std::wstring fileName;
        const wchar_t* expression;
    };
    // The limit of 260 counts UTF-16 units on each platform. 131 characters of two units make 262
    // and are refused, although on Linux the string holds only 131 wchar_t; 130 make exactly 260
    // and pass below.
    const std::vector<NameCase> cases = {
        {L"", L"cstrApplication != _T(\"\")"},
        {std::wstring(261, L'a'), L"cstrApplication.GetLength() <= _MAX_PATH"},
        {Repeated(kSmiley, 131), L"cstrApplication.GetLength() <= _MAX_PATH"},  // 262 UTF-16 units
    };
    for (const NameCase& name : cases) {
        const auto exception = RaisedBy<COrvException>([&] { GetINIInt(name.fileName, L"Section", L"Key", 5); });
        ASSERT_TRUE(exception);
        EXPECT_EQ(COrvException::kAssertionError, exception->GetCode());
        EXPECT_EQ(ConditionMessage(name.expression), exception->GetMessage());
        EXPECT_THAT(exception->GetSource(), HasSubstr(L"Function: 'Orvane::Registry::GetINIInt()'"));
    }
    // A name of allowed length whose file does not exist gives the default.
    EXPECT_EQ(5, GetINIInt(std::wstring(260, L'a'), L"Section", L"Key", 5));
    EXPECT_EQ(5, GetINIInt(Repeated(kSmiley, 130), L"Section", L"Key", 5));
}

TEST(GetINIIntTest, ReadsByThePrivateProfileRules) {
    ScopedSettingsStore folder;
    const fs::path file = folder.Path() / "app.ini";
    // The byte order mark and the comment must not disturb the reading. "Top" stands before the
    // first section and cannot be reached, not even with an empty section name. "[LOCALE]" repeats
    // a section, and its "Later" is still found under "Locale".
    WriteFileText(file,
                  "\xEF\xBB\xBF; settings\n"
                  "Top=9\n"
                  "[Locale]\n"
                  "LCID=1031\n"
                  "  Spaced  =  0x10  \n"
                  "Quoted=\"77\"\n"
                  "Empty=\n"
                  "Text=abc\n"
                  "[ other ]\n"
                  "LCID=1\n"
                  "[LOCALE]\n"
                  "Later=3\n");
    struct KeyCase {
        const wchar_t* section;
        const wchar_t* key;
        std::int32_t expected;
    };
    // The default of -5 occurs nowhere in the file, which separates two cases: "Empty" has no
    // value and gives the default, while "Text" has one without a number and gives 0.
    const std::vector<KeyCase> cases = {
        // clang-format off
        {L"Locale", L"LCID", 1031}, {L"locale", L"lcid", 1031}, {L"Locale", L"Spaced", 16}, {L"Locale", L"Quoted", 77},
        {L"Locale", L"Empty", -5},  {L"Locale", L"Text", 0},    {L"Other", L"LCID", 1},     {L"Locale", L"Later", 3},
        {L"Locale", L"Missing", -5}, {L"Missing", L"LCID", -5}, {L"", L"Top", -5},
        // clang-format on
    };
    for (const KeyCase& keyCase : cases)
        EXPECT_EQ(keyCase.expected, GetINIInt(file.wstring(), keyCase.section, keyCase.key, -5))
            << keyCase.section << L"/" << keyCase.key;
    EXPECT_EQ(-5, GetINIInt((folder.Path() / "missing.ini").wstring(), L"Locale", L"LCID", -5));
}

TEST(GetINIIntTest, NumberAtTheStartOfTheValue) {
    struct TextCase {
        const wchar_t* text;
        std::int32_t expected;
    };
    // Reading stops at the first character that does not belong to the number, so "12abc" gives 12
    // and "--1" gives 0. Larger numbers keep their low 32 bits: 4294967297 is 2^32 + 1 and gives
    // 1, and 0xFFFFFFFF becomes -1.
    const std::vector<TextCase> cases = {
        // clang-format off
        {L"42", 42},     {L"  -17 ", -17}, {L"+5", 5},   {L"0x1F", 31},         {L"0X1f", 31},
        {L"-0x10", -16}, {L"12abc", 12},   {L"abc", 0},  {L"0x", 0},            {L"4294967297", 1},
        {L"1 2", 1},     {L"--1", 0},      {L"0xFFFFFFFF", -1},
        // clang-format on
    };
    for (const TextCase& textCase : cases) EXPECT_EQ(textCase.expected, IniIntFromText(textCase.text)) << textCase.text;
}

}  // namespace
