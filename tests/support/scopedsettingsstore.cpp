// A settings store of the running test's own.
#include "support/scopedsettingsstore.h"

#include "support/storedlanguage.h"
#include "support/testfiles.h"

namespace OrvTest {

// Gives a test its own settings folder and redirects the store to it. The folder is made first,
// because FreshTestFolder reads the variable that is changed next.
ScopedSettingsStore::ScopedSettingsStore()
    : m_root(FreshTestFolder()), m_variable("ORV_REGISTRY_ROOT", m_root.string()) {}

void ScopedSettingsStore::SetConfiguredLcid(std::uint32_t lcid) const { WriteStoredLanguage(m_root, lcid); }

void ScopedSettingsStore::WriteLocaleValues(const std::string& content) const {
    // Qualified, since the member of the same name hides the free function.
    OrvTest::WriteLocaleValues(m_root, content);
}

}  // namespace OrvTest
