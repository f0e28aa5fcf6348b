// The device facade the client sees: a transport device plus the transport-independent
// grab engine and the trace lines of the device's calls and feature writes.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/grabengine.h"
#include "runtime/trace.h"
#include "runtime/tracednode.h"
#include "runtime/transport.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

class Device final : public IDevice {
public:
    // clientCallFaults: the emulation's hook for the device, nullptr for a real camera.
    Device(std::unique_ptr<ITransportDevice> transportDevice, Trace& trace, IClientCallFaults* clientCallFaults);
    // Stops grabbing and closes the device if open.
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const DeviceProperties& GetProperties() const override;
    INode* FindNode(const std::string& name) override;
    std::vector<std::string> GetFeatureNames() override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool IsRemoved() const override;
    void SetEvents(IDeviceEvents* events) override;
    void StartGrabbing(bool counted, std::uint64_t maxImages, int strategy, int loop) override;
    void StopGrabbing() override;
    bool IsGrabbing() const override;
    GrabStatistics GetStatistics() const override;
    IClientCallFaults* GetClientCallFaults() override;

private:
    std::unique_ptr<ITransportDevice> m_transportDevice;
    Trace& m_trace;
    IClientCallFaults* const m_clientCallFaults;
    const std::string m_serial;         // for the trace lines and the error texts
    std::atomic<bool> m_isOpen{false};  // also changed from inside notifications (Close)
    std::mutex m_nodesMutex;
    std::map<std::string, std::unique_ptr<TracedNode>, std::less<>> m_nodes;  // nullptr: no such feature
    GrabEngine m_grabEngine;
};

}  // namespace OrvSdk
