// The emulation transport: the description at start, enumeration and creation over its
// devices, the cameras' state dropped at stop (the parsed description is kept while its file
// stays the same, and so is which devices were removed for good).
#include "runtime/transport/emulation/emulationtransport.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/devicefilter.h"
#include "runtime/emulationhooks.h"
#include "runtime/transport/emulation/description.h"
#include "runtime/transport/emulation/descriptioncache.h"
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
        std::shared_ptr<const Description> description =
            std::string_view(setting) == kBuiltInSet ? BuiltInDescription() : m_descriptions.Read(setting);
        auto runtimeFaults = std::make_unique<FaultTable>(description->faults);
        // The initialisation fails once the description is known to be sound; nothing is kept.
        runtimeFaults->Check(FaultOperation::PylonInitialize);
        m_cameras.assign(description->devices.size(), nullptr);
        if (description != m_goneFrom) {
            m_gone.assign(description->devices.size(), false);
            m_userNames->Clear();
            m_goneFrom = description;
        }
        m_description = std::move(description);
        m_runtimeFaults = std::move(runtimeFaults);
    }

    void Stop() override {
        for (std::size_t index = 0; index < m_cameras.size(); ++index) {
            if (m_description->devices[index].staysRemoved && IsRemoved(index)) m_gone[index] = true;
        }
        m_cameras.clear();
        m_description.reset();
        m_runtimeFaults.reset();
    }

    bool GetImposedVersion(std::uint32_t (&version)[4]) const override {
        if (!m_description || !m_description->sdkVersion) return false;
        for (std::size_t field = 0; field < 4; ++field) version[field] = (*m_description->sdkVersion)[field];
        return true;
    }

    IClientCallFaults* ClientCallFaultsOf(ITransportDevice& device) override {
        return dynamic_cast<EmulatedDevice*>(&device);
    }

    std::vector<DeviceProperties> Enumerate() override {
        if (m_runtimeFaults) m_runtimeFaults->Check(FaultOperation::EnumerateDevices);
        std::vector<DeviceProperties> devices;
        devices.reserve(m_cameras.size());
        for (std::size_t index = 0; index < m_cameras.size(); ++index) {
            if (!IsRemoved(index)) devices.push_back(m_userNames->Current(m_description->devices[index]));
        }
        return devices;
    }

    std::unique_ptr<ITransportDevice> Create(const DeviceProperties& filter) override {
        for (std::size_t index = 0; index < m_cameras.size(); ++index) {
            if (IsRemoved(index)) continue;
            DeviceProperties properties = m_userNames->Current(m_description->devices[index]);
            if (!MatchesFilter(properties, filter)) continue;
            EmulatedCamera& camera = CameraAt(index);
            camera.Faults().Check(FaultOperation::CreateDevice);
            return std::make_unique<EmulatedDevice>(m_cameras[index], std::move(properties));
        }
        return nullptr;
    }

private:
    bool IsRemoved(std::size_t index) const {
        return m_gone[index] || (m_cameras[index] && m_cameras[index]->IsRemoved());
    }

    // A camera comes to life when a device is first created on it and lives until the stop:
    // an initialisation builds only the cameras it uses.
    EmulatedCamera& CameraAt(std::size_t index) {
        if (!m_cameras[index])
            m_cameras[index] = std::make_shared<EmulatedCamera>(m_description->devices[index], m_userNames);
        return *m_cameras[index];
    }

    DescriptionCache m_descriptions;  // kept across initialisations; the cameras are not
    // The devices of that description removed for good ("staysRemoved") and the names written
    // to its cameras, kept across initialisations until another description is read.
    std::shared_ptr<const Description> m_goneFrom;
    std::vector<bool> m_gone;
    const std::shared_ptr<UserNames> m_userNames = std::make_shared<UserNames>();
    // While started:
    std::shared_ptr<const Description> m_description;
    std::vector<std::shared_ptr<EmulatedCamera>> m_cameras;  // one per described device, null until used
    std::unique_ptr<FaultTable> m_runtimeFaults;
};

}  // namespace

EmulationTransportWithHooks MakeEmulationTransport() {
    auto transport = std::make_unique<EmulationTransport>();
    IEmulationHooks* hooks = transport.get();
    return {std::move(transport), hooks};
}

}  // namespace OrvSdk::Emulation
