// Grab results: read access to the runtime's result of one image.
#include <pylon/GrabResultPtr.h>

#include <cstdlib>

#include <GenICam/GenericException.h>

#include "client/keptbufferbin.h"
#include "runtimeinterface/runtimeinterface.h"

namespace Pylon {
namespace {

// A null faults pointer means no failures are configured for client calls, so the getter goes
// straight on to its data.
void CheckFault(OrvSdk::IClientCallFaults* faults, OrvSdk::FaultOperation call) {
    if (faults != nullptr) faults->Check(call);
}

// A buffer handed over by the runtime, released by this code (which the holder of the pointer
// links) rather than by the runtime, which may be unloaded by the time the last holder goes:
// into the camera's bin, for its engine to take back, or freed.
struct HandedOverBuffer {
    void* bytes = nullptr;
    std::uint64_t capacity = 0;
    std::shared_ptr<OrvSdk::Client::KeptBufferBin> bin;
    HandedOverBuffer() = default;
    HandedOverBuffer(const HandedOverBuffer&) = delete;
    HandedOverBuffer& operator=(const HandedOverBuffer&) = delete;
    ~HandedOverBuffer() {
        if (bin) {
            bin->Put(bytes, capacity);
        } else {
            std::free(bytes);
        }
    }
};

}  // namespace

// The fault check comes before the read, so a failure raised by Check reaches the caller in place
// of the value, even for a successful grab.
bool CGrabResultData::GrabSucceeded() const {
    CheckFault(m_faults, OrvSdk::FaultOperation::GrabSucceeded);
    return m_data.succeeded;
}

void* CGrabResultData::GetBuffer() const {
    CheckFault(m_faults, OrvSdk::FaultOperation::GetBuffer);
    return m_data.buffer;
}

std::uint64_t CGrabResultData::GetImageSize() const {
    CheckFault(m_faults, OrvSdk::FaultOperation::GetImageSize);
    return m_data.imageSize;
}

std::shared_ptr<void> CGrabResultData::GetSharedBuffer() const {
    if (m_sharedBuffer) return m_sharedBuffer;
    if (m_data.bufferOwner == nullptr || m_data.buffer == nullptr) {
        ORV_SDK_THROW(LogicalErrorException, "The grab result's buffer cannot be kept");
    }
    // Allocated before the runtime lets go of the buffer: a failure leaves the buffer its own.
    auto owner = std::make_shared<HandedOverBuffer>();
    owner->capacity = m_data.bufferCapacity;
    owner->bin = m_keptBuffers;
    m_data.bufferOwner->HandOverBuffer(m_keptBuffers ? m_keptBuffers->Take(m_data.bufferCapacity) : nullptr);
    owner->bytes = m_data.buffer;
    m_sharedBuffer = std::shared_ptr<void>(owner, owner->bytes);
    return m_sharedBuffer;
}

GenICam::gcstring CGrabResultData::GetErrorDescription() const {
    CheckFault(m_faults, OrvSdk::FaultOperation::GetErrorDescription);
    return m_data.errorDescription;
}
std::uint32_t CGrabResultData::GetErrorCode() const noexcept { return m_data.errorCode; }
std::uint32_t CGrabResultData::GetWidth() const noexcept { return m_data.width; }
std::uint32_t CGrabResultData::GetHeight() const noexcept { return m_data.height; }
std::int64_t CGrabResultData::GetPixelType() const noexcept { return m_data.pixelFormat; }
GenICam::gcstring CGrabResultData::GetPixelFormatName() const { return m_data.pixelFormatName; }
std::uint64_t CGrabResultData::GetImageNumber() const noexcept { return m_data.imageNumber; }
std::uint64_t CGrabResultData::GetTimeStamp() const noexcept { return m_data.timeStamp; }
std::uint32_t CGrabResultData::GetPixelFormatCode() const noexcept { return m_data.pixelFormatCode; }
std::uint32_t CGrabResultData::GetOffsetX() const noexcept { return m_data.offsetX; }
std::uint32_t CGrabResultData::GetOffsetY() const noexcept { return m_data.offsetY; }
std::uint64_t CGrabResultData::GetBlockID() const noexcept { return m_data.blockId; }
std::uint64_t CGrabResultData::GetCameraTimeStamp() const noexcept { return m_data.cameraTimeStamp; }
std::uint64_t CGrabResultData::GetCameraTickFrequency() const noexcept { return m_data.cameraTickFrequency; }

// Hands out the held pointer without passing on ownership. Impl::OnImageGrabbed points it at a
// local object, so there the result must not be used after the notification returns.
CGrabResultData* CGrabResultPtr::operator->() const {
    if (!m_data) ORV_SDK_THROW(LogicalErrorException, "The grab result pointer holds no grab result");
    return m_data;
}

}  // namespace Pylon
