// The grab engine: a grab thread per open camera, waiting between grabs, that lends a fixed
// pool of buffers to the transport's stream and hands each filled one to the device's event
// receiver, one at a time and in order; the removal notice, once, on a thread of its own.
// Transport-independent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/transport.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

class GrabEngine {
public:
    explicit GrabEngine(ITransportDevice& device);
    // Stops grabbing and joins every thread of the engine; the buffer pool goes with it.
    ~GrabEngine();
    GrabEngine(const GrabEngine&) = delete;
    GrabEngine& operator=(const GrabEngine&) = delete;

    void SetEvents(IDeviceEvents* events);
    void Start(bool counted, std::uint64_t maxImages, int strategy, int loop);
    // The application's StopGrabbing: the camera may refuse (an SDK exception; grabbing goes
    // on). Stop ends grabbing without asking (closing, destruction).
    void StopGrabbing();
    void Stop();
    // Closing the device: Stop, and the grab thread ends too (the next Start makes a new one).
    // The buffer pool stays for the next Open.
    void Close();
    bool IsGrabbing() const;
    GrabStatistics GetStatistics() const;
    // For the transport device's removal handler: the removal notice, once, whether grabbing
    // or not; harmless after the engine is gone.
    std::function<void()> RemovalNotice() const;

private:
    class Impl;
    // Shared with the engine's threads, so that a notification may destroy the engine: the
    // thread it runs on then finishes on its own and lets the state go last.
    std::shared_ptr<Impl> m_impl;
};

}  // namespace OrvSdk
