// The contract of the settings store: what every form of it must keep.
#include "platform/settingsstore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/win32errors.h"
#include "support/childprocess.h"
#include "support/environment.h"
#include "support/scopedsettingsstore.h"
#include "support/testfiles.h"
#include "support/waiting.h"

namespace {

namespace Store = Orvane::Platform::SettingsStore;
namespace fs = std::filesystem;
using namespace Orvane::Platform;
using Bytes = std::vector<std::uint8_t>;
using OrvTest::ReadFileText;
using OrvTest::WriteFileText;

// The fixture's Create uses these rights by default. Tests of refusals open their handles with one
// side only, since a handle with both rights could not show which call needs which.
constexpr std::uint32_t kReadWrite = Store::kKeyRead | Store::kKeyWrite;

// Builds string data as the store keeps it: each unit low byte first, then two zero bytes as the
// terminator. So u"a\nb" gives 61 00 0a 00 62 00 00 00, and a character beyond U+FFFF arrives as
// two units and takes four bytes.
Bytes Utf16Le(std::u16string_view text) {
    Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    // The terminator counts as part of the value. The test case for an unterminated string
    // therefore lists its bytes by hand instead of calling this helper.
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Closes the key at the end of the test.
class Key {
public:
    // Takes over the handle it is given. Without one it starts out null, ready to be filled
    // through Out().
    explicit Key(Store::KeyHandle handle = nullptr) : m_handle(handle) {}
    // This also runs when an open or create failed and the handle is still null. CloseKey answers
    // null with an error code, which is dropped here, so no check is needed.
    ~Key() { Store::CloseKey(m_handle); }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    Store::KeyHandle Get() const { return m_handle; }
    // The store writes the new handle straight into the member. A handle already held would be
    // overwritten without being closed, so pass a Key that is still null; the loops below declare
    // a new one in each round.
    Store::KeyHandle* Out() { return &m_handle; }

private:
    Store::KeyHandle m_handle;
};

// Gives each test its own store folder and thin wrappers around the Store calls. The tests look at
// both sides: what the calls return, and which files and folders appear below m_store.
class SettingsStoreTest : public ::testing::Test {
protected:
    // A root key needs no closing, so the tests pass this handle around bare instead of wrapping
    // it in a Key.
    Store::KeyHandle CurrentUser() const { return Store::PredefinedKey(Store::Root::CurrentUser); }

    // Returns an open handle that the caller must own, either by wrapping it in a Key or by
    // closing it at once when only the folder matters. The check is an EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    Store::KeyHandle Create(Store::KeyHandle parent, const std::string& name, std::uint32_t rights = kReadWrite) {
        Store::KeyHandle key = nullptr;
        bool existed = false;
        EXPECT_EQ(kErrorSuccess, Store::CreateKey(parent, name, rights, key, existed)) << name;
        return key;
    }

    // Hands the error back unchecked, since many tests expect the open to fail. The handle lands
    // in the caller's Key, which closes it.
    std::uint32_t Open(Store::KeyHandle parent, const std::string& name, std::uint32_t rights, Key& key) {
        return Store::OpenKey(parent, name, rights, *key.Out());
    }

    // The ASSERT leaves only this helper, so a test goes on after a failed Set. Empty data is
    // allowed and stores a value of no bytes.
    void Set(Store::KeyHandle key, const std::string& name, std::uint32_t type, const Bytes& data) {
        ASSERT_EQ(kErrorSuccess, Store::SetValue(key, name, type, data.data(), static_cast<std::uint32_t>(data.size())))
            << name;
    }

    // The value's type and bytes, or the error.
    std::uint32_t Query(Store::KeyHandle key, const std::string& name, std::uint32_t& type, Bytes& data) {
        std::uint32_t size = 0;
        // A null buffer asks for the type and size alone and succeeds without copying, so the
        // buffer can be made to fit before the second call.
        std::uint32_t error = Store::QueryValue(key, name, type, nullptr, size);
        if (error != kErrorSuccess) return error;
        // Also clears what an earlier query left in the vector, so the comparison sees the bytes
        // of this value and no others.
        data.assign(size, 0);
        return Store::QueryValue(key, name, type, data.data(), size);
    }

    std::vector<std::string> SubKeys(Store::KeyHandle key) {
        std::vector<std::string> names;
        std::string name;
        std::uint32_t error = kErrorSuccess;
        // The assignment sits in the condition so that the code that ended the loop is still there
        // for the check below.
        for (std::uint32_t index = 0; (error = Store::EnumerateSubKey(key, index, name)) == kErrorSuccess; ++index)
            names.push_back(name);
        // Running out of items is the one proper end. Any other error would make a cut-off list
        // look like a complete one.
        EXPECT_EQ(kErrorNoMoreItems, error);
        return names;
    }

    std::vector<std::string> ValueNames(Store::KeyHandle key) {
        std::vector<std::string> names;
        std::string name;
        std::uint32_t type = 0;
        std::uint32_t error = kErrorSuccess;
        // Works like SubKeys, but over the key's values. The type must be passed and is dropped,
        // as callers compare names alone.
        for (std::uint32_t index = 0; (error = Store::EnumerateValue(key, index, name, type)) == kErrorSuccess; ++index)
            names.push_back(name);
        EXPECT_EQ(kErrorNoMoreItems, error);
        return names;
    }

    // A new fixture object is made for each test, so no test sees another's keys. Key objects are
    // locals of the test body and are closed before this member is destroyed.
    OrvTest::ScopedSettingsStore m_store;
};

TEST_F(SettingsStoreTest, CreateReportsExistenceAndOpenMatchesAnyAsciiCase) {
    Store::KeyHandle key = nullptr;
    // Starts out as the opposite of the expected answer, so the check below passes only if the
    // call really wrote it.
    bool existed = true;
    ASSERT_EQ(kErrorSuccess, Store::CreateKey(CurrentUser(), "Software\\Orvane\\Locale", kReadWrite, key, existed));
    // The same variable takes the next handle too, so this one gets its owner before it is
    // overwritten.
    const Key created(key);
    EXPECT_FALSE(existed);
    EXPECT_TRUE(fs::is_directory(m_store.CurrentUser() / "Software" / "Orvane" / "Locale"));

    ASSERT_EQ(kErrorSuccess, Store::CreateKey(CurrentUser(), "SOFTWARE\\orvane\\LOCALE", kReadWrite, key, existed));
    const Key again(key);
    EXPECT_TRUE(existed);
    // On a file system that tells case apart, a second folder named SOFTWARE could sit beside the
    // first. One entry, in the first spelling, shows that the existing key was found.
    EXPECT_EQ(std::vector<std::string>{"Software"}, SubKeys(CurrentUser()));

    Key opened;
    EXPECT_EQ(kErrorSuccess, Open(CurrentUser(), "software\\ORVANE\\locale", Store::kKeyRead, opened));
    EXPECT_NE(nullptr, opened.Get());

    Key missing;
    EXPECT_EQ(kErrorFileNotFound, Open(CurrentUser(), "Software\\Orvane\\Missing", Store::kKeyRead, missing));
    EXPECT_EQ(nullptr, missing.Get());
}

TEST_F(SettingsStoreTest, ClosedUnknownAndNullHandlesAreInvalid) {
    // Stays a bare handle because the loop below needs the closed number itself.
    Store::KeyHandle key = Create(CurrentUser(), "Key");
    ASSERT_EQ(kErrorSuccess, Store::CloseKey(key));
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    std::string name;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): an unknown handle is a number the store never handed out
    const auto unknown = reinterpret_cast<Store::KeyHandle>(std::uintptr_t{0x12345678});
    // Three kinds of bad handle go through the same calls: one that was valid until just now,
    // null, and a number that stands for no key. All must be told apart from an open key before
    // anything else is looked at.
    for (Store::KeyHandle handle : {key, static_cast<Store::KeyHandle>(nullptr), unknown}) {
        EXPECT_EQ(kErrorInvalidHandle, Store::CloseKey(handle));
        EXPECT_EQ(kErrorInvalidHandle, Store::QueryValue(handle, "A", type, nullptr, size));
        // Null data with size zero is a valid empty value, so the handle is the only thing wrong
        // with this call.
        EXPECT_EQ(kErrorInvalidHandle, Store::SetValue(handle, "A", Store::kRegNone, nullptr, 0));
        EXPECT_EQ(kErrorInvalidHandle, Store::EnumerateSubKey(handle, 0, name));
        EXPECT_EQ(kErrorInvalidHandle, Store::DeleteKeyTree(handle, "A"));
    }
    EXPECT_EQ(kErrorSuccess, Store::CloseKey(CurrentUser()));  // root keys are never closed
}

// Pairs a value with the exact line it must become. The test checks the line first and then reads
// the value back, so writer and reader cannot agree on a wrong format unnoticed.
struct ValueCase {
    // An empty name is the key's default value, which the file writes as @ without quotes.
    const char* name;
    std::uint32_t type;
    Bytes data;
    const char* line;  // as the ".values" file keeps it
};

TEST_F(SettingsStoreTest, ValuesOfEveryTypeRoundTripThroughTheFile) {
    // A dword of exactly four bytes becomes eight digits in numeric order, so 07 04 00 00 reads
    // 00000407. Terminated text that fits on one line is quoted UTF-8 with quotes and backslashes
    // escaped. The rest becomes a byte list in stored order, with the type in hex, or plain hex:
    // for binary. A line break, a missing terminator or a dword of two bytes forces the byte list,
    // which loses nothing.
    const std::vector<ValueCase> cases = {
        {"LCID", Store::kRegDword, {0x07, 0x04, 0, 0}, R"("LCID"=dword:00000407)"},
        {"", Store::kRegSz, Utf16Le(u"default"), R"(@="default")"},
        {"Quote \"and\" \\", Store::kRegSz, Utf16Le(u"C:\\Pfad \"Ä\" \U0001F600"),
         "\"Quote \\\"and\\\" \\\\\"=\"C:\\\\Pfad \\\"\xC3\x84\\\" \xF0\x9F\x98\x80\""},
        {"Empty", Store::kRegSz, Utf16Le(u""), R"("Empty"="")"},
        {"Lines", Store::kRegSz, Utf16Le(u"a\nb"), R"("Lines"=hex(1):61,00,0a,00,62,00,00,00)"},
        {"Unterminated", Store::kRegSz, {0x61, 0x00}, R"("Unterminated"=hex(1):61,00)"},
        {"Path", Store::kRegExpandSz, Utf16Le(u"%P%"), R"("Path"=hex(2):25,00,50,00,25,00,00,00)"},
        {"Bin", Store::kRegBinary, {0x01, 0x02, 0xff}, R"("Bin"=hex:01,02,ff)"},
        {"NoBytes", Store::kRegBinary, {}, R"("NoBytes"=hex:)"},
        {"Multi", Store::kRegMultiSz, {0x61, 0, 0, 0, 0, 0}, R"("Multi"=hex(7):61,00,00,00,00,00)"},
        {"Big", Store::kRegQword, {0, 0, 0, 0, 1, 0, 0, 0}, R"("Big"=hex(b):00,00,00,00,01,00,00,00)"},
        {"ShortDword", Store::kRegDword, {0x01, 0x02}, R"("ShortDword"=hex(4):01,02)"},
        {"None", Store::kRegNone, {}, R"("None"=hex(0):)"},
        {"Odd", 0x12345, {0xab}, R"("Odd"=hex(12345):ab)"},
    };
    const Key key(Create(CurrentUser(), "Values"));
    std::string expectedFile;
    for (const ValueCase& value : cases) {
        Set(key.Get(), value.name, value.type, value.data);
        // Lines are collected in the order the values are set, as the file keeps that order.
        expectedFile += std::string(value.line) + "\n";
    }
    // Comparing the whole text also shows that the file has no header and no extra lines.
    EXPECT_EQ(expectedFile, ReadFileText(m_store.CurrentUser() / "Values" / ".values"));

    Key reopened;
    ASSERT_EQ(kErrorSuccess, Open(CurrentUser(), "Values", Store::kKeyRead, reopened));
    for (const ValueCase& value : cases) {
        std::uint32_t type = 0;
        Bytes data;
        // A failed query leaves nothing worth comparing, so the test stops here.
        ASSERT_EQ(kErrorSuccess, Query(reopened.Get(), value.name, type, data)) << value.name;
        EXPECT_EQ(value.type, type) << value.name;
        EXPECT_EQ(value.data, data) << value.name;
    }
}

TEST_F(SettingsStoreTest, ValueNamesMatchAnyAsciiCaseAndKeepTheirFirstSpelling) {
    const Key key(Create(CurrentUser(), "Key"));
    Set(key.Get(), "LCID", Store::kRegDword, {1, 0, 0, 0});
    // Replaces the data of the existing value but not its name: the list below still shows LCID
    // while the bytes are now those of this call.
    Set(key.Get(), "lcid", Store::kRegDword, {2, 0, 0, 0});
    EXPECT_EQ(std::vector<std::string>{"LCID"}, ValueNames(key.Get()));
    std::uint32_t type = 0;
    Bytes data;
    ASSERT_EQ(kErrorSuccess, Query(key.Get(), "Lcid", type, data));
    EXPECT_EQ((Bytes{2, 0, 0, 0}), data);

    EXPECT_EQ(kErrorSuccess, Store::DeleteValue(key.Get(), "lCiD"));
    // The second delete uses the first spelling, which proves that the differently spelled delete
    // above removed that very value.
    EXPECT_EQ(kErrorFileNotFound, Store::DeleteValue(key.Get(), "LCID"));
    EXPECT_EQ(kErrorFileNotFound, Query(key.Get(), "LCID", type, data));
}

TEST_F(SettingsStoreTest, TooSmallBufferGivesMoreDataAndTheSize) {
    const Key key(Create(CurrentUser(), "Key"));
    Set(key.Get(), "Bin", Store::kRegBinary, {1, 2, 3, 4, 5});
    // Four bytes for a value of five. The filling of nines would give away a partial copy.
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    std::uint32_t type = 0;
    std::uint32_t size = sizeof buffer;
    EXPECT_EQ(kErrorMoreData, Store::QueryValue(key.Get(), "Bin", type, buffer, size));
    // The size goes in as the room available and comes out as the room needed, so a caller can
    // retry with a buffer that fits.
    EXPECT_EQ(5U, size);
    EXPECT_EQ(Store::kRegBinary, type);
    EXPECT_EQ((Bytes{9, 9, 9, 9}), Bytes(buffer, buffer + 4));
}

TEST_F(SettingsStoreTest, EnumerationListsSubKeysInNameOrderAndValuesInStoredOrder) {
    const Key key(Create(CurrentUser(), "Key"));
    // The names are picked so that plain byte order would give a different list: capitals sort
    // first there, which would put Beta2 before beta. The expected order ignores ASCII case.
    for (const char* name : {"beta", "Alpha", "gamma", "Beta2"}) Store::CloseKey(Create(key.Get(), name));
    // Neither sorted nor reversed, so only the order of storing can produce the expected list.
    for (const char* name : {"z", "a", "m"}) Set(key.Get(), name, Store::kRegBinary, {});
    // Entries the store did not write are not keys.
    WriteFileText(m_store.CurrentUser() / "Key" / "StrayFile", "x");
    // This is the escaped form of a letter that the store writes as it is. The store would never
    // make such a folder, so it must not be listed as key A.
    fs::create_directory(m_store.CurrentUser() / "Key" / "%41");
    // The store escapes a leading dot in a key name, so a folder that starts with a bare dot
    // cannot be a key.
    fs::create_directory(m_store.CurrentUser() / "Key" / ".hidden");

    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "Beta2", "gamma"}), SubKeys(key.Get()));
    EXPECT_EQ((std::vector<std::string>{"z", "a", "m"}), ValueNames(key.Get()));
}

// Rights belong to the handle, not to the key. Two handles to the same key are opened here with
// opposite rights, and each must be held to its own.
TEST_F(SettingsStoreTest, HandleRightsDecideWhatItMayDo) {
    Store::CloseKey(Create(CurrentUser(), "Key"));
    Key readOnly;
    ASSERT_EQ(kErrorSuccess, Open(CurrentUser(), "Key", Store::kKeyRead, readOnly));
    const Bytes data{1, 0, 0, 0};
    EXPECT_EQ(kErrorAccessDenied, Store::SetValue(readOnly.Get(), "A", Store::kRegDword, data.data(), 4));
    // Neither this value nor the subkey in the next call exists. The answer is still access
    // denied, so the rights are checked before the name is looked up.
    EXPECT_EQ(kErrorAccessDenied, Store::DeleteValue(readOnly.Get(), "A"));
    EXPECT_EQ(kErrorAccessDenied, Store::DeleteKeyTree(readOnly.Get(), "Sub"));
    Store::KeyHandle sub = nullptr;
    bool existed = false;
    EXPECT_EQ(kErrorAccessDenied, Store::CreateKey(readOnly.Get(), "Sub", kReadWrite, sub, existed));
    // The refused calls must leave no trace on disk, neither a folder nor a values file.
    EXPECT_FALSE(fs::exists(m_store.CurrentUser() / "Key" / "Sub"));
    EXPECT_FALSE(fs::exists(m_store.CurrentUser() / "Key" / ".values"));

    Key writeOnly;
    // The right to set values alone does not include reading, not even the value this handle has
    // just written.
    ASSERT_EQ(kErrorSuccess, Open(CurrentUser(), "Key", Store::kKeySetValue, writeOnly));
    EXPECT_EQ(kErrorSuccess, Store::SetValue(writeOnly.Get(), "A", Store::kRegDword, data.data(), 4));
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    std::string name;
    EXPECT_EQ(kErrorAccessDenied, Store::QueryValue(writeOnly.Get(), "A", type, nullptr, size));
    EXPECT_EQ(kErrorAccessDenied, Store::EnumerateSubKey(writeOnly.Get(), 0, name));
    // This handle was opened before the value existed. It sees it all the same, because a handle
    // keeps no snapshot of the values.
    EXPECT_EQ(kErrorSuccess, Store::QueryValue(readOnly.Get(), "A", type, nullptr, size));
}

TEST_F(SettingsStoreTest, ValuesFileThatCannotBeParsedIsInvalidDataAndStaysAsItWas) {
    // Each entry breaks one rule of the format, among them digits that are not hex, nine digits
    // for a dword, a trailing comma, an unclosed bracket or quote, an unknown escape, text after
    // the value, a name without quotes, and two names that differ only in case.
    const std::vector<std::string> badFiles = {
        "garbage\n",
        "\"A\"=dword:xyz\n",
        "\"A\"=dword:123456789\n",
        "\"A\"=hex:01,02,\n",
        "\"A\"=hex(2:01\n",
        "\"A\"=\"unterminated\n",
        "\"A\"=\"bad \\n escape\"\n",
        "\"A\"=\"text\" trailing\n",
        "\"A\"=\"\xC3(\"\n",  // not UTF-8
        "\"A\"=dword:00000001\n\"a\"=dword:00000002\n",
        "A=dword:00000001\n",
    };
    const Key key(Create(CurrentUser(), "Key"));
    const fs::path file = m_store.CurrentUser() / "Key" / ".values";
    for (const std::string& contents : badFiles) {
        // The file changes underneath an open handle, so each call below must look at the file
        // anew rather than at remembered values.
        WriteFileText(file, contents);
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        std::string name;
        const Bytes data{1, 0, 0, 0};
        EXPECT_EQ(kErrorInvalidData, Store::QueryValue(key.Get(), "A", type, nullptr, size)) << contents;
        EXPECT_EQ(kErrorInvalidData, Store::EnumerateValue(key.Get(), 0, name, type)) << contents;
        // A write puts the whole set of values back. Accepting it here would drop whatever could
        // not be parsed, so changes are refused just like reads.
        EXPECT_EQ(kErrorInvalidData, Store::SetValue(key.Get(), "B", Store::kRegDword, data.data(), 4)) << contents;
        EXPECT_EQ(kErrorInvalidData, Store::DeleteValue(key.Get(), "A")) << contents;
        EXPECT_EQ(contents, ReadFileText(file));
    }
    // The values file is the only entry left, so the refused writes left no temporary file either.
    EXPECT_EQ(std::vector<fs::path>{file}, std::vector<fs::path>(fs::directory_iterator(file.parent_path()), {}));
}

// A values file that is no regular file is refused at once, never waited on or read without
// end, and stays as it was; so is a file beyond the store's bound of 1 MiB, and the store never
// writes one.
TEST_F(SettingsStoreTest, ValuesFileThatIsNoRegularFileOrTooLargeIsRefusedAndStays) {
    const Key key(Create(CurrentUser(), "Key"));
    const fs::path file = m_store.CurrentUser() / "Key" / ".values";
    // The bound counts the bytes of the file's text, 1048576 of them, not the bytes of the values
    // in it.
    const std::size_t bound = std::size_t{1} << 20;
    const std::string line = "\"A\"=dword:00000001\n";
    const Bytes data{1, 0, 0, 0};
    const struct {
        const char* name;
        // Puts the odd entry at the path of the values file. It runs after the path has been
        // cleared, as mkfifo and the folder call need a free name.
        std::function<void()> build;
        std::uint32_t error;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(0, mkfifo(file.c_str(), 0600)); }, kErrorAccessDenied},
        {"a folder", [&] { fs::create_directory(file); }, kErrorAccessDenied},
        {"a file one byte beyond the bound",
         [&] { WriteFileText(file, line + std::string(bound + 1 - line.size(), '\n')); }, kErrorInvalidData},
    };
    for (const auto& entry : cases) {
        // Removes a FIFO, a folder with its contents or a plain file alike, and does nothing in
        // the first round, when the path is still free.
        fs::remove_all(file);
        entry.build();
        // Looks at the entry itself without opening it. Opening a FIFO to read would block here,
        // as nothing ever writes to it.
        const fs::file_status before = fs::symlink_status(file);
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        std::string name;
        EXPECT_EQ(entry.error, Store::QueryValue(key.Get(), "A", type, nullptr, size)) << entry.name;
        EXPECT_EQ(entry.error, Store::EnumerateValue(key.Get(), 0, name, type)) << entry.name;
        EXPECT_EQ(entry.error, Store::SetValue(key.Get(), "B", Store::kRegDword, data.data(), 4)) << entry.name;
        // Only the kind of entry is compared, which is enough to show that a write did not put a
        // regular file in place of the FIFO or the folder.
        EXPECT_EQ(before.type(), fs::symlink_status(file).type()) << entry.name;
    }

    // At the bound the file reads; a value that would take the file beyond it is refused.
    fs::remove_all(file);
    // Blank lines are allowed, so padding with line breaks gives a valid file of exactly 1048576
    // bytes that still holds one value.
    WriteFileText(file, line + std::string(bound - line.size(), '\n'));
    std::uint32_t type = 0;
    Bytes read;
    EXPECT_EQ(kErrorSuccess, Query(key.Get(), "A", type, read));
    fs::remove_all(file);
    // 524288 bytes are within the bound as data, but their text takes about 1.5 million characters
    // and goes beyond it.
    const Bytes large(bound / 2, 0x5A);  // three characters a byte as hex
    // The error blames the argument, unlike the invalid data reported above for a file that is
    // already too large.
    EXPECT_EQ(kErrorInvalidParameter, Store::SetValue(key.Get(), "Large", Store::kRegBinary, large.data(),
                                                      static_cast<std::uint32_t>(large.size())));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(std::vector<fs::path>{}, std::vector<fs::path>(fs::directory_iterator(file.parent_path()), {}));
}

TEST_F(SettingsStoreTest, HandWrittenFilesMayCarryBlankLinesCommentsAndCrLf) {
    const Key key(Create(CurrentUser(), "Key"));
    // The store itself writes eight digits for a dword, but the reader takes fewer, so dword:7
    // gives the bytes 07 00 00 00.
    WriteFileText(m_store.CurrentUser() / "Key" / ".values", "; written by hand\r\n\r\n\"A\"=dword:7\r\n");
    std::uint32_t type = 0;
    Bytes data;
    ASSERT_EQ(kErrorSuccess, Query(key.Get(), "A", type, data));
    EXPECT_EQ((Bytes{7, 0, 0, 0}), data);
}

// Folder permissions bind the store: a key folder that cannot be read is neither opened nor
// read, one that cannot be written takes no values and no subkeys, and a hive that cannot be
// made is refused. Run as root, the checks run as an unprivileged user.
TEST_F(SettingsStoreTest, FolderPermissionsGiveAccessDenied) {
    // Root passes folder permission checks, so under root none of the refusals below would happen.
    OrvTest::RunAsUnprivilegedUser(m_store.Path(), [this] {
        const fs::path locked = m_store.CurrentUser() / "Locked";
        const fs::path readOnly = m_store.CurrentUser() / "ReadOnly";
        const fs::path sealed = m_store.Path() / "sealed";
        // Keys and values are made while the folders are still open to their owner. The
        // permissions are taken away only afterwards.
        const Key lockedKey(Create(CurrentUser(), "Locked"));
        const Key readOnlyKey(Create(CurrentUser(), "ReadOnly"));
        Set(lockedKey.Get(), "A", Store::kRegDword, {1, 0, 0, 0});
        Set(readOnlyKey.Get(), "A", Store::kRegDword, {1, 0, 0, 0});
        fs::create_directory(sealed);
        // Gives the owner full rights again when the block ends, even on an early return. Without
        // them the folders could not be emptied and removed when the store is cleaned up.
        struct Restore {
            std::vector<fs::path> folders;
            ~Restore() {
                for (const fs::path& folder : folders) fs::permissions(folder, fs::perms::owner_all);
            }
        } const restore{{locked, readOnly, sealed}};
        fs::permissions(locked, fs::perms::none);
        // Reading and entering still work, but no entry can be added, renamed or removed in the
        // folder.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(sealed, fs::perms::owner_read | fs::perms::owner_exec);

        Key opened;
        EXPECT_EQ(kErrorAccessDenied, Open(CurrentUser(), "Locked", Store::kKeyRead, opened));
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        // This handle was opened while the folder could still be read. The refusal shows that an
        // open handle does not get round permissions changed later.
        EXPECT_EQ(kErrorAccessDenied, Store::QueryValue(lockedKey.Get(), "A", type, nullptr, size));

        const Bytes data{2, 0, 0, 0};
        // Only the folder's permissions were changed, not those of the values file in it. That is
        // enough to refuse a write.
        EXPECT_EQ(kErrorAccessDenied, Store::SetValue(readOnlyKey.Get(), "B", Store::kRegDword, data.data(), 4));
        Key sub;
        bool existed = false;
        EXPECT_EQ(kErrorAccessDenied, Store::CreateKey(readOnlyKey.Get(), "Sub", kReadWrite, *sub.Out(), existed));
        // Reading needs no right to write, so the value set earlier is still found.
        EXPECT_EQ(kErrorSuccess, Store::QueryValue(readOnlyKey.Get(), "A", type, nullptr, size));
        EXPECT_EQ(std::vector<fs::path>{readOnly / ".values"},
                  std::vector<fs::path>(fs::directory_iterator(readOnly), {}));

        // The registry folder does not exist yet, so making the hive would have to add an entry to
        // the sealed folder.
        const OrvTest::ScopedEnvironmentVariable sealedRoot("ORV_REGISTRY_ROOT", (sealed / "registry").string());
        EXPECT_EQ(kErrorAccessDenied, Store::CreateHive(Store::Root::CurrentUser));
    });
}

TEST_F(SettingsStoreTest, OddKeyNamesGetFoldersThatNeverStartWithADot) {
    struct NameCase {
        std::string keyName;
        std::string folderName;
    };
    // Only a leading dot is escaped, so "..." becomes "%2E.." and "a.b." stays. The percent sign
    // is escaped as well, since it starts an escape, and so is the tab. The other characters here
    // go to disk unchanged. A key called .values thus cannot collide with the values file.
    const std::vector<NameCase> cases = {
        // clang-format off
        {".NETFramework", "%2ENETFramework"}, {".values", "%2Evalues"},  {"50% off", "50%25 off"},
        {"a.b.", "a.b."},                     {"tab\there", "tab%09here"}, {"*?<>|:\" ", "*?<>|:\" "},
        {"Grüße", "Grüße"},                   {"...", "%2E.."},
        // clang-format on
    };
    const Key parent(Create(CurrentUser(), "Parent"));
    // Gives the parent a real values file, which has to live beside the folder of the child key
    // named .values.
    Set(parent.Get(), "Value", Store::kRegBinary, {1});
    std::vector<std::string> expected;
    for (const NameCase& name : cases) {
        Store::CloseKey(Create(parent.Get(), name.keyName));
        EXPECT_TRUE(fs::is_directory(m_store.CurrentUser() / "Parent" / name.folderName)) << name.keyName;
        Key opened;
        EXPECT_EQ(kErrorSuccess, Open(parent.Get(), name.keyName, Store::kKeyRead, opened)) << name.keyName;
        // The listing must return the names as they were given, not the folder names, so the
        // escapes have to be undone.
        expected.push_back(name.keyName);
    }
    std::vector<std::string> listed = SubKeys(parent.Get());
    // Both lists are sorted the same way because this test is about the set of names. Their order
    // has its own test.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, listed);
    EXPECT_EQ(std::vector<std::string>{"Value"}, ValueNames(parent.Get()));
}

TEST_F(SettingsStoreTest, NamesThatCouldLeaveTheKeyAreRefused) {
    // Covers dot components, empty components from doubled, leading or trailing backslashes,
    // forward slashes, and a zero character. The last needs its length given, as a plain literal
    // would end at the zero.
    const std::vector<std::string> refused = {
        ".", "..", "..\\..\\..\\etc", "a\\..\\b", "a\\\\b", "\\a", "a\\", "a/b", "/etc", std::string("a\0b", 3),
    };
    const Key key(Create(CurrentUser(), "Key"));
    for (const std::string& name : refused) {
        Store::KeyHandle created = nullptr;
        bool existed = false;
        EXPECT_EQ(kErrorInvalidName, Store::CreateKey(key.Get(), name, kReadWrite, created, existed)) << name;
        EXPECT_EQ(nullptr, created);
        Key opened;
        EXPECT_EQ(kErrorInvalidName, Open(key.Get(), name, Store::kKeyRead, opened)) << name;
        EXPECT_EQ(kErrorInvalidName, Store::DeleteKeyTree(key.Get(), name)) << name;
    }
    // The hive is the only entry in the store's folder, so no name climbed out of it.
    EXPECT_EQ((std::vector<fs::path>{m_store.CurrentUser()}),
              std::vector<fs::path>(fs::directory_iterator(m_store.Path()), {}));
    // A name is refused as a whole. With "a\\..\\b" even the harmless first part must not be
    // created.
    EXPECT_TRUE(fs::is_empty(m_store.CurrentUser() / "Key"));

    const Bytes data{1};
    // Values are kept one to a line, so a line break in a name would split its entry. For value
    // names the error is invalid parameter, not invalid name as for keys.
    for (const std::string& name : {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)})
        EXPECT_EQ(kErrorInvalidParameter, Store::SetValue(key.Get(), name, Store::kRegBinary, data.data(), 1));
}

TEST_F(SettingsStoreTest, EmptyNameStandsForTheKeyItself) {
    const Key key(Create(CurrentUser(), "Key"));
    Key same;
    // Opens a second handle to the same key, with rights of its own. The value written through it
    // shows up through the first.
    ASSERT_EQ(kErrorSuccess, Open(key.Get(), "", kReadWrite, same));
    Set(same.Get(), "A", Store::kRegBinary, {1});
    EXPECT_EQ(std::vector<std::string>{"A"}, ValueNames(key.Get()));
}

TEST_F(SettingsStoreTest, DeleteKeyTreeRemovesEverythingBelowAndNothingOutside) {
    // Lies beside the hive and not in it, so it is outside for the store but still goes away with
    // the test's folder.
    const fs::path outside = m_store.Path() / "outside";
    WriteFileText(outside / "keep.txt", "keep");
    const Key key(Create(CurrentUser(), "Key"));
    Set(key.Get(), "A", Store::kRegBinary, {1});
    // One call makes all three levels. The handle to the lowest stays open across the deletion for
    // the last check.
    const Key deep(Create(key.Get(), "Sub\\Deeper\\Deepest"));
    Set(deep.Get(), "B", Store::kRegBinary, {2});
    // Removing the tree must remove this link as an entry. Going through it would delete keep.txt.
    fs::create_directory_symlink(outside, m_store.CurrentUser() / "Key" / "Sub" / "Link");

    // The key was created as Sub, so deletion finds names in any ASCII case too.
    EXPECT_EQ(kErrorSuccess, Store::DeleteKeyTree(key.Get(), "sub"));
    EXPECT_EQ(std::vector<std::string>{}, SubKeys(key.Get()));
    EXPECT_EQ(std::vector<std::string>{"A"}, ValueNames(key.Get()));
    EXPECT_EQ("keep", ReadFileText(outside / "keep.txt"));
    EXPECT_EQ(kErrorFileNotFound, Store::DeleteKeyTree(key.Get(), "Sub"));
    EXPECT_EQ(kErrorFileNotFound, Store::DeleteKeyTree(key.Get(), "Missing\\Sub"));

    // The handle of a deleted key finds nothing any more.
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // The handle is still valid, so the answer is file not found and not invalid handle. It still
    // has to be closed.
    EXPECT_EQ(kErrorFileNotFound, Store::QueryValue(deep.Get(), "B", type, nullptr, size));
}

// A link inside the store is no key: reads do not find it, writes through it or of it are
// refused, and nothing outside the store is read, written or removed.
TEST_F(SettingsStoreTest, LinksInsideTheStoreAreNeverFollowed) {
    // Holds a folder that looks just like a key with a value, so following a link would succeed
    // and be noticed.
    const fs::path outside = m_store.Path() / "outside";
    WriteFileText(outside / "keep" / ".values", "\"Outside\"=dword:00000001\n");
    WriteFileText(outside / "keep" / "file.txt", "keep");
    const Key key(Create(CurrentUser(), "Key"));
    // Two links are tried: this one stands where a key folder would be, the next where a values
    // file would be.
    fs::create_directory_symlink(outside, m_store.CurrentUser() / "Link");
    fs::create_symlink(outside / "keep" / ".values", m_store.CurrentUser() / "Key" / ".values");
    // Sorted because directory iteration has no fixed order, and the lists from before and after
    // must compare equal.
    const auto outsideFiles = [&] {
        std::vector<fs::path> files(fs::recursive_directory_iterator(outside), {});
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<fs::path> before = outsideFiles();

    // Opening reports the link as missing, in any spelling, and so too a key that exists only
    // behind it.
    for (const char* name : {"Link", "link", "Link\\keep", "LINK\\Keep"}) {
        Key opened;
        EXPECT_EQ(kErrorFileNotFound, Open(CurrentUser(), name, Store::kKeyRead, opened)) << name;
    }
    for (const char* name : {"Link", "Link\\Sub", "Link\\keep", "link\\keep\\Sub"}) {
        Key created;
        bool existed = false;
        // Creating gives access denied rather than not found: the name is taken by something the
        // store will neither use nor replace.
        EXPECT_EQ(kErrorAccessDenied, Store::CreateKey(CurrentUser(), name, kReadWrite, *created.Out(), existed))
            << name;
        EXPECT_EQ(nullptr, created.Get()) << name;
    }
    for (const char* name : {"Link", "Link\\keep", "link\\keep"})
        EXPECT_EQ(kErrorAccessDenied, Store::DeleteKeyTree(CurrentUser(), name)) << name;
    // The listing leaves the link out, in line with opening it.
    EXPECT_EQ(std::vector<std::string>{"Key"}, SubKeys(CurrentUser()));

    // A values file that is a link is neither read nor replaced.
    std::uint32_t type = 0;
    Bytes data;
    EXPECT_EQ(kErrorAccessDenied, Query(key.Get(), "Outside", type, data));
    const Bytes value{2, 0, 0, 0};
    EXPECT_EQ(kErrorAccessDenied, Store::SetValue(key.Get(), "Outside", Store::kRegDword, value.data(), 4));
    // A write that swapped in a new file would leave a regular file here, with the target
    // untouched, so the checks on the outside files would not notice it.
    EXPECT_TRUE(fs::is_symlink(m_store.CurrentUser() / "Key" / ".values"));

    EXPECT_EQ(before, outsideFiles());
    EXPECT_EQ("keep", ReadFileText(outside / "keep" / "file.txt"));
    EXPECT_EQ("\"Outside\"=dword:00000001\n", ReadFileText(outside / "keep" / ".values"));
    EXPECT_TRUE(fs::is_symlink(m_store.CurrentUser() / "Link"));
}

TEST_F(SettingsStoreTest, DeleteKeyTreeOfTheEmptyNameClearsTheKeyAndKeepsIt) {
    const Key key(Create(CurrentUser(), "Key"));
    Set(key.Get(), "A", Store::kRegBinary, {1});
    Store::CloseKey(Create(key.Get(), "Sub\\Deeper"));
    // A name deletes the key it leads to along with its contents. The empty name stands for the
    // key behind the handle, which keeps its folder and loses its values and subkeys.
    EXPECT_EQ(kErrorSuccess, Store::DeleteKeyTree(key.Get(), ""));
    EXPECT_TRUE(SubKeys(key.Get()).empty());
    EXPECT_TRUE(ValueNames(key.Get()).empty());
    EXPECT_TRUE(fs::is_directory(m_store.CurrentUser() / "Key"));
}

TEST_F(SettingsStoreTest, RootKeysFollowTheStoreRootAtEachOperation) {
    const Key machine(Create(Store::PredefinedKey(Store::Root::LocalMachine), "SOFTWARE"));
    EXPECT_TRUE(fs::is_directory(m_store.LocalMachine() / "SOFTWARE"));
    // Opened under the first root and used again after the change of root below.
    const Key early(Create(CurrentUser(), "Key"));

    const fs::path otherRoot = m_store.Path() / "other";
    // A root key is tied to no folder. The variable is read at each operation, so from here on
    // CurrentUser() leads to the other root, where Key does not exist yet.
    setenv("ORV_REGISTRY_ROOT", otherRoot.c_str(), 1);
    Key opened;
    EXPECT_EQ(kErrorFileNotFound, Open(CurrentUser(), "Key", Store::kKeyRead, opened));
    // Also makes the other root and its hive folder on the way, as neither exists before this
    // call.
    Store::CloseKey(Create(CurrentUser(), "Key"));
    EXPECT_TRUE(fs::is_directory(otherRoot / "HKEY_CURRENT_USER" / "Key"));

    // An open subkey stays where it was opened.
    Set(early.Get(), "A", Store::kRegBinary, {1});
    EXPECT_TRUE(fs::exists(m_store.CurrentUser() / "Key" / ".values"));
}

TEST_F(SettingsStoreTest, WithoutAStoreRootTheUserStoreIsInTheConfigFolder) {
    using OrvTest::ScopedEnvironmentVariable;
    // An empty root counts as no root at all, so the store falls back to the user's config folder.
    const ScopedEnvironmentVariable noRoot("ORV_REGISTRY_ROOT", "");
    const ScopedEnvironmentVariable home("HOME", (m_store.Path() / "home").string());
    // The home folder must exist beforehand, because the store does not make it.
    fs::create_directories(m_store.Path() / "home");
    struct ConfigCase {
        std::string configHome;  // empty: unset
        fs::path userStore;
    };
    // The first case shows that XDG_CONFIG_HOME wins over HOME. The config folder in it does not
    // exist yet and is made along with the rest.
    const std::vector<ConfigCase> cases = {
        {(m_store.Path() / "config").string(), m_store.Path() / "config" / "orvane" / "registry"},
        {"", m_store.Path() / "home" / ".config" / "orvane" / "registry"},
        {"relative/config", m_store.Path() / "home" / ".config" / "orvane" / "registry"},  // not absolute: ignored
    };
    for (const ConfigCase& config : cases) {
        // Set for one round only and put back before the next case.
        const ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", config.configHome);
        Store::CloseKey(Create(CurrentUser(), "Key"));
        EXPECT_TRUE(fs::is_directory(config.userStore / "HKEY_CURRENT_USER" / "Key")) << config.configHome;
    }
}

// Services and daemon users often run without a usable home folder. The hive is not made
// then, nor the home folder (even where the process could make it), and creating a key says why.
TEST_F(SettingsStoreTest, UserHiveWithoutAUsableHomeIsNotMade) {
    using OrvTest::ScopedEnvironmentVariable;
    // No folder can be made below a regular file, whatever rights the process has, so these cases
    // fail for root as well.
    const fs::path file = m_store.Path() / "file";
    WriteFileText(file, "not a folder");
    const fs::path missingHome = m_store.Path() / "nonexistent";
    struct Case {
        const char* what;
        std::string registryRoot;  // empty: unset, as the other two
        std::string configHome;
        std::string home;
        std::uint32_t error;
    };
    // A variable that is not set at all has its own error. A path that is set but leads nowhere
    // gives path not found, whichever of the three variables it came from.
    const std::vector<Case> cases = {
        {"HOME unset", "", "", "", kErrorEnvVarNotFound},
        {"HOME a missing folder", "", "", missingHome.string(), kErrorPathNotFound},
        {"HOME below a file", "", "", (file / "home").string(), kErrorPathNotFound},
        {"XDG_CONFIG_HOME below a file", "", (file / "config").string(), missingHome.string(), kErrorPathNotFound},
        {"ORV_REGISTRY_ROOT below a file", (file / "registry").string(), "", "", kErrorPathNotFound},
    };
    for (const Case& c : cases) {
        const ScopedEnvironmentVariable registryRoot("ORV_REGISTRY_ROOT", c.registryRoot);
        const ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", c.configHome);
        const ScopedEnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(c.error, Store::CreateHive(Store::Root::CurrentUser)) << c.what;
        Key key;
        bool existed = false;
        // Creating a key has to make the hive first, so it must pass on the same reason that
        // CreateHive gave.
        EXPECT_EQ(c.error, Store::CreateKey(CurrentUser(), "SOFTWARE\\Orvane", kReadWrite, *key.Out(), existed))
            << c.what;
        EXPECT_EQ(nullptr, key.Get()) << c.what;
        Store::KeyHandle opened = nullptr;
        // Only the failure is fixed here, not which error an open gives when there is no hive.
        EXPECT_NE(kErrorSuccess, Store::OpenKey(CurrentUser(), "SOFTWARE", Store::kKeyRead, opened)) << c.what;
        // Making the missing home folder would turn the failure into a success in the wrong place,
        // so each round checks that it was not made.
        EXPECT_FALSE(fs::exists(missingHome)) << c.what;
    }
    EXPECT_TRUE(fs::is_regular_file(file));

    // An existing home folder is the place: the hive is made below it.
    fs::create_directories(missingHome);
    const ScopedEnvironmentVariable noRoot("ORV_REGISTRY_ROOT", "");
    const ScopedEnvironmentVariable noConfigHome("XDG_CONFIG_HOME", "");
    const ScopedEnvironmentVariable home("HOME", missingHome.string());
    EXPECT_EQ(kErrorSuccess, Store::CreateHive(Store::Root::CurrentUser));
    EXPECT_TRUE(fs::is_directory(missingHome / ".config" / "orvane" / "registry" / "HKEY_CURRENT_USER"));
}

TEST_F(SettingsStoreTest, WritesLeaveNoTemporaryFiles) {
    const Key key(Create(CurrentUser(), "Key"));
    // Each call writes the values file again, so five writes and a delete give six chances to
    // leave something behind.
    for (std::uint8_t k = 0; k < 5; ++k) Set(key.Get(), "V" + std::to_string(k), Store::kRegBinary, {k});
    EXPECT_EQ(kErrorSuccess, Store::DeleteValue(key.Get(), "V0"));
    const fs::path folder = m_store.CurrentUser() / "Key";
    EXPECT_EQ(std::vector<fs::path>{folder / ".values"}, std::vector<fs::path>(fs::directory_iterator(folder), {}));
}

// A writer killed while it writes leaves its temporary file; the next write of the key
// removes it.
TEST_F(SettingsStoreTest, TemporaryFilesOfKilledWritersGoAtTheNextWrite) {
    const fs::path folder = m_store.CurrentUser() / "Key";
    // Reads the folder again at each call, as the loop below asks for the current state.
    const auto temporaryFiles = [&folder] {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // The prefix has eight characters and the ending four, so more than twelve means that
            // something stands between them. A name like ".values.tmp", where the two share a dot,
            // does not count.
            if (name.rfind(".values.", 0) == 0 && name.size() > 12 && name.substr(name.size() - 4) == ".tmp")
                names.push_back(name);
        }
        return names;
    };
    const Key key(Create(CurrentUser(), "Key"));
    // As hex text this comes to about 768 KiB, which stays below the store's bound, so the write
    // itself is accepted.
    const Bytes large(std::size_t{256} * 1024, 0x5A);  // long enough to write that a kill lands in the middle
    // A kill may land just after the temporary file has gone, leaving nothing to test. The loop
    // then tries again, up to twenty times, and stops at the first leftover.
    for (int attempt = 0; attempt < 20 && temporaryFiles().empty(); ++attempt) {
        const pid_t writer = OrvTest::StartChildProcess([&] {
            // Never ends by itself. Setting the same value over and over keeps a write in progress
            // almost all the time.
            for (;;) Set(key.Get(), "Large", Store::kRegBinary, large);
        });
        // Waits until a write is visibly under way, so that the kill has a good chance of hitting
        // it.
        EXPECT_TRUE(OrvTest::WaitUntil([&] { return !temporaryFiles().empty(); }));
        ::kill(writer, SIGKILL);
        // Confirms that the writer died of the signal. It is gone before the folder is looked at
        // again, so a file found then is a true leftover.
        EXPECT_EQ(128 + SIGKILL, OrvTest::WaitForChildProcess(writer));
    }
    // Without a leftover the check after the next write would pass without having tested anything.
    ASSERT_FALSE(temporaryFiles().empty()) << "no writer was killed in the middle of a write";

    Set(key.Get(), "A", Store::kRegBinary, {1});
    EXPECT_EQ(std::vector<std::string>{}, temporaryFiles());
    // Whether a full write of Large got through before the kill depends on timing, so only the new
    // value is asked for.
    EXPECT_THAT(ValueNames(key.Get()), ::testing::Contains("A"));
}

TEST_F(SettingsStoreTest, ThreadsOpenWriteAndCloseKeysTogether) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, as the loop variable changes while the threads
        // run.
        threads.emplace_back([this, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Opens and closes the key anew in each round, so the store's handle table is used
                // by all threads at once. The Shared folder is made by whichever thread comes
                // first.
                const Key key(Create(CurrentUser(), "Shared\\Thread" + std::to_string(t)));
                const Bytes data{static_cast<std::uint8_t>(round), 0, 0, 0};
                Store::SetValue(key.Get(), "Round" + std::to_string(t), Store::kRegDword, data.data(), 4);
                // All threads write this one value of the root key. Which number ends up in it is
                // open, but there must be exactly one entry.
                Store::SetValue(Store::PredefinedKey(Store::Root::CurrentUser), "Common", Store::kRegDword, data.data(),
                                4);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    Key shared;
    ASSERT_EQ(kErrorSuccess, Open(CurrentUser(), "Shared", Store::kKeyRead, shared));
    EXPECT_EQ(static_cast<std::size_t>(kThreads), SubKeys(shared.Get()).size());
    EXPECT_EQ(std::vector<std::string>{"Common"}, ValueNames(CurrentUser()));
}

// Each process reads the key's values, adds one and writes them back, fifty times over.
TEST_F(SettingsStoreTest, ProcessesWritingOneKeyKeepEveryValue) {
    constexpr int kProcesses = 8;
    constexpr int kValuesEach = 50;
    // The key exists before the first child starts, so the children contend over its values and
    // not over making it.
    Store::CloseKey(Create(CurrentUser(), "Shared"));
    std::vector<pid_t> children;
    std::set<std::string> expectedLines;
    for (int process = 0; process < kProcesses; ++process) {
        for (int k = 0; k < kValuesEach; ++k) {
            char line[64];
            // The data bytes are the process, then k, then two zeros, lowest first, so as a number
            // k comes before the process: process 3 with k 10 gives dword:00000a03.
            std::snprintf(line, sizeof line, "\"P%dV%d\"=dword:0000%02x%02x", process, k, k, process);
            expectedLines.insert(line);
        }
        // Each child opens its own handle, so nothing but the files themselves is there to keep
        // the writers in step.
        children.push_back(OrvTest::StartChildProcess([this, process] {
            const Key key(Create(CurrentUser(), "Shared"));
            for (int k = 0; k < kValuesEach; ++k) {
                const std::string name = "P" + std::to_string(process) + "V" + std::to_string(k);
                Set(key.Get(), name, Store::kRegDword,
                    {static_cast<std::uint8_t>(process), static_cast<std::uint8_t>(k), 0, 0});
            }
        }));
    }
    // Waits for every child before the file is read, so no write is still on its way.
    for (const pid_t child : children) EXPECT_EQ(0, OrvTest::WaitForChildProcess(child));

    std::istringstream file(ReadFileText(m_store.CurrentUser() / "Shared" / ".values"));
    // Sets are compared because the order of the lines depends on how the processes took turns.
    std::set<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.insert(line);
    // Eight processes with fifty values each make 400 lines. If two writers read the same state
    // and both wrote it back, one value would be lost and the count would fall short.
    EXPECT_EQ(expectedLines.size(), lines.size());
    EXPECT_EQ(expectedLines, lines);
}

}  // namespace
