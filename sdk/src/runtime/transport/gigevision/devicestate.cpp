// The shared state of a GigE Vision device, and the watch of its heartbeat.
#include "runtime/transport/gigevision/devicestate.h"

#include <sys/socket.h>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/discovery.h"
#include "runtime/transport/gigevision/gvcpchannel.h"
#include "runtime/transport/gigevision/gvcpwire.h"

namespace OrvSdk::GigEVision {
namespace {

// A read the camera does not answer within this is tried again at once: a lost datagram
// costs little of the heartbeat timeout.
constexpr auto kReadBound = std::chrono::milliseconds(250);
// However short the camera's timeout, one lost datagram is no removal.
constexpr int kFailedReadsForRemoval = 3;

bool AnswersRead(std::uint32_t interfaceAddress, std::uint32_t deviceAddress) {
    try {
        GvcpChannel channel(interfaceAddress, deviceAddress, GvcpChannel::Clock::now() + kReadBound);
        channel.ReadRegister(kControlChannelPrivilegeRegister);
        return true;
    } catch (const GenICam::GenericException&) {
        return false;
    }
}

}  // namespace

// Keeps the removal flag readable without a lock, while the handler and its once-only report share
// a mutex.
void DeviceState::RequirePresent() const {
    if (removed.load()) ORV_SDK_THROW(RuntimeException, "The device " + serialNumber + " has been removed");
}

void DeviceState::MarkRemoved() {
    removed = true;
    SilenceControlSocket();
    const std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (m_removalReported || !m_removalHandler) return;
    m_removalReported = true;
    m_removalHandler();
}

void DeviceState::SetRemovalHandler(std::function<void()> handler) {
    const std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_removalHandler = std::move(handler);
}

void DeviceState::SetControlSocket(int socket, std::uint32_t deviceAddress) {
    const std::lock_guard<std::mutex> lock(m_socketMutex);
    m_controlSocket = socket;
    m_deviceAddress = deviceAddress;
}

void DeviceState::SilenceControlSocket() {
    const std::lock_guard<std::mutex> lock(m_socketMutex);
    if (m_controlSocket < 0) return;
    // Aravis sends with an address on an unconnected socket; shutting down one that is not
    // connected is refused, so it is connected to the device first. Sends then fail at once
    // (EPIPE, no signal: GLib sends with MSG_NOSIGNAL). Should either call fail, Aravis only
    // waits as it did.
    const sockaddr_in device = SocketAddress(m_deviceAddress, kGvcpPort);
    static_cast<void>(::connect(m_controlSocket, reinterpret_cast<const sockaddr*>(&device), sizeof device));
    static_cast<void>(::shutdown(m_controlSocket, SHUT_WR));
    m_controlSocket = -1;
}

struct HeartbeatWatch::Watched {
    std::shared_ptr<DeviceState> state;
    std::uint32_t interfaceAddress;
    std::uint32_t deviceAddress;
    std::chrono::milliseconds heartbeatTimeout;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
};

HeartbeatWatch::HeartbeatWatch(std::shared_ptr<DeviceState> state, std::uint32_t interfaceAddress,
                               std::uint32_t deviceAddress, std::chrono::milliseconds heartbeatTimeout)
    : m_watched(std::make_shared<Watched>()) {
    m_watched->state = std::move(state);
    m_watched->interfaceAddress = interfaceAddress;
    m_watched->deviceAddress = deviceAddress;
    m_watched->heartbeatTimeout = heartbeatTimeout;
    m_thread = std::thread([watched = m_watched] { Run(watched); });
}

HeartbeatWatch::~HeartbeatWatch() {
    {
        const std::lock_guard<std::mutex> lock(m_watched->mutex);
        m_watched->stop = true;
    }
    m_watched->wake.notify_all();
    // The removal's handler runs on the watch's thread and may close or destroy the camera;
    // the thread then only returns, holding what it uses.
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
    } else {
        m_thread.join();
    }
}

void HeartbeatWatch::Run(const std::shared_ptr<Watched>& watched) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastAnswer = Clock::now();
    int failedReads = 0;
    std::unique_lock<std::mutex> lock(watched->mutex);
    while (!watched->stop) {
        lock.unlock();
        const Clock::time_point start = Clock::now();
        const bool answered = AnswersRead(watched->interfaceAddress, watched->deviceAddress);
        lock.lock();
        if (watched->stop) return;
        failedReads = answered ? 0 : failedReads + 1;
        if (answered) {
            lastAnswer = start;
        } else if (failedReads >= kFailedReadsForRemoval && Clock::now() - lastAnswer >= watched->heartbeatTimeout) {
            lock.unlock();
            watched->state->MarkRemoved();
            return;
        }
        watched->wake.wait_until(lock, start + (answered ? kPeriod : kReadBound), [&] { return watched->stop; });
    }
}

}  // namespace OrvSdk::GigEVision
