// Settings locations: the key chain below SOFTWARE, each key held by a shared owner and closed
// as soon as the key below it is open.
#include "tools/common/system/profilelocation.h"

#include <utility>

#include "platform/win32errors.h"
#include "tools/common/diagnostics/orvlocation.h"

namespace Orvane::Registry {

CProfileLocation::CProfileLocation(RootKey root, std::wstring company, std::wstring application, std::wstring section,
                                   std::wstring valuePrefix, std::uint32_t view)
    : m_root(root),
      m_company(std::move(company)),
      m_application(std::move(application)),
      m_section(std::move(section)),
      m_valuePrefix(std::move(valuePrefix)),
      m_view(view) {
    ORV_ASSERT("Orvane::Registry::CProfileLocation::CProfileLocation", view <= 2);
}

AccessFlags CProfileLocation::ViewFlags() const {
    if (m_view == 1) return AccessFlags::WOW64_32;
    if (m_view == 2) return AccessFlags::WOW64_64;
    return AccessFlags::None;
}

CSharedHKey CProfileLocation::OpenChild(const CSharedHKey& parent, const std::wstring& name, bool readOnly) const {
    if (readOnly) return CSharedHKey(OpenKey(parent.Get(), name, ViewFlags() | AccessFlags::ReadOnly));
    return CSharedHKey(CreateKey(parent.Get(), name, ViewFlags()));
}

CSharedHKey CProfileLocation::OpenSoftwareKey() const {
    const CSharedHKey root(PredefinedKey(m_root));
    return OpenChild(root, L"SOFTWARE", m_root == RootKey::LocalMachine);
}

CSharedHKey CProfileLocation::OpenCompanyKey() const {
    return OpenChild(OpenSoftwareKey(), m_company, m_root == RootKey::LocalMachine);
}

CSharedHKey CProfileLocation::OpenApplicationKey(bool readOnly) const {
    // Reading creates SOFTWARE and the company key below the current user, whose hive always
    // exists on the system. A user hive that cannot be here (no usable home folder) holds no
    // settings: reading finds none, and only a write reports why.
    if (readOnly && m_root == RootKey::CurrentUser && !CreateHive(m_root)) return {};
    return OpenChild(OpenCompanyKey(), m_application, readOnly);
}

CSharedHKey CProfileLocation::OpenSectionKey(bool readOnly) const {
    return OpenChild(OpenApplicationKey(readOnly), m_section, readOnly);
}

void CProfileLocation::DeleteSection(const std::wstring& name) const {
    const CSharedHKey application = OpenApplicationKey(false);
    DeleteSubKey(application.Get(), name.empty() ? m_section : name);
}

std::int32_t CProfileLocation::GetInt(const std::wstring& name) const {
    if (m_company.empty()) return GetINIInt(m_application, m_section, m_valuePrefix + name, 0);
    const CSharedHKey section = OpenSectionKey(true);
    return GetProfileIntW(section.Get(), m_valuePrefix + name, 0);
}

void CProfileLocation::SetInt(const std::wstring& name, std::int32_t value) const {
    std::uint32_t error = Platform::kErrorNotSupported;
    if (!m_company.empty()) {
        const CSharedHKey section = OpenSectionKey(false);
        if (section) return SetProfileIntW(section.Get(), m_valuePrefix + name, value);
        error = Platform::kErrorFileNotFound;
    }
    COrvException exception(ErrorCode{static_cast<std::int32_t>(error)});
    exception.SetSource(ORV_LOCATION("Orvane::Registry::CProfileLocation::SetInt"));
    exception.Throw();
}

void CProfileLocation::DeleteValue(const std::wstring& name) const {
    if (m_company.empty()) return;
    const CSharedHKey section = OpenSectionKey(false);
    if (section) Registry::DeleteValue(section.Get(), m_valuePrefix + name);
}

}  // namespace Orvane::Registry
