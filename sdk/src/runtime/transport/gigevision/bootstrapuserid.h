// DeviceUserID for a camera whose description lacks it: a string feature of the SDK's own
// over the user-defined name's bootstrap register, which every GigE Vision camera has and
// which discovery reports, read and written through Aravis's control channel.
#pragma once

#include <memory>

#include "runtime/nodemap.h"
#include "runtime/transport/gigevision/aravisdeclarations.h"
#include "runtime/transport/gigevision/devicestate.h"

namespace OrvSdk::GigEVision {

class BootstrapUserId final : private INodeObserver {
public:
    // The device outlives this object.
    BootstrapUserId(ArvDevice* device, std::shared_ptr<DeviceState> state);
    BootstrapUserId(const BootstrapUserId&) = delete;
    BootstrapUserId& operator=(const BootstrapUserId&) = delete;

    INode& Node() { return *m_nodes.Find(kName); }

    static constexpr const char* kName = "DeviceUserID";

private:
    void OnRead(const OrvSdk::Node& node) override;
    void OnWrite(const OrvSdk::Node& node) override;
    void OnWritten(OrvSdk::Node& node) override;

    ArvDevice* m_device;
    std::shared_ptr<DeviceState> m_state;
    NodeMap m_nodes;
};

}  // namespace OrvSdk::GigEVision
