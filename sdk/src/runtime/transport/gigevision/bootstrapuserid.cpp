// The user-defined name's register: 16 bytes at 0x00E8, NUL-padded when the name is shorter.
#include "runtime/transport/gigevision/bootstrapuserid.h"

#include <arv.h>

#include <array>
#include <cstring>
#include <mutex>

#include "runtime/transport/gigevision/araviserror.h"

namespace OrvSdk::GigEVision {
namespace {

constexpr std::uint32_t kUserIdAddress = 0x00E8;
constexpr std::size_t kUserIdSize = 16;

NodeState UserIdState() {
    NodeState state;
    state.name = BootstrapUserId::kName;
    state.kind = NodeKind::String;
    state.access = GenApi::RW;
    state.text.maxLength = kUserIdSize;
    return state;
}

}  // namespace

BootstrapUserId::BootstrapUserId(ArvDevice* device, std::shared_ptr<DeviceState> state)
    : m_device(device), m_state(std::move(state)), m_nodes({UserIdState()}) {
    m_nodes.SetObserver(this);
}

// The map's lock is held; the register is read anew each time, as another client may rename
// the camera.
void BootstrapUserId::OnRead(const OrvSdk::Node& /*node*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->RequirePresent();
    std::array<char, kUserIdSize> bytes{};
    AravisError error;
    arv_device_read_memory(m_device, kUserIdAddress, kUserIdSize, bytes.data(), error.Slot());
    error.Check("The device " + m_state->serialNumber + " cannot read " + kName);
    m_nodes.Find(kName)->State().text.value.assign(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

void BootstrapUserId::OnWrite(const OrvSdk::Node& /*node*/) { m_state->RequirePresent(); }

void BootstrapUserId::OnWritten(OrvSdk::Node& node) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    std::array<char, kUserIdSize> bytes{};
    const std::string& value = node.State().text.value;
    std::memcpy(bytes.data(), value.data(), value.size());  // the node's maximum length bounds it
    AravisError error;
    arv_device_write_memory(m_device, kUserIdAddress, kUserIdSize, bytes.data(), error.Slot());
    error.Check("The device " + m_state->serialNumber + " cannot write " + kName);
}

}  // namespace OrvSdk::GigEVision
