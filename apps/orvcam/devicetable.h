// The attached devices as a table of text or as JSON, for `list` and for the message that
// tells a user which cameras are there when the one asked for is not.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvpylonwrapper3x/orvdevicelist.h"

namespace OrvCam {

// One object per device: deviceClass, userDefinedName, modelName, serialNumber, and for GigE
// Vision devices ipAddress and macAddress.
nlohmann::json DeviceJson(const Orvane::DeviceListEntry& device);

// A header line and one line per device, each ending in a newline; the address columns only
// when a device has them. "No camera found." for none.
std::string DeviceTable(const std::vector<Orvane::DeviceListEntry>& devices);

}  // namespace OrvCam
