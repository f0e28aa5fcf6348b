// The primitives a transport implements; everything else of the runtime (device facade,
// grab engine, trace) is written once above them. Transports are listed in one table in a
// fixed order (transporttable.cpp): the emulation transport, then GigE Vision.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

class IEmulationHooks;

// What the next frames of a stream look like; read when grabbing starts to size the buffers.
struct FrameLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int64_t pixelFormat = 0;  // the camera's PixelFormat value
    std::string pixelFormatName;
    std::uint64_t imageSize = 0;  // bytes per frame
    std::uint32_t offsetX = 0;
    std::uint32_t offsetY = 0;
    // The camera's time stamp ticks per second; 0 when the camera does not say.
    std::uint64_t timeStampTickFrequency = 0;
    std::uint32_t pixelFormatCode = 0;  // the format's GenICam (PFNC) number, as frames carry it
};

enum class FrameOutcome {
    Frame,      // the buffer holds a complete image
    Failed,     // the frame was lost; FrameStatus::errorDescription says why
    Removed,    // the device is gone; no more frames
    Cancelled,  // Cancel was called
};

// What the stream knows of one frame; the stream fills every field for Frame and Failed.
struct FrameStatus {
    std::uint64_t timeStamp = 0;        // the host's arrival time, nanoseconds, monotonic
    std::uint64_t blockId = 0;          // the camera's number of the frame
    std::uint64_t cameraTimeStamp = 0;  // the camera's clock, in its ticks
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t offsetX = 0;
    std::uint32_t offsetY = 0;
    std::uint32_t pixelFormatCode = 0;  // the frame's GenICam (PFNC) pixel format number
    std::string errorDescription;       // for Failed; assigning keeps its capacity
    std::uint32_t errorCode = 0;
};

// A running acquisition of one device. The stream fills the buffers its user queues, in the
// order they were queued, and hands each back filled: the image goes from the camera into the
// user's buffer with no copy between. The buffers belong to the user and outlive the stream.
class IStream {
public:
    virtual ~IStream() = default;
    virtual FrameLayout GetLayout() const = 0;
    // Lends the stream a buffer of at least GetLayout().imageSize bytes, to be filled by a
    // later frame. Queue and WaitForFrame are called from one thread at a time (the engine's
    // caller before StartAcquisition, then its grab thread). Must not allocate once every
    // buffer has been queued once.
    virtual void Queue(void* buffer) = 0;
    // Waits for the camera's next frame (the camera sets the pace). For Frame and Failed,
    // filled is the queued buffer the frame went into, now the caller's again; with no buffer
    // queued the frame is lost to the camera's pace and the wait goes on.
    virtual FrameOutcome WaitForFrame(void*& filled, FrameStatus& status) = 0;
    // Starts the camera's acquisition, once the first buffers are queued; raises an SDK
    // exception when the camera refuses.
    virtual void StartAcquisition() = 0;
    // The application stops grabbing: the camera is asked to end its acquisition. A camera
    // that refuses raises an SDK exception and the stream goes on as before; Cancel and the
    // stream's destruction end it in every case.
    virtual void StopAcquisition() = 0;
    // Wakes a waiting WaitForFrame at once and makes it and every later one return Cancelled;
    // callable from any thread.
    virtual void Cancel() = 0;
};

class ITransportDevice {
public:
    virtual ~ITransportDevice() = default;
    virtual const DeviceProperties& GetProperties() const = 0;
    virtual INode* FindNode(const std::string& name) = 0;
    // Every name FindNode finds, sorted (IDevice::GetFeatureNames).
    virtual std::vector<std::string> GetFeatureNames() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsRemoved() const = 0;
    // Called once when the device is found removed, grabbing or not, on the thread that finds
    // it (one of the transport's, or the grab thread inside WaitForFrame); an empty function
    // detaches. Returns after a call to the previous handler has finished, so its owner may go.
    virtual void SetRemovalHandler(std::function<void()> handler) = 0;
    // A stream of the camera's current image layout, its acquisition not yet started.
    virtual std::unique_ptr<IStream> OpenStream() = 0;
};

class ITransport {
public:
    virtual ~ITransport() = default;
    virtual const char* GetName() const = 0;
    // At the first initialisation: reads the transport's configuration. A configuration that
    // cannot be used raises an SDK exception naming what is wrong; a Start that raises leaves
    // the transport stopped.
    virtual void Start() = 0;
    // At the last termination; the devices are gone already.
    virtual void Stop() = 0;
    virtual std::vector<DeviceProperties> Enumerate() = 0;
    // The first device matching the filter, or nullptr.
    virtual std::unique_ptr<ITransportDevice> Create(const DeviceProperties& filter) = 0;
};

struct TransportTable {
    std::vector<std::unique_ptr<ITransport>> transports;  // in their fixed order
    // The emulation's hooks (emulationhooks.h), owned by its transport; nullptr for none.
    IEmulationHooks* emulationHooks = nullptr;
};

TransportTable MakeTransports();

}  // namespace OrvSdk
