/*
 * Writes device entries as JSON or as an aligned text table. Both outputs walk the same column
 * list, which ties a heading and a JSON key to a member of the entry, so a new field needs just
 * one new row there. The order of that list matters: the leading columns always appear, the later
 * ones only when filled.
 */
#include "devicetable.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "textoutput.h"

namespace OrvCam {
namespace {

struct Column {
    const char* title;
    const char* key;
    std::string Orvane::DeviceListEntry::*field;
};
constexpr Column kColumns[] = {{"DEVICE CLASS", "deviceClass", &Orvane::DeviceListEntry::deviceClass},
                               {"USER-DEFINED NAME", "userDefinedName", &Orvane::DeviceListEntry::userDefinedName},
                               {"MODEL", "modelName", &Orvane::DeviceListEntry::modelName},
                               {"SERIAL", "serialNumber", &Orvane::DeviceListEntry::serialNumber},
                               // GigE Vision devices only; shown when a device has them
                               {"IP ADDRESS", "ipAddress", &Orvane::DeviceListEntry::ipAddress},
                               {"MAC ADDRESS", "macAddress", &Orvane::DeviceListEntry::macAddress}};
// Counts from the start of kColumns, so an optional column has to stand after the first four.
constexpr std::size_t kAlwaysShown = 4;

}  // namespace

nlohmann::json DeviceJson(const Orvane::DeviceListEntry& device) {
    nlohmann::json object = nlohmann::json::object();
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        const std::string& value = device.*kColumns[c].field;
        // An empty serial number is still written as "", while an empty IP address leaves its key
        // out.
        if (c < kAlwaysShown || !value.empty()) object[kColumns[c].key] = value;
    }
    return object;
}

std::string DeviceTable(const std::vector<Orvane::DeviceListEntry>& devices) {
    if (devices.empty()) return "No camera found.\n";
    std::size_t widths[std::size(kColumns)];
    std::size_t shown = kAlwaysShown;  // up to the last column that some device fills
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        widths[c] = DisplayWidth(kColumns[c].title);
        for (const auto& device : devices) {
            const std::string& value = device.*kColumns[c].field;
            widths[c] = std::max(widths[c], DisplayWidth(value));
            // A column counts with all those before it: if a device has only a MAC address, the IP
            // column appears too, with blank cells.
            if (!value.empty()) shown = std::max(shown, c + 1);
        }
    }
    std::string table;
    const auto addRow = [&](auto cell) {
        // The last column shown is not padded, which avoids trailing spaces. The others get two
        // spaces beyond their widest cell, so a widest serial number of 8 makes that column 10
        // wide.
        for (std::size_t c = 0; c < shown; ++c) table += c + 1 < shown ? PadRight(cell(c), widths[c] + 2) : cell(c);
        table += '\n';
    };
    addRow([](std::size_t c) { return std::string(kColumns[c].title); });
    for (const auto& device : devices) addRow([&device](std::size_t c) { return device.*kColumns[c].field; });
    return table;
}

}  // namespace OrvCam
