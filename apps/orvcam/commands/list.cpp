// orvcam list: the attached devices, straight from the SDK's enumeration.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <pylon/PylonIncludes.h>

#include "commands/commands.h"
#include "errors.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

namespace OrvCam {
namespace {

// The SDK runtime lies beside the wrapper library, whose own SDK code finds it there; this
// program's SDK code looks along PATH and in the program's folder only, so the wrapper
// library's folder goes to the end of PATH.
void FindRuntimeBesideWrapper() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DetectCamera), &info) == 0 || !info.dli_fname) return;
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    if (slash == std::string::npos) return;
    const std::string folder = library.substr(0, slash);
    // The tool's own thread, before its first SDK call: nothing else reads or writes yet.
    const char* path = std::getenv("PATH");  // NOLINT(concurrency-mt-unsafe)
    const std::string extended = path && *path ? std::string(path) + ":" + folder : folder;
    setenv("PATH", extended.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
}

class SdkSession {
public:
    SdkSession() { Pylon::PylonInitialize(); }
    ~SdkSession() { Pylon::PylonTerminate(); }
    SdkSession(const SdkSession&) = delete;
    SdkSession& operator=(const SdkSession&) = delete;
};

struct Column {
    const char* title;
    const char* key;
};
constexpr Column kColumns[] = {{"DEVICE CLASS", "deviceClass"},
                               {"USER-DEFINED NAME", "userDefinedName"},
                               {"MODEL", "modelName"},
                               {"SERIAL", "serialNumber"},
                               // GigE Vision devices only; shown when a device has them
                               {"IP ADDRESS", "ipAddress"},
                               {"MAC ADDRESS", "macAddress"}};

nlohmann::json ListDevices() {
    FindRuntimeBesideWrapper();
    const SdkSession sdk;
    Pylon::DeviceInfoList devices;
    Pylon::CTlFactory::GetInstance().EnumerateDevices(devices);
    nlohmann::json list = nlohmann::json::array();
    for (const Pylon::CDeviceInfo& device : devices) {
        list.push_back({{"deviceClass", device.GetDeviceClass().c_str()},
                        {"userDefinedName", device.GetUserDefinedName().c_str()},
                        {"modelName", device.GetModelName().c_str()},
                        {"serialNumber", device.GetSerialNumber().c_str()}});
        for (const auto& [property, key] :
             {std::pair{"IpAddress", "ipAddress"}, std::pair{"MacAddress", "macAddress"}}) {
            GenICam::gcstring value;
            if (device.GetPropertyValue(property, value)) list.back()[key] = value.c_str();
        }
    }
    return list;
}

void PrintTable(const nlohmann::json& devices) {
    if (devices.empty()) {
        std::puts("No devices found.");
        return;
    }
    std::size_t widths[std::size(kColumns)];
    std::size_t shown = 0;  // the columns up to the last one that some device fills
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        widths[c] = std::string(kColumns[c].title).size();
        for (const auto& device : devices) {
            if (!device.contains(kColumns[c].key)) continue;
            widths[c] = std::max(widths[c], device[kColumns[c].key].get<std::string>().size());
            shown = std::max(shown, c + 1);
        }
    }
    const auto printRow = [&widths, shown](auto cell) {
        std::string line;
        for (std::size_t c = 0; c < shown; ++c) {
            std::string text = cell(c);
            if (c + 1 < shown) text.resize(widths[c] + 2, ' ');
            line += text;
        }
        std::puts(line.c_str());
    };
    printRow([](std::size_t c) { return std::string(kColumns[c].title); });
    for (const auto& device : devices) {
        printRow([&device](std::size_t c) { return device.value(kColumns[c].key, std::string()); });
    }
}

}  // namespace

Command AddListCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand("list",
                                          "List the attached cameras: device class, user-defined name, model, serial, "
                                          "and IP and MAC address of GigE Vision cameras");
    auto json = std::make_shared<bool>(false);
    parser->add_flag("--json", *json, "Print a JSON array for scripts instead of a table");
    parser->footer("Examples:\n  orvcam list\n  orvcam list --json --emulate");
    return {parser, [json] {
                const nlohmann::json devices = ListDevices();
                if (*json)
                    std::puts(devices.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
                else
                    PrintTable(devices);
                return static_cast<int>(kExitSuccess);
            }};
}

}  // namespace OrvCam
