// The primitives a transport implements; everything else of the runtime (device facade,
// grab engine, trace) is written once above them. Transports are listed in one table in a
// fixed order (transporttable.cpp): the emulation transport, later GigE Vision.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

class Trace;

// What the next frames of a stream look like; read when grabbing starts to size the buffers.
struct FrameLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int64_t pixelFormat = 0;
    std::string pixelFormatName;
    std::uint64_t imageSize = 0;  // bytes per frame
};

enum class FrameOutcome {
    Frame,      // the buffer holds a complete image
    Failed,     // the frame was lost; FrameStatus::errorDescription says why
    Removed,    // the device is gone; no more frames
    Cancelled,  // Cancel was called
};

struct FrameStatus {
    std::uint64_t timeStamp = 0;   // nanoseconds, monotonic
    std::string errorDescription;  // for Failed; assigning keeps its capacity
    std::uint32_t errorCode = 0;
};

// A running acquisition of one device.
class IStream {
public:
    virtual ~IStream() = default;
    virtual FrameLayout GetLayout() const = 0;
    // Waits for the camera's next frame (the camera sets the pace) and writes it into the
    // buffer, which holds at least GetLayout().imageSize bytes. Must not allocate in steady
    // state.
    virtual FrameOutcome WaitAndFill(void* buffer, FrameStatus& status) = 0;
    // The application stops grabbing: the camera is asked to end its acquisition. A camera
    // that refuses raises an SDK exception and the stream goes on as before; Cancel and the
    // stream's destruction end it in every case.
    virtual void StopAcquisition() = 0;
    // Makes a waiting or the next WaitAndFill return Cancelled; callable from any thread.
    virtual void Cancel() = 0;
};

class ITransportDevice {
public:
    virtual ~ITransportDevice() = default;
    virtual const DeviceProperties& GetProperties() const = 0;
    virtual INode* FindNode(const std::string& name) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsRemoved() const = 0;
    // Starts the camera's acquisition.
    virtual std::unique_ptr<IStream> OpenStream() = 0;
    // The operations that run in the client alone (handler registration, grab result access)
    // reach no transport primitive: raises the failure the transport configures for one of
    // them, if any. A transport of real cameras configures none.
    virtual void CheckFault(FaultOperation operation) = 0;
};

class ITransport {
public:
    virtual ~ITransport() = default;
    virtual const char* GetName() const = 0;
    // At the first initialisation: reads the transport's configuration. A configuration that
    // cannot be used raises an SDK exception naming what is wrong; a Start that raises leaves
    // the transport stopped.
    virtual void Start(Trace& trace) = 0;
    // At the last termination; the devices are gone already.
    virtual void Stop() = 0;
    // A version the configuration imposes on the runtime (the emulation's "sdkVersion"),
    // false when the transport has no say.
    virtual bool GetVersionOverride(std::uint32_t (&version)[4]) const = 0;
    virtual std::vector<DeviceProperties> Enumerate() = 0;
    // The first device matching the filter, or nullptr.
    virtual std::unique_ptr<ITransportDevice> Create(const DeviceProperties& filter) = 0;
};

// The transport table, in its fixed order.
std::vector<std::unique_ptr<ITransport>> MakeTransports();

}  // namespace OrvSdk
