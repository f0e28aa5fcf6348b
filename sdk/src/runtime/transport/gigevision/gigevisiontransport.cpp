// The GigE Vision transport: the scope at start, one discovery per enumeration and per
// creation (so a camera that vanished meanwhile is simply not found), the SDK's device
// information from each answer.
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

    void Stop() override { m_scope = DiscoveryScope(); }

    std::vector<DeviceProperties> Enumerate() override {
        std::vector<DeviceProperties> devices;
        for (const DiscoveredDevice& device : Discover(m_scope, kDiscoveryWindow))
            devices.push_back(PropertiesOf(device));
        return devices;
    }

    std::unique_ptr<ITransportDevice> Create(const DeviceProperties& filter) override {
        if (m_scope.IsOff()) return nullptr;
        for (const DiscoveredDevice& device : Discover(m_scope, kDiscoveryWindow)) {
            DeviceProperties properties = PropertiesOf(device);
            if (!MatchesFilter(properties, filter)) continue;
            return std::make_unique<GigEVisionDevice>(device, std::move(properties));
        }
        return nullptr;
    }

private:
    DiscoveryScope m_scope;
};

}  // namespace

std::unique_ptr<ITransport> MakeGigEVisionTransport() { return std::make_unique<GigEVisionTransport>(); }

}  // namespace OrvSdk::GigEVision
