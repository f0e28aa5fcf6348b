// The device facade the client sees: a transport device plus the transport-independent
// grab engine and the trace lines of the device's calls.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "runtime/grabengine.h"
#include "runtime/trace.h"
#include "runtime/transport.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

class Device final : public IDevice {
public:
    Device(std::unique_ptr<ITransportDevice> transportDevice, Trace& trace);
    // Stops grabbing and closes the device if open.
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const DeviceProperties& GetProperties() const override;
    INode* FindNode(const std::string& name) override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool IsRemoved() const override;
    void SetEvents(IDeviceEvents* events) override;
    void StartGrabbing(bool counted, std::uint64_t maxImages, int strategy, int loop) override;
    void StopGrabbing() override;
    bool IsGrabbing() const override;
    GrabStatistics GetStatistics() const override;
    void CheckFault(FaultOperation operation) override;

private:
    std::unique_ptr<ITransportDevice> m_transportDevice;
    Trace& m_trace;
    const std::string m_serial;         // for the trace lines and the error texts
    std::atomic<bool> m_isOpen{false};  // also changed from inside notifications (Close)
    GrabEngine m_grabEngine;
};

}  // namespace OrvSdk
