/*
 * Turns listed devices into JSON objects, one per device, or into one aligned text table. Both
 * walk the same column table, which keeps titles, JSON keys and device fields in step. The leading
 * columns always appear; the later ones depend on the data, judged per device for JSON and over
 * the whole list for the table.
 */
#include "devicetable.h"

#include <iterator>
#include <string>

#include "texttable.h"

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
// Counts the leading entries of kColumns, so a new column that should always appear must stand
// among them and raise this number.
constexpr std::size_t kAlwaysShown = 4;

}  // namespace

nlohmann::json DeviceJson(const Orvane::DeviceListEntry& device) {
    nlohmann::json object = nlohmann::json::object();
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        const std::string& value = device.*kColumns[c].field;
        if (c < kAlwaysShown || !value.empty()) object[kColumns[c].key] = value;
    }
    return object;
}

std::string DeviceTable(const std::vector<Orvane::DeviceListEntry>& devices) {
    if (devices.empty()) return "No camera found.\n";
    std::size_t shown = kAlwaysShown;  // up to the last column that some device fills
    for (std::size_t c = kAlwaysShown; c < std::size(kColumns); ++c) {
        for (const auto& device : devices) {
            // Columns are cut only at the end: if just the MAC address (c = 5) is filled
            // somewhere, shown becomes 6 and the empty IP column is printed too.
            if (!(device.*kColumns[c].field).empty()) shown = c + 1;
        }
    }
    // Starts with one empty row for the titles.
    std::vector<TableRow> rows(1);
    for (std::size_t c = 0; c < shown; ++c) rows[0].emplace_back(kColumns[c].title);
    for (const auto& device : devices) {
        TableRow& row = rows.emplace_back();
        for (std::size_t c = 0; c < shown; ++c) row.push_back(device.*kColumns[c].field);
    }
    std::string table;
    for (const std::string& line : LineUpColumns(rows)) table += line + '\n';
    return table;
}

}  // namespace OrvCam
