// What the nodes and the stream of one GigE Vision device share with it, and may hold after
// the device is gone: the lock around the camera's GenICam description, the removal flag
// that the control channel's heartbeat sets, and what the trace lines need.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "runtime/trace.h"

namespace OrvSdk::GigEVision {

struct DeviceState {
    DeviceState(Trace& traceTo, std::string serial) : trace(traceTo), serialNumber(std::move(serial)) {}

    // Aravis evaluates a description from one thread at a time; the application's thread and
    // the image callback's may both read features.
    std::mutex mutex;
    std::atomic<bool> removed{false};
    Trace& trace;
    const std::string serialNumber;

    // Raises the RuntimeException of a removed device.
    void RequirePresent() const;
};

}  // namespace OrvSdk::GigEVision
