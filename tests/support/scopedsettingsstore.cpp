// A settings store of the running test's own.
#include "support/scopedsettingsstore.h"

#include "support/storedlanguage.h"
#include "support/testfiles.h"

#if defined(_WIN32)
#include <windows.h>

#include <gtest/gtest.h>
#endif

namespace OrvTest {

#if defined(_WIN32)
namespace {

const wchar_t* const kCompanyKey = L"SOFTWARE\\Orvane";
const wchar_t* const kLocaleKey = L"SOFTWARE\\Orvane\\Locale";

void RemoveCompanyKey() {
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, kCompanyKey);
    EXPECT_TRUE(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) << status;
}

}  // namespace

ScopedSettingsStore::ScopedSettingsStore()
    : m_root(FreshTestFolder()), m_variable("ORV_REGISTRY_ROOT", m_root.string()) {
    RemoveCompanyKey();
}

void ScopedSettingsStore::SetConfiguredLcid(std::uint32_t lcid) const {
    const DWORD value = lcid;
    EXPECT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_CURRENT_USER, kLocaleKey, L"LCID", REG_DWORD, &value, sizeof value));
}

void ScopedSettingsStore::SetConfiguredLanguageText(const std::string& text) const {
    const std::wstring value(text.begin(), text.end());  // ASCII
    EXPECT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_CURRENT_USER, kLocaleKey, L"LCID", REG_SZ, value.c_str(),
                                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

void ScopedSettingsStore::ClearConfiguredLanguage() const {
    RemoveCompanyKey();
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kLocaleKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_WRITE, nullptr, &key, nullptr));
    RegCloseKey(key);
}
#else
ScopedSettingsStore::ScopedSettingsStore()
    : m_root(FreshTestFolder()), m_variable("ORV_REGISTRY_ROOT", m_root.string()) {}

void ScopedSettingsStore::SetConfiguredLcid(std::uint32_t lcid) const { WriteStoredLanguage(m_root, lcid); }

void ScopedSettingsStore::SetConfiguredLanguageText(const std::string& text) const {
    OrvTest::WriteLocaleValues(m_root, "\"LCID\"=\"" + text + "\"\n");
}

void ScopedSettingsStore::ClearConfiguredLanguage() const { OrvTest::WriteLocaleValues(m_root, ""); }

void ScopedSettingsStore::WriteLocaleValues(const std::string& content) const {
    OrvTest::WriteLocaleValues(m_root, content);
}
#endif

}  // namespace OrvTest
