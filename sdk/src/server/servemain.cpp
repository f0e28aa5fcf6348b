// orvcam-serve: serves each GigE camera of an emulation description as a GigE Vision camera,
// one per address, until SIGINT or SIGTERM. A program of the SDK layer rather than an orvcam
// command: the camera it serves is the emulation's own device, reached through the runtime's
// internal primitives, which the tool (public headers only) cannot see.
#include <arpa/inet.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <GenICam/GenericException.h>
#include <CLI/CLI.hpp>

#include "runtime/transport/emulation/description.h"
#include "runtime/transport/emulation/emulateddevice.h"
#include "runtime/transport/emulation/emulationtransport.h"
#include "server/cameraserver.h"
#include "server/packetpacer.h"
#include "server/udpsocket.h"

namespace {

using namespace OrvSdk;

constexpr const char* kProgram = "orvcam-serve";
constexpr const char* kGigEDeviceClass = "BaslerGigE";
constexpr const char* kBuiltInDescription = "default";

// Only dotted IPv4 text passes, since inet_pton returns 1 for nothing else. Host names and empty
// text raise the exception.
std::uint32_t ParseAddress(const std::string& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1) {
        ORV_SDK_THROW(InvalidArgumentException, "\"" + text + "\" is not an IPv4 address");
    }
    return ntohl(address.s_addr);
}

// The wire's faults of each camera, which the emulation's devices do not carry: read from the
// description again, each camera's found by its serial number.
std::vector<Emulation::NetworkFaults> NetworkFaultsOf(const std::string& path,
                                                      const std::vector<DeviceProperties>& cameras) {
    const std::shared_ptr<const Emulation::Description> description =
        path == kBuiltInDescription ? Emulation::BuiltInDescription()
                                    : std::make_shared<const Emulation::Description>(Emulation::ParseDescription(
                                          Emulation::ReadDescriptionText(path), Emulation::DescriptionSource(path)));
    // The result runs parallel to cameras: Serve uses one index for both, so every camera must add
    // exactly one entry.
    std::vector<Emulation::NetworkFaults> faults;
    for (const DeviceProperties& camera : cameras) {
        const std::string& serial = camera.at("SerialNumber");
        const auto found = std::find_if(
            description->devices.begin(), description->devices.end(),
            [&serial](const Emulation::DeviceDescription& device) { return device.serialNumber == serial; });
        // A serial number the description lacks gets default faults instead of being skipped,
        // which would shift the entries after it.
        faults.push_back(found != description->devices.end() ? found->networkFaults : Emulation::NetworkFaults{});
    }
    return faults;
}

// Members are destroyed in reverse order, so the server goes before the device it refers to. Keep
// the device declared first.
struct ServedDevice {
    std::unique_ptr<ITransportDevice> device;
    std::unique_ptr<Server::CameraServer> server;
};

int Serve(const std::string& description, const std::vector<std::string>& addresses, const std::string& link,
          bool zip) {
    Server::ServerSettings settings;
    settings.zippedDescription = zip;
    if (!link.empty()) {
        // Without --link this is skipped and the settings keep their default rate.
        const std::optional<std::uint64_t> rate = Server::ParseLinkRate(link);
        if (!rate) ORV_SDK_THROW(InvalidArgumentException, "--link takes 1g or 10g, not \"" + link + "\"");
        settings.linkBitsPerSecond = *rate;
    }
    // The emulation reads its description where every application's runtime reads it.
    setenv("ORV_CAMERA_EMULATION", description.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): no thread yet
    Emulation::EmulationTransportWithHooks emulation = Emulation::MakeEmulationTransport();
    ITransport& transport = *emulation.transport;
    transport.Start();
    std::vector<DeviceProperties> cameras;
    // Cameras of other classes are dropped and the rest keep their enumeration order, which
    // decides which --address each one gets: the first address goes to the first GigE camera.
    for (const DeviceProperties& properties : transport.Enumerate()) {
        if (properties.at("DeviceClass") == kGigEDeviceClass) cameras.push_back(properties);
    }
    const std::vector<Emulation::NetworkFaults> faults = NetworkFaultsOf(description, cameras);
    // Checked before any device is opened. The transport is stopped by hand because the try block
    // that does so on failure starts further down.
    if (cameras.size() != addresses.size()) {
        transport.Stop();
        ORV_SDK_THROW(InvalidArgumentException, "The description has " + std::to_string(cameras.size()) +
                                                    " GigE cameras; give one --address for each (" +
                                                    std::to_string(addresses.size()) + " given)");
    }
    // Signals are taken by sigwait below, so every thread started from here on blocks them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask, so it must be set before any server exists. A signal that
    // arrives during start-up stays pending and is taken by sigwait, so it still ends in an
    // orderly shutdown.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Declared outside the try block so that the handler can take down the cameras already served
    // when a later one fails.
    std::vector<ServedDevice> served;
    try {
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            ServedDevice entry;
            entry.device = transport.Create(cameras[index]);
            // The server needs a device that is already open.
            entry.device->Open();
            // One settings object serves all cameras: the link rate and zip choice stay, while
            // address and faults are replaced each time round. A malformed address is noticed only
            // here, with earlier cameras already up.
            settings.address = ParseAddress(addresses[index]);
            settings.networkFaults = faults[index];
            entry.server = std::make_unique<Server::CameraServer>(
                dynamic_cast<Emulation::EmulatedDevice&>(*entry.device), settings);
            std::printf("%s: serving %s on %s\n", kProgram, cameras[index]["FriendlyName"].c_str(),
                        addresses[index].c_str());
            // Moving the entry moves only its pointers. The device stays where it is, so the
            // server's reference holds even when the vector grows.
            served.push_back(std::move(entry));
        }
        // Stdout to a pipe or file is buffered, and the wait below would hold these lines back
        // until exit.
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
    } catch (...) {
        // Servers and devices go before the transport that created them is stopped.
        served.clear();
        transport.Stop();
        throw;
    }
    // Last started, first stopped. Each server is destroyed before its device is closed, because
    // it uses the device until then.
    for (auto entry = served.rbegin(); entry != served.rend(); ++entry) {
        entry->server.reset();
        entry->device->Close();
    }
    served.clear();
    transport.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves the GigE cameras of an emulation description as GigE Vision cameras", kProgram};
    std::string description;
    std::vector<std::string> addresses;
    std::string link;
    app.add_option("DESCRIPTION", description, "An emulation description (JSON), or \"default\"")->required();
    app.add_option("--address", addresses, "The IPv4 address of a camera, one per GigE camera of the description")
        ->required();
    app.add_option("--link", link, "Pace the stream as a link of this rate: 1g or 10g");
    bool zip = false;
    app.add_flag("--zip", zip, "Offer the GenICam description as a zip archive");
    // Returns from main by itself on bad arguments or --help, so Serve runs only with both
    // required options present.
    CLI11_PARSE(app, argc, argv);
    try {
        return Serve(description, addresses, link, zip);
    } catch (const GenICam::GenericException& error) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.GetDescription());
        return 1;
    }
}
