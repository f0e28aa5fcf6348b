// A settings store of the running test's own.
#include "support/scopedsettingsstore.h"

#include <algorithm>

#include "support/storedlanguage.h"
#include "support/testfiles.h"

#if defined(_WIN32)
#include <windows.h>

#include "support/widetext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace OrvTest {

#if defined(_WIN32)
namespace {

// Relative to a root, so the same path serves both HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
const wchar_t* const kCompanyKey = L"SOFTWARE\\Orvane";
const wchar_t* const kLocaleKey = L"SOFTWARE\\Orvane\\Locale";

// Deletes the key with everything below it. A key that is already absent counts as success, since
// a test may have stored nothing; another status fails the test but lets it run on.
void RemoveCompanyKey(HKEY root) {
    const LSTATUS status = RegDeleteTreeW(root, kCompanyKey);
    EXPECT_TRUE(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) << status;
}

// An open key of the full name, closed with the object; null when it does not exist.
class OpenedKey {
public:
    // Splits at the first backslash: "HKEY_CURRENT_USER\SOFTWARE\Orvane" gives the root
    // HKEY_CURRENT_USER and the path "SOFTWARE\Orvane". A name without a backslash leaves the path
    // empty, which opens the root itself.
    OpenedKey(const std::string& key, REGSAM rights, bool create) {
        const std::size_t separator = key.find('\\');
        const std::string rootName = key.substr(0, separator);
        const HKEY root = rootName == "HKEY_LOCAL_MACHINE" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        EXPECT_TRUE(rootName == "HKEY_LOCAL_MACHINE" || rootName == "HKEY_CURRENT_USER") << key;
        const std::wstring path = separator == std::string::npos ? L"" : Widen(key.substr(separator + 1));
        const LSTATUS status = create ? RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, rights,
                                                        nullptr, &m_key, nullptr)
                                      : RegOpenKeyExW(root, path.c_str(), 0, rights, &m_key);
        // A failed open is no test failure here: HasKey relies on the null handle for its answer,
        // and the other callers check Get() themselves.
        if (status != ERROR_SUCCESS) m_key = nullptr;
    }
    ~OpenedKey() {
        if (m_key != nullptr) RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

std::string HexBytes(const BYTE* data, DWORD size) {
    std::string text;
    for (DWORD i = 0; i < size; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        text += (i == 0 ? "" : ",") + std::string(byte);
    }
    return text;
}

// Reverses HexBytes: "01,02" gives the bytes 1 and 2. After the last number find returns npos,
// which min cuts to the text's size, so start lands one past the end and the loop stops. An empty
// text gives no bytes.
std::vector<BYTE> BytesOfHex(const std::string& text) {
    std::vector<BYTE> bytes;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        bytes.push_back(static_cast<BYTE>(std::strtoul(text.substr(start, end - start).c_str(), nullptr, 16)));
        start = end + 1;
    }
    return bytes;
}

// One value line: "name"=dword:<8 hex digits>, "name"="text", "name"=hex:<bytes> (binary) or
// "name"=hex(<type>):<bytes>.
void SetValueOfLine(HKEY key, const std::string& line) {
    // The search starts behind the opening quote. In "LCID"=dword:00000407 the closing quote is at
    // index 5, so the name is the 4 characters from index 1 and the data starts at index 7.
    const std::size_t nameEnd = line.find("\"=", 1);
    ASSERT_TRUE(line.size() > 2 && line[0] == '"' && nameEnd != std::string::npos) << line;
    const std::wstring name = Widen(line.substr(1, nameEnd - 1));
    const std::string data = line.substr(nameEnd + 2);
    // Stays in place when the data matches none of the forms below, so that an unknown form fails
    // the expectation at the end instead of being skipped.
    LSTATUS status = ERROR_INVALID_DATA;
    if (data.rfind("dword:", 0) == 0) {
        const DWORD value = std::strtoul(data.substr(6).c_str(), nullptr, 16);
        status = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    } else if (data.size() >= 2 && data.front() == '"' && data.back() == '"') {
        const std::wstring text = Widen(data.substr(1, data.size() - 2));
        // The size is in bytes and includes the terminating null: "de" is stored as (2 + 1) * 2 =
        // 6 bytes.
        status = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    } else if (data.rfind("hex", 0) == 0) {
        const std::size_t colon = data.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        // For "hex(3):01,02" strtoul reads from the 3 and stops at the parenthesis, giving type 3;
        // plain "hex:" means REG_BINARY.
        const DWORD type = data[3] == '(' ? std::strtoul(data.substr(4).c_str(), nullptr, 16) : REG_BINARY;
        const std::vector<BYTE> bytes = BytesOfHex(data.substr(colon + 1));
        status = RegSetValueExW(key, name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    EXPECT_EQ(status, ERROR_SUCCESS) << line;
}

}  // namespace

// m_root must be initialised before m_variable, because FreshTestFolder builds on the
// ORV_REGISTRY_ROOT that m_variable then replaces. The registry outlives a test, so keys left by
// an earlier one are removed here.
ScopedSettingsStore::ScopedSettingsStore()
    : m_root(FreshTestFolder()), m_variable("ORV_REGISTRY_ROOT", m_root.string()) {
    RemoveCompanyKey(HKEY_CURRENT_USER);
    RemoveCompanyKey(HKEY_LOCAL_MACHINE);
}

void ScopedSettingsStore::SetConfiguredLcid(std::uint32_t lcid) const {
    const DWORD value = lcid;
    EXPECT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_CURRENT_USER, kLocaleKey, L"LCID", REG_DWORD, &value, sizeof value));
}

void ScopedSettingsStore::SetConfiguredLanguageText(const std::string& text) const {
    const std::wstring value = Widen(text);
    EXPECT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_CURRENT_USER, kLocaleKey, L"LCID", REG_SZ, value.c_str(),
                                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

// Removes the whole company key of the current user, not just the LCID value, then creates the
// language key again without values.
void ScopedSettingsStore::ClearConfiguredLanguage() const {
    RemoveCompanyKey(HKEY_CURRENT_USER);
    const OpenedKey key("HKEY_CURRENT_USER\\SOFTWARE\\Orvane\\Locale", KEY_WRITE, true);
    EXPECT_NE(key.Get(), nullptr);
}

bool ScopedSettingsStore::HasKey(const std::string& key) const { return OpenedKey(key, KEY_READ, false).Get(); }

std::vector<std::string> ScopedSettingsStore::SubKeys(const std::string& key) const {
    const OpenedKey opened(key, KEY_READ, false);
    std::vector<std::string> names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        // Set anew on each pass, because the call takes the buffer's size in it and returns the
        // name's length. A missing key ends the loop at once and gives an empty list.
        DWORD length = 256;
        if (!opened.Get() ||
            RegEnumKeyExW(opened.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(Narrow(name, length));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A key that does not exist is not an empty key: the result is false.
bool ScopedSettingsStore::IsEmptyKey(const std::string& key) const {
    const OpenedKey opened(key, KEY_READ, false);
    DWORD subKeys = 0;
    DWORD values = 0;
    return opened.Get() &&
           RegQueryInfoKeyW(opened.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                            nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subKeys == 0 && values == 0;
}

// Lines come in the registry's enumeration order, unsorted. A missing key gives an empty text.
std::string ScopedSettingsStore::ReadValues(const std::string& key) const {
    const OpenedKey opened(key, KEY_READ, false);
    std::string lines;
    wchar_t name[16384];
    BYTE data[4096];
    for (DWORD index = 0; opened.Get(); ++index) {
        DWORD nameLength = 16384;
        DWORD type = 0;
        DWORD size = sizeof data;
        if (RegEnumValueW(opened.Get(), index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        lines += "\"" + Narrow(name, nameLength) + "\"=";
        if (type == REG_DWORD && size == sizeof(DWORD)) {
            char number[16];
            std::snprintf(number, sizeof number, "dword:%08lx", *reinterpret_cast<const DWORD*>(data));
            lines += number;
        } else if (type == REG_SZ && size >= sizeof(wchar_t)) {
            // The stored size counts the terminating null, which is left out: 6 bytes give 6 / 2 -
            // 1 = 2 characters.
            lines += "\"" + Narrow(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t) - 1) + "\"";
        } else {
            char prefix[16];
            // Binary data comes back as hex(3): even if it was written as hex:, so expected texts
            // need the form with the type.
            std::snprintf(prefix, sizeof prefix, "hex(%lx):", type);
            lines += prefix + HexBytes(data, size);
        }
        lines += "\n";
    }
    return lines;
}

void ScopedSettingsStore::WriteValues(const std::string& key, const std::string& lines) const {
    const OpenedKey opened(key, KEY_READ | KEY_WRITE, true);
    ASSERT_NE(opened.Get(), nullptr) << key;
    wchar_t name[16384];
    // Deletes index 0 until none is left, since each deletion moves the remaining values down.
    // Subkeys stay.
    for (;;) {
        DWORD length = 16384;
        if (RegEnumValueW(opened.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        ASSERT_EQ(RegDeleteValueW(opened.Get(), name), ERROR_SUCCESS);
    }
    // Empty lines are skipped, and the last line needs no line break.
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        if (end > start) SetValueOfLine(opened.Get(), lines.substr(start, end - start));
        start = end + 1;
    }
}

bool ScopedSettingsStore::IsUntouched() const { return !HasKey("HKEY_CURRENT_USER\\SOFTWARE\\Orvane"); }
#else
namespace {

// The key's backslashes become folder separators, so each key is a folder below the root. The key
// is taken by value because it is changed in place.
std::filesystem::path KeyFolder(const std::filesystem::path& root, std::string key) {
    std::replace(key.begin(), key.end(), '\\', '/');
    return root / key;
}

}  // namespace

ScopedSettingsStore::ScopedSettingsStore()
    : m_root(FreshTestFolder()), m_variable("ORV_REGISTRY_ROOT", m_root.string()) {}

void ScopedSettingsStore::SetConfiguredLcid(std::uint32_t lcid) const { WriteStoredLanguage(m_root, lcid); }

// The qualified name is needed, as the member WriteLocaleValues would hide the free function. The
// text goes in unescaped.
void ScopedSettingsStore::SetConfiguredLanguageText(const std::string& text) const {
    OrvTest::WriteLocaleValues(m_root, "\"LCID\"=\"" + text + "\"\n");
}

void ScopedSettingsStore::ClearConfiguredLanguage() const { OrvTest::WriteLocaleValues(m_root, ""); }

void ScopedSettingsStore::WriteLocaleValues(const std::string& content) const {
    OrvTest::WriteLocaleValues(m_root, content);
}

bool ScopedSettingsStore::HasKey(const std::string& key) const {
    return std::filesystem::is_directory(KeyFolder(m_root, key));
}

// Only folders are subkeys, which leaves out the .values file. Unlike the registry form, a missing
// key throws filesystem_error from the iterator.
std::vector<std::string> ScopedSettingsStore::SubKeys(const std::string& key) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KeyFolder(m_root, key)))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool ScopedSettingsStore::IsEmptyKey(const std::string& key) const {
    return std::filesystem::is_empty(KeyFolder(m_root, key));
}

std::string ScopedSettingsStore::ReadValues(const std::string& key) const {
    return ReadFileText(KeyFolder(m_root, key) / ".values");
}

void ScopedSettingsStore::WriteValues(const std::string& key, const std::string& lines) const {
    WriteFileText(KeyFolder(m_root, key) / ".values", lines);
}

// Even an empty folder for the current user counts as touched.
bool ScopedSettingsStore::IsUntouched() const { return !std::filesystem::exists(CurrentUser()); }
#endif

}  // namespace OrvTest
