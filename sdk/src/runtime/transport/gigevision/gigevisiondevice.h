// A GigE Vision camera as a transport device. Creating it connects (the description is read
// then, so that features bind before Open); Open takes the control channel, whose heartbeat
// and our own watch of it (devicestate.h) then watch the camera, and Close gives it up.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/transport.h"
#include "runtime/transport/gigevision/aravisdeclarations.h"
#include "runtime/transport/gigevision/bootstrapuserid.h"
#include "runtime/transport/gigevision/devicestate.h"
#include "runtime/transport/gigevision/discovery.h"
#include "runtime/transport/gigevision/gigevisionnode.h"

namespace OrvSdk::GigEVision {

class GigEVisionDevice final : public ITransportDevice {
public:
    // Raises a RuntimeException that says why when the camera cannot be reached or its
    // description cannot be used (checkeddescription.h), or Aravis loaded another description
    // than the one we read and checked.
    GigEVisionDevice(const DiscoveredDevice& found, DeviceProperties properties);
    ~GigEVisionDevice() override;
    GigEVisionDevice(const GigEVisionDevice&) = delete;
    GigEVisionDevice& operator=(const GigEVisionDevice&) = delete;

    const DeviceProperties& GetProperties() const override;
    INode* FindNode(const std::string& name) override;
    // The features the description's categories show from Root, and the categories.
    std::vector<std::string> GetFeatureNames() override;
    void Open() override;
    void Close() override;
    bool IsRemoved() const override;
    // The watch's or the heartbeat's thread calls it: the camera is lost while the device is
    // open, grabbing or not.
    void SetRemovalHandler(std::function<void()> handler) override;
    std::unique_ptr<IStream> OpenStream() override;

private:
    INode* FindNodeLocked(const std::string& name);
    INode& RequireNode(const char* name);
    FrameLayout CurrentLayout();

    DeviceProperties m_properties;
    const std::uint32_t m_interfaceAddress;
    const std::uint32_t m_deviceAddress;
    // Declared before the device: the heartbeat may still set the removal flag until the
    // device is released.
    std::shared_ptr<DeviceState> m_state;
    ArvDevice* m_device = nullptr;
    unsigned long m_controlLostHandler = 0;
    std::map<std::string, std::unique_ptr<GigEVisionNode>, std::less<>> m_nodes;  // nullptr: no such feature
    std::unique_ptr<BootstrapUserId> m_userId;  // where the description has no DeviceUserID
    std::unique_ptr<HeartbeatWatch> m_watch;    // while open
};

}  // namespace OrvSdk::GigEVision
