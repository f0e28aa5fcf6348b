// orvcam list: the attached devices, as the library's listing gives them.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "commands/commands.h"
#include "devicetable.h"
#include "discoveryhint.h"
#include "errors.h"
#include "orvpylonwrapper3x/orvdevicelist.h"
#include "textoutput.h"

namespace OrvCam {

Command AddListCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand("list",
                                          "List the attached cameras: device class, user-defined name, model, serial, "
                                          "and IP and MAC address of GigE Vision cameras");
    // Shared with the returned lambda, which reads the flag long after this function has ended.
    auto json = std::make_shared<bool>(false);
    parser->add_flag("--json", *json, "Print a JSON array for scripts instead of a table");
    parser->footer(
        "No camera attached is no failure: the table says so, the JSON array is empty, and standard error\n"
        "says why (GigE Vision discovery off, or where it looked) and what to do.\n"
        "Examples:\n  orvcam list\n  orvcam list --json --emulate");
    return {parser, [json] {
                const std::vector<Orvane::DeviceListEntry> devices = Orvane::ListDevices();
                // Comes before the choice of format, so a script using --json gets the hint as
                // well.
                if (devices.empty()) PrintHint(NoCameraHint());
                if (*json) {
                    // Made an array explicitly: a default json value is null, and with no devices
                    // the output would be "null" instead of "[]".
                    nlohmann::json list = nlohmann::json::array();
                    for (const auto& device : devices) list.push_back(DeviceJson(device));
                    std::puts(JsonText(list).c_str());
                } else {
                    // fputs adds no newline, and the table already ends each of its lines with
                    // one.
                    std::fputs(DeviceTable(devices).c_str(), stdout);
                }
                // The cast fixes the lambda's return type to int. An empty list arrives here too
                // and counts as success.
                return static_cast<int>(kExitSuccess);
            }};
}

}  // namespace OrvCam
