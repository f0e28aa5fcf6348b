// What the nodes and the stream of one GigE Vision device share with it, and may hold after
// the device is gone: the lock around the camera's GenICam description, and the removal that
// the control channel's heartbeat finds, with the handler it is reported to.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace OrvSdk::GigEVision {

struct DeviceState {
    explicit DeviceState(std::string serial) : serialNumber(std::move(serial)) {}

    // Aravis evaluates a description from one thread at a time; the application's thread and
    // the image callback's may both read features.
    std::mutex mutex;
    std::atomic<bool> removed{false};
    const std::string serialNumber;

    // Raises the RuntimeException of a removed device.
    void RequirePresent() const;

    // The heartbeat's thread: marks the device removed and reports it, once.
    void MarkRemoved();
    // Returns after a running report to the previous handler has finished.
    void SetRemovalHandler(std::function<void()> handler);

private:
    std::mutex m_handlerMutex;  // held while the handler runs
    std::function<void()> m_removalHandler;
    bool m_removalReported = false;
};

}  // namespace OrvSdk::GigEVision
