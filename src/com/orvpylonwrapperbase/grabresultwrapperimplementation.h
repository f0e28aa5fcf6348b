// The application's read access to one grabbed image: a view of the SDK's grab result that
// lives on the stack of the image notification and is valid only while the callback runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <pylon/GrabResultPtr.h>

#include "orvpylonwrapper3x/instantcamerawrapperbase.h"

namespace Orvane::Cameras {

class GrabResultWrapperImplementation final : public GrabResultWrapper {
public:
    // The result belongs to the SDK; nothing is copied.
    explicit GrabResultWrapperImplementation(const Pylon::CGrabResultPtr& grabResult) noexcept
        : m_grabResult(&grabResult) {}

    bool GrabSucceeded() override;
    void* GetBuffer() override;
    std::uint64_t GetImageSize() override;
    std::wstring GetErrorDescription() override;
    std::shared_ptr<void> GetSharedBuffer() override;

    // The SDK's result behind the view, for the image facts.
    const Pylon::CGrabResultPtr& GetSdkResult() const noexcept { return *m_grabResult; }

private:
    const Pylon::CGrabResultPtr* m_grabResult;
};

}  // namespace Orvane::Cameras
