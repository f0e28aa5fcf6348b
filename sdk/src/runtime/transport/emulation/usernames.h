// The user-defined names written to emulated cameras, by serial number: an emulated camera
// keeps what it is named across initialisations, as a real one keeps it in its own memory,
// until another description brings other cameras.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/transport/emulation/description.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk::Emulation {

class UserNames {
public:
    void Set(const std::string& serialNumber, const std::string& name) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_names[serialNumber] = name;
    }

    void Clear() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_names.clear();
    }

    std::optional<std::string> Find(const std::string& serialNumber) const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_names.find(serialNumber);
        if (found == m_names.end()) return std::nullopt;
        return found->second;
    }

    // The properties as the device reports them now: its written name in place of the
    // described one, in the friendly name too where that was made from the name.
    DeviceProperties Current(const DeviceDescription& device) const {
        DeviceProperties properties = device.properties;
        const std::optional<std::string> name = Find(device.serialNumber);
        if (!name) return properties;
        properties["UserDefinedName"] = *name;
        if (device.friendlyNameFromName)
            properties["FriendlyName"] =
                (name->empty() ? properties["ModelName"] : *name) + " (" + device.serialNumber + ")";
        return properties;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_names;
};

}  // namespace OrvSdk::Emulation
