// What the nodes and the stream of one GigE Vision device share with it, and may hold after
// the device is gone: the lock around the camera's GenICam description, and the removal that
// the heartbeat finds, with the handler it is reported to; and our own watch of the heartbeat.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace OrvSdk::GigEVision {

// The control channel privilege: its control and exclusive bits are set while an application
// controls the camera; anyone may read it.
inline constexpr std::uint32_t kControlChannelPrivilegeRegister = 0x0A00;
inline constexpr std::uint32_t kControlChannelPrivilegeHeld = 0x3;

struct DeviceState {
    explicit DeviceState(std::string serial) : serialNumber(std::move(serial)) {}

    // Aravis evaluates a description from one thread at a time; the application's thread and
    // the image callback's may both read features.
    std::mutex mutex;
    std::atomic<bool> removed{false};
    // Aravis's heartbeat thread has signalled the loss of control (its emission holds a
    // reference to the device until it is over).
    std::atomic<bool> controlLostSignalled{false};
    const std::string serialNumber;

    // Raises the RuntimeException of a removed device.
    void RequirePresent() const;

    // The heartbeat's threads: marks the device removed, silences Aravis's control socket and
    // reports the removal, once.
    void MarkRemoved();
    // Returns after a running report to the previous handler has finished.
    void SetRemovalHandler(std::function<void()> handler);

    // Aravis's control socket (-1: not known) and the device it talks to. Once silenced, every
    // control exchange of Aravis fails at once, before anything is sent: its teardown of a
    // removed device writes to it and would wait for answers that cannot come.
    void SetControlSocket(int socket, std::uint32_t deviceAddress);
    void SilenceControlSocket();

private:
    std::mutex m_handlerMutex;  // held while the handler runs
    std::function<void()> m_removalHandler;
    bool m_removalReported = false;

    std::mutex m_socketMutex;
    int m_controlSocket = -1;
    std::uint32_t m_deviceAddress = 0;
};

// Our own watch of an open camera, beside Aravis's heartbeat: it reads the control channel
// privilege every heartbeat period from a socket of its own and marks the device removed once
// no read has been answered for the camera's heartbeat timeout, after which the camera itself
// drops its controller. (Aravis reports a loss only after five seconds of failed reads of
// 2.5 s each.) Stopping it waits at most for one read's bound.
class HeartbeatWatch {
public:
    static constexpr std::chrono::milliseconds kPeriod{1000};

    HeartbeatWatch(std::shared_ptr<DeviceState> state, std::uint32_t interfaceAddress, std::uint32_t deviceAddress,
                   std::chrono::milliseconds heartbeatTimeout);
    ~HeartbeatWatch();
    HeartbeatWatch(const HeartbeatWatch&) = delete;
    HeartbeatWatch& operator=(const HeartbeatWatch&) = delete;

private:
    struct Watched;
    static void Run(const std::shared_ptr<Watched>& watched);

    std::shared_ptr<Watched> m_watched;  // the thread's too: it may outlive the watch (below)
    std::thread m_thread;
};

}  // namespace OrvSdk::GigEVision
