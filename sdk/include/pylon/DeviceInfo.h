// Device information: named text properties of a device, and filters made of them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <GenICam/GCString.h>

namespace Pylon {

// Declares Get<Name>, Set<Name> and Is<Name>Available for the property "<Name>".
#define ORV_PYLON_INFO_PROPERTY(Name)                                                  \
    GenICam::gcstring Get##Name() const { return GetPropertyOrEmpty(#Name); }          \
    void Set##Name(const GenICam::gcstring& value) { SetPropertyValue(#Name, value); } \
    bool Is##Name##Available() const { return IsPropertyAvailable(#Name); }

class CInfoBase {
public:
    using Properties = std::map<std::string, std::string>;

    CInfoBase() = default;
    explicit CInfoBase(Properties properties) : m_properties(std::move(properties)) {}

    // false (value untouched) when the property is not set.
    bool GetPropertyValue(const GenICam::gcstring& name, GenICam::gcstring& value) const;
    void SetPropertyValue(const GenICam::gcstring& name, const GenICam::gcstring& value);
    bool IsPropertyAvailable(const GenICam::gcstring& name) const;
    // Every property that is set; as a filter, a device matches when it has all of them.
    const Properties& GetProperties() const noexcept { return m_properties; }

    ORV_PYLON_INFO_PROPERTY(DeviceClass)
    ORV_PYLON_INFO_PROPERTY(FriendlyName)
    ORV_PYLON_INFO_PROPERTY(FullName)

protected:
    GenICam::gcstring GetPropertyOrEmpty(const char* name) const;

private:
    Properties m_properties;
};

class CDeviceInfo : public CInfoBase {
public:
    using CInfoBase::CInfoBase;

    ORV_PYLON_INFO_PROPERTY(UserDefinedName)
    ORV_PYLON_INFO_PROPERTY(ModelName)
    ORV_PYLON_INFO_PROPERTY(SerialNumber)
};

#undef ORV_PYLON_INFO_PROPERTY

using DeviceInfoList = std::vector<CDeviceInfo>;

}  // namespace Pylon
