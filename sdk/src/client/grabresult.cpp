// Grab results: read access to the runtime's result of one image.
#include <pylon/GrabResultPtr.h>

#include <GenICam/GenericException.h>

#include "runtimeinterface/runtimeinterface.h"

namespace Pylon {
namespace {

// A null faults pointer means no failures are configured for client calls, so the getter goes
// straight on to its data.
void CheckFault(OrvSdk::IClientCallFaults* faults, OrvSdk::FaultOperation call) {
    if (faults != nullptr) faults->Check(call);
}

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

GenICam::gcstring CGrabResultData::GetErrorDescription() const {
    CheckFault(m_faults, OrvSdk::FaultOperation::GetErrorDescription);
    return m_data.errorDescription;
}
// The getters from here to GetTimeStamp read the stored result without consulting m_faults; those
// marked noexcept could not let a failure out, as an exception leaving them would end the process.
std::uint32_t CGrabResultData::GetErrorCode() const noexcept { return m_data.errorCode; }
std::uint32_t CGrabResultData::GetWidth() const noexcept { return m_data.width; }
std::uint32_t CGrabResultData::GetHeight() const noexcept { return m_data.height; }
std::int64_t CGrabResultData::GetPixelType() const noexcept { return m_data.pixelFormat; }
GenICam::gcstring CGrabResultData::GetPixelFormatName() const { return m_data.pixelFormatName; }
std::uint64_t CGrabResultData::GetImageNumber() const noexcept { return m_data.imageNumber; }
std::uint64_t CGrabResultData::GetTimeStamp() const noexcept { return m_data.timeStamp; }

// Hands out the held pointer without passing on ownership. Impl::OnImageGrabbed points it at a
// local object, so there the result must not be used after the notification returns.
CGrabResultData* CGrabResultPtr::operator->() const {
    if (!m_data) ORV_SDK_THROW(LogicalErrorException, "The grab result pointer holds no grab result");
    return m_data;
}

}  // namespace Pylon
