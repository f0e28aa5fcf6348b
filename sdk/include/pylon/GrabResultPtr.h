// One grabbed image as an image event handler sees it. Built by the camera on the stack of
// the notification around the runtime's result: valid only while the handler runs; the
// buffer is the runtime's, read in place, unless the handler keeps it (GetSharedBuffer).
#pragma once

#include <cstdint>
#include <memory>

#include <GenICam/GCString.h>

namespace OrvSdk {
class IClientCallFaults;
struct GrabResultData;
namespace Client {
class KeptBufferBin;
}  // namespace Client
}  // namespace OrvSdk

namespace Pylon {

class CGrabResultData {
public:
    // faults: the emulated device's hook, nullptr for a real camera. keptBuffers: the camera's
    // bin of released kept buffers (empty: none), which outlives this result.
    CGrabResultData(const OrvSdk::GrabResultData& data, OrvSdk::IClientCallFaults* faults,
                    const std::shared_ptr<OrvSdk::Client::KeptBufferBin>& keptBuffers) noexcept
        : m_data(data), m_faults(faults), m_keptBuffers(keptBuffers) {}
    CGrabResultData(const CGrabResultData&) = delete;
    CGrabResultData& operator=(const CGrabResultData&) = delete;

    // These four raise the SDK exception the device is configured to fail them with, if any.
    bool GrabSucceeded() const;
    void* GetBuffer() const;
    std::uint64_t GetImageSize() const;
    // The bytes of GetBuffer, kept past the handler: the runtime no longer reuses them for
    // later images, and they stay allocated (past StopGrabbing, Close, the camera and the
    // runtime) until the last copy of the pointer goes. Later calls for the same image share
    // the first one's ownership; an image that nobody keeps costs nothing.
    std::shared_ptr<void> GetSharedBuffer() const;
    GenICam::gcstring GetErrorDescription() const;
    std::uint32_t GetErrorCode() const noexcept;
    std::uint32_t GetWidth() const noexcept;
    std::uint32_t GetHeight() const noexcept;
    // The camera's PixelFormat value and its entry name.
    std::int64_t GetPixelType() const noexcept;
    GenICam::gcstring GetPixelFormatName() const;
    // 1 for the first image after StartGrabbing.
    std::uint64_t GetImageNumber() const noexcept;
    // The host's arrival time: nanoseconds, monotonic.
    std::uint64_t GetTimeStamp() const noexcept;
    // The frame's pixel format by its GenICam (PFNC) number.
    std::uint32_t GetPixelFormatCode() const noexcept;
    std::uint32_t GetOffsetX() const noexcept;
    std::uint32_t GetOffsetY() const noexcept;
    // The camera's number of the frame.
    std::uint64_t GetBlockID() const noexcept;
    // The camera's clock, in its ticks, and the ticks per second (0 when the camera does not say).
    std::uint64_t GetCameraTimeStamp() const noexcept;
    std::uint64_t GetCameraTickFrequency() const noexcept;

private:
    const OrvSdk::GrabResultData& m_data;
    OrvSdk::IClientCallFaults* m_faults;
    const std::shared_ptr<OrvSdk::Client::KeptBufferBin>& m_keptBuffers;
    mutable std::shared_ptr<void> m_sharedBuffer;  // empty until the buffer is kept
};

class CGrabResultPtr {
public:
    CGrabResultPtr() noexcept = default;
    explicit CGrabResultPtr(CGrabResultData* data) noexcept : m_data(data) {}

    // Raises LogicalErrorException when the pointer holds no result.
    CGrabResultData* operator->() const;
    bool IsValid() const noexcept { return m_data != nullptr; }
    explicit operator bool() const noexcept { return IsValid(); }

private:
    CGrabResultData* m_data = nullptr;
};

}  // namespace Pylon
