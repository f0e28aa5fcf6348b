// An emulated camera and the transport device handles onto it. The camera holds the state
// that lives from initialisation to termination (feature values, fault countdowns, removal,
// frame count); a handle is what CreateDevice hands to the device facade.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/nodemap.h"
#include "runtime/trace.h"
#include "runtime/transport.h"
#include "runtime/transport/emulation/cameramodel.h"
#include "runtime/transport/emulation/description.h"
#include "runtime/transport/emulation/emulatedstream.h"
#include "runtime/transport/emulation/faults.h"

namespace OrvSdk::Emulation {

class EmulatedCamera final : private INodeObserver {
public:
    // Raises a RuntimeException naming the device and feature when the described features
    // contradict each other.
    EmulatedCamera(const DeviceDescription& description, Trace& trace);
    EmulatedCamera(const EmulatedCamera&) = delete;
    EmulatedCamera& operator=(const EmulatedCamera&) = delete;

    const DeviceProperties& GetProperties() const { return m_properties; }
    NodeMap& Nodes() { return m_nodes; }
    FaultTable& Faults() { return m_faults; }

    bool IsRemoved() const { return m_removed.load(); }
    void MarkRemoved() { m_removed.store(true); }
    // Raises the RuntimeException of a removed device.
    void RequirePresent() const;

    // What a stream started now produces, from the current feature values; onRemoved is left
    // to the caller.
    EmulatedStreamSettings StreamSettings() const;

private:
    void OnRead(const Node& node) override;
    void OnWrite(const Node& node, const std::string& valueText) override;
    void OnWritten(Node& node) override;

    DeviceProperties m_properties;
    std::string m_serialNumber;
    Trace& m_trace;
    NodeMap m_nodes;
    CameraModel m_model;
    FaultTable m_faults;
    std::uint64_t m_failEvery;
    std::string m_failDescription;
    std::uint64_t m_removeAfterFrames;
    std::atomic<bool> m_removed{false};
    std::shared_ptr<std::atomic<std::uint64_t>> m_frameCount;
};

class EmulatedDevice final : public ITransportDevice {
public:
    explicit EmulatedDevice(std::shared_ptr<EmulatedCamera> camera);

    const DeviceProperties& GetProperties() const override;
    INode* FindNode(const std::string& name) override;
    void Open() override;
    void Close() override;
    bool IsRemoved() const override;
    std::unique_ptr<IStream> OpenStream() override;
    void CheckFault(FaultOperation operation) override;

private:
    std::shared_ptr<EmulatedCamera> m_camera;
};

}  // namespace OrvSdk::Emulation
