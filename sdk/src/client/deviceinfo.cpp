// Device information properties.
#include <pylon/DeviceInfo.h>

namespace Pylon {

// Keeps device properties as a map from name to text, which the generated accessors reach by
// property name.
bool CInfoBase::GetPropertyValue(const GenICam::gcstring& name, GenICam::gcstring& value) const {
    const auto found = m_properties.find(name.str());
    if (found == m_properties.end()) return false;
    value = found->second;
    return true;
}

void CInfoBase::SetPropertyValue(const GenICam::gcstring& name, const GenICam::gcstring& value) {
    // Replaces an earlier value; an empty text still counts as available.
    m_properties[name.str()] = value.str();
}

bool CInfoBase::IsPropertyAvailable(const GenICam::gcstring& name) const { return m_properties.count(name.str()) != 0; }

// An absent property and one set to empty text look the same here; IsPropertyAvailable tells them
// apart.
GenICam::gcstring CInfoBase::GetPropertyOrEmpty(const char* name) const {
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? GenICam::gcstring() : GenICam::gcstring(found->second);
}

}  // namespace Pylon
