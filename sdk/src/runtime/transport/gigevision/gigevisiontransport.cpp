// The GigE Vision transport: the scope at start, one discovery per enumeration, and per
// creation unless an enumeration just listed the device (so a camera that vanished since an
// older listing is simply not found), the SDK's device information from each answer.
#include "runtime/transport/gigevision/gigevisiontransport.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/devicefilter.h"
#include "runtime/transport/gigevision/discovery.h"
#include "runtime/transport/gigevision/discoveryscope.h"
#include "runtime/transport/gigevision/gigevisiondevice.h"

namespace OrvSdk::GigEVision {
namespace {

constexpr const char* kDeviceClass = "BaslerGigE";
// Cameras answer a discovery within milliseconds; the window bounds a broadcast's cost.
constexpr std::chrono::milliseconds kDiscoveryWindow{250};
// How long a listing serves the creation of a device it holds: a detection lists and then
// creates at once, and another window would only give the camera another chance to be missed.
constexpr std::chrono::seconds kListingLifetime{2};

DeviceProperties PropertiesOf(const DiscoveredDevice& device) {
    DeviceProperties properties;
    properties["DeviceClass"] = kDeviceClass;
    properties["UserDefinedName"] = device.userDefinedName;
    properties["ModelName"] = device.modelName;
    properties["VendorName"] = device.manufacturerName;
    properties["DeviceVersion"] = device.deviceVersion;
    properties["SerialNumber"] = device.serialNumber;
    const std::string& name = device.userDefinedName.empty() ? device.modelName : device.userDefinedName;
    properties["FriendlyName"] = name + " (" + device.serialNumber + ")";
    properties["FullName"] = std::string(kDeviceClass) + "#GigEVision#" + device.macAddress + "#" + device.serialNumber;
    properties["IpAddress"] = FormatAddress(device.deviceAddress);
    properties["MacAddress"] = device.macAddress;
    return properties;
}

class GigEVisionTransport final : public ITransport {
public:
    const char* GetName() const override { return "GigEVision"; }

    void Start() override {
        // The SDK writes no environment variable; it reads this one under its own lock.
        m_scope = ParseDiscoveryScope(std::getenv(kDiscoveryVariable));  // NOLINT(concurrency-mt-unsafe)
    }

    void Stop() override {
        m_scope = DiscoveryScope();
        m_listing.clear();
    }

    std::vector<DeviceProperties> Enumerate() override {
        std::vector<DeviceProperties> devices;
        for (const DiscoveredDevice& device : Discovered()) devices.push_back(PropertiesOf(device));
        return devices;
    }

    std::unique_ptr<ITransportDevice> Create(const DeviceProperties& filter) override {
        if (m_scope.IsOff()) return nullptr;
        if (Clock::now() - m_listedAt <= kListingLifetime) {
            if (auto device = FirstMatching(m_listing, filter)) return device;
        }
        return FirstMatching(Discovered(), filter);
    }

private:
    using Clock = std::chrono::steady_clock;

    // A discovery, kept as the latest listing.
    const std::vector<DiscoveredDevice>& Discovered() {
        m_listing = Discover(m_scope, kDiscoveryWindow);
        m_listedAt = Clock::now();
        return m_listing;
    }

    static std::unique_ptr<ITransportDevice> FirstMatching(const std::vector<DiscoveredDevice>& devices,
                                                           const DeviceProperties& filter) {
        for (const DiscoveredDevice& device : devices) {
            DeviceProperties properties = PropertiesOf(device);
            if (!MatchesFilter(properties, filter)) continue;
            return std::make_unique<GigEVisionDevice>(device, std::move(properties));
        }
        return nullptr;
    }

    DiscoveryScope m_scope;
    std::vector<DiscoveredDevice> m_listing;
    Clock::time_point m_listedAt;
};

}  // namespace

std::unique_ptr<ITransport> MakeGigEVisionTransport() { return std::make_unique<GigEVisionTransport>(); }

}  // namespace OrvSdk::GigEVision
