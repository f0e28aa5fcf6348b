// The emulation transport: description to cameras at start, enumeration and creation over
// them, their state dropped at stop.
#include "runtime/transport/emulation/emulationtransport.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/devicefilter.h"
#include "runtime/emulationhooks.h"
#include "runtime/transport/emulation/description.h"
#include "runtime/transport/emulation/emulateddevice.h"

namespace OrvSdk::Emulation {

namespace {

constexpr const char* kEmulationVariable = "ORV_CAMERA_EMULATION";
constexpr const char* kBuiltInSet = "default";

class EmulationTransport final : public ITransport, public IEmulationHooks {
public:
    const char* GetName() const override { return "Emulation"; }

    void Start() override {
        // The SDK writes no environment variable; it reads this one under its own lock.
        const char* setting = std::getenv(kEmulationVariable);  // NOLINT(concurrency-mt-unsafe)
        if (setting == nullptr || *setting == '\0') return;
        const Description description =
            std::string_view(setting) == kBuiltInSet ? BuiltInDescription() : ReadDescriptionFile(setting);
        std::vector<std::shared_ptr<EmulatedCamera>> cameras;
        cameras.reserve(description.devices.size());
        for (const DeviceDescription& device : description.devices) {
            cameras.push_back(std::make_shared<EmulatedCamera>(device));
        }
        auto runtimeFaults = std::make_unique<FaultTable>(description.faults);
        // The initialisation fails once the description is known to be sound; nothing is kept.
        runtimeFaults->Check(FaultOperation::PylonInitialize);
        m_cameras = std::move(cameras);
        m_version = description.sdkVersion;
        m_runtimeFaults = std::move(runtimeFaults);
    }

    void Stop() override {
        m_cameras.clear();
        m_version.reset();
        m_runtimeFaults.reset();
    }

    bool GetImposedVersion(std::uint32_t (&version)[4]) const override {
        if (!m_version) return false;
        for (std::size_t field = 0; field < 4; ++field) version[field] = (*m_version)[field];
        return true;
    }

    IClientCallFaults* ClientCallFaultsOf(ITransportDevice& device) override {
        return dynamic_cast<EmulatedDevice*>(&device);
    }

    std::vector<DeviceProperties> Enumerate() override {
        if (m_runtimeFaults) m_runtimeFaults->Check(FaultOperation::EnumerateDevices);
        std::vector<DeviceProperties> devices;
        for (const auto& camera : m_cameras) {
            if (!camera->IsRemoved()) devices.push_back(camera->GetProperties());
        }
        return devices;
    }

    std::unique_ptr<ITransportDevice> Create(const DeviceProperties& filter) override {
        for (const auto& camera : m_cameras) {
            if (camera->IsRemoved() || !MatchesFilter(camera->GetProperties(), filter)) continue;
            camera->Faults().Check(FaultOperation::CreateDevice);
            return std::make_unique<EmulatedDevice>(camera);
        }
        return nullptr;
    }

private:
    std::vector<std::shared_ptr<EmulatedCamera>> m_cameras;
    std::optional<std::array<std::uint32_t, 4>> m_version;
    std::unique_ptr<FaultTable> m_runtimeFaults;  // while started
};

}  // namespace

EmulationTransportWithHooks MakeEmulationTransport() {
    auto transport = std::make_unique<EmulationTransport>();
    IEmulationHooks* hooks = transport.get();
    return {std::move(transport), hooks};
}

}  // namespace OrvSdk::Emulation
