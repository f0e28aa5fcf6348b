// The runtime behind IRuntime: counted initialisation, the transports of the table, the
// devices created through them, and the call trace.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/device.h"
#include "runtime/emulationhooks.h"
#include "runtime/trace.h"
#include "runtime/transport.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

class Runtime final : public IRuntime {
public:
    explicit Runtime(TransportTable table);
    // Terminates completely when still initialised, so that no device thread outlives it.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The process's runtime, over the transport table.
    static Runtime& Instance();

    void Initialize() override;
    void Terminate() override;
    // 3.2.2.3032, or the version the emulation imposes while initialised.
    void GetVersion(std::uint32_t& major, std::uint32_t& minor, std::uint32_t& subminor, std::uint32_t& build) override;
    std::vector<DeviceProperties> EnumerateDevices() override;
    IDevice* CreateDevice(const DeviceProperties& filter) override;
    // A device that is not alive (already destroyed, or destroyed by the last Terminate) is
    // left alone, so that clean-up code may run after a termination.
    void DestroyDevice(IDevice* device) override;
    void Trace(const std::string& line) override;

private:
    void RequireInitialized() const;
    void ShutDown();
    void DestroyWithTrace(std::unique_ptr<Device> device);

    // Serialises Initialize and Terminate, which start and stop the transports outside m_mutex.
    std::mutex m_lifecycleMutex;
    // Guards the count and the devices; devices are destroyed outside it, because their
    // threads may be calling the runtime while they are stopped.
    mutable std::mutex m_mutex;
    OrvSdk::Trace m_trace;
    std::vector<std::unique_ptr<ITransport>> m_transports;
    IEmulationHooks* m_emulationHooks;  // one of m_transports, or nullptr
    std::uint64_t m_initializeCount = 0;
    std::vector<std::unique_ptr<Device>> m_devices;
};

}  // namespace OrvSdk
