// The location of a group of settings: a root key, a company, an application and a section,
// in the manner of application profiles. The values live in the key
// SOFTWARE\<company>\<application>\<section> of the root, or in the INI file named by the
// application when no company is given.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/system/registryaccess.h"

namespace Orvane::Registry {

class CProfileLocation {
public:
    using RootKey = Orvane::Registry::RootKey;

    // view: 0 the default registry view, 1 the 32-bit view, 2 the 64-bit view; other values
    // raise the condition assertion.
    CProfileLocation(RootKey root, std::wstring company, std::wstring application, std::wstring section,
                     std::wstring valuePrefix, std::uint32_t view = 0);

    // Each returns an empty owner when a key on the chain does not exist. Below the current
    // user, "SOFTWARE" and the company key are created when missing; below the local machine
    // they are only opened, for reading.
    CSharedHKey OpenSoftwareKey() const;
    CSharedHKey OpenCompanyKey() const;
    // Opened for reading, or opened or created with write rights. Reading finds nothing in a
    // current user's hive that cannot be made (a process without a usable home folder).
    CSharedHKey OpenApplicationKey(bool readOnly) const;
    CSharedHKey OpenSectionKey(bool readOnly) const;

    // Deletes the section key of that name (empty: this location's section) with everything
    // below it; an empty section name removes the values and subkeys of the application key.
    void DeleteSection(const std::wstring& name) const;

    // The 32-bit number value prefix + name, 0 when it or its key is missing.
    std::int32_t GetInt(const std::wstring& name) const;
    // Creates the key chain and writes the 32-bit number value prefix + name. A location in an
    // INI file is read-only here (0x80070032); a chain that cannot be created because its
    // local-machine part is missing raises 0x80070002.
    void SetInt(const std::wstring& name, std::int32_t value) const;
    // Removes the value if the section exists (our addition, like SetInt).
    void DeleteValue(const std::wstring& name) const;

private:
    AccessFlags ViewFlags() const;
    // The key name below parent: read only, or opened or created with write rights.
    CSharedHKey OpenChild(const CSharedHKey& parent, const std::wstring& name, bool readOnly) const;

    RootKey m_root;
    std::wstring m_company;
    std::wstring m_application;
    std::wstring m_section;
    std::wstring m_valuePrefix;
    std::uint32_t m_view;
};

}  // namespace Orvane::Registry
