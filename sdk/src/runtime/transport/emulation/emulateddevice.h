// An emulated camera and the transport device handles onto it. The camera holds the state
// that lives from initialisation to termination (feature values, fault countdowns, removal,
// frame count); a handle is what CreateDevice hands to the device facade, and it is also the
// emulation's hook for the calls of that device that run in the client alone.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/nodemap.h"
#include "runtime/transport.h"
#include "runtime/transport/emulation/cameramodel.h"
#include "runtime/transport/emulation/description.h"
#include "runtime/transport/emulation/emulatedstream.h"
#include "runtime/transport/emulation/faults.h"
#include "runtime/transport/emulation/usernames.h"

namespace OrvSdk::Emulation {

class EmulatedCamera final : private INodeObserver {
public:
    // Raises a RuntimeException naming the device and feature when the described features
    // contradict each other. A name written earlier in the process (userNames) is the
    // camera's DeviceUserID; a write of it goes there.
    EmulatedCamera(const DeviceDescription& description, std::shared_ptr<UserNames> userNames);
    EmulatedCamera(const EmulatedCamera&) = delete;
    EmulatedCamera& operator=(const EmulatedCamera&) = delete;

    NodeMap& Nodes() { return m_nodes; }
    FaultTable& Faults() { return m_faults; }

    bool IsRemoved() const { return m_removed.load(); }
    // Marks the camera removed and reports it to the handler of every handle onto it, once.
    void MarkRemoved();
    // One handler per handle (the key); an empty function removes it.
    void SetRemovalHandler(const void* handle, std::function<void()> handler);
    // Raises the RuntimeException of a removed device.
    void RequirePresent() const;

    // What a stream started now produces, from the current feature values; onRemoved and
    // layoutLock are left to the caller.
    EmulatedStreamSettings StreamSettings() const;

    // While a stream acquires, the features that set the image layout are read-only, as a
    // camera's transport-layer lock makes them; a lock per stream, the features writable again
    // when the last one goes.
    void LockLayout();
    void UnlockLayout();
    // Those features, by the names the camera offers them by.
    std::vector<std::string> LayoutFeatureNames() const;

    // One handle controls the camera at a time, from its Open to its Close; another one's Open
    // is refused as a busy camera's.
    void TakeControl(const void* handle);
    void ReleaseControl(const void* handle);

private:
    void OnRead(const Node& node) override;
    void OnWrite(const Node& node) override;
    void OnWritten(Node& node) override;

    std::string m_serialNumber;
    std::shared_ptr<UserNames> m_userNames;
    NodeMap m_nodes;
    CameraModel m_model;
    FaultTable m_faults;
    std::uint64_t m_failEvery;
    std::string m_failDescription;
    std::uint64_t m_removeAfterFrames;
    std::atomic<bool> m_removed{false};
    std::shared_ptr<std::atomic<std::uint64_t>> m_frameCount;
    std::size_t m_layoutLocks = 0;                                // under the node map's lock
    std::map<std::string, GenApi::EAccessMode> m_unlockedAccess;  // the locked features' own access
    std::mutex m_controlMutex;
    const void* m_controller = nullptr;
    std::mutex m_handlerMutex;  // held while the handlers run
    std::vector<std::pair<const void*, std::function<void()>>> m_removalHandlers;
};

class EmulatedDevice final : public ITransportDevice, public IClientCallFaults {
public:
    // properties: the device's as enumeration reports them now.
    EmulatedDevice(std::shared_ptr<EmulatedCamera> camera, DeviceProperties properties);
    ~EmulatedDevice() override;
    EmulatedDevice(const EmulatedDevice&) = delete;
    EmulatedDevice& operator=(const EmulatedDevice&) = delete;

    const DeviceProperties& GetProperties() const override;
    INode* FindNode(const std::string& name) override;
    std::vector<std::string> GetFeatureNames() override;
    void Open() override;
    void Close() override;
    bool IsRemoved() const override;
    void SetRemovalHandler(std::function<void()> handler) override;
    std::unique_ptr<IStream> OpenStream() override;
    void Check(FaultOperation call) override;

    // For serving the camera on the wire: the image layout a stream opened now would have
    // (RuntimeException when it cannot grab).
    FrameLayout CurrentLayout() const;
    // The features locked while the camera acquires.
    std::vector<std::string> LayoutFeatureNames() const;

private:
    std::shared_ptr<EmulatedCamera> m_camera;
    DeviceProperties m_properties;
};

}  // namespace OrvSdk::Emulation
