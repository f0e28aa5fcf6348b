// The GigE Vision stream. Aravis reassembles frames into buffers of its own on its stream
// thread; WaitAndFill takes the next one, copies it into the engine's buffer and gives it
// back, so no buffer is allocated per frame.
#include "runtime/transport/gigevision/gigevisionstream.h"

#include <arv.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/araviserror.h"

namespace OrvSdk::GigEVision {
namespace {

// Frames Aravis may hold at once: enough for the grab thread to fall behind for a while.
constexpr int kStreamBufferCount = 10;
// How often a waiting WaitAndFill looks at Cancel and at the removal; Aravis's wait cannot be
// woken from outside.
constexpr guint64 kWaitSliceMicroseconds = 20000;

struct StatusText {
    ArvBufferStatus status;
    const char* description;
};

constexpr StatusText kStatusTexts[] = {
    {ARV_BUFFER_STATUS_TIMEOUT, "The frame is incomplete: timeout before all its packets arrived"},
    {ARV_BUFFER_STATUS_MISSING_PACKETS, "The frame is incomplete: missing packets"},
    {ARV_BUFFER_STATUS_WRONG_PACKET_ID, "The frame is incomplete: a packet with a wrong id"},
    {ARV_BUFFER_STATUS_SIZE_MISMATCH, "The frame does not fit the buffer: size mismatch"},
    {ARV_BUFFER_STATUS_ABORTED, "The frame was aborted"},
};

const char* DescriptionOf(ArvBufferStatus status) {
    for (const StatusText& text : kStatusTexts) {
        if (text.status == status) return text.description;
    }
    return "The frame is incomplete";
}

std::uint64_t NowNanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Best effort: a camera that is gone or refuses leaves nothing to undo.
void ExecuteQuietly(ArvDevice* device, const char* command) {
    if (arv_device_get_feature(device, command) == nullptr) return;
    AravisError error;
    arv_device_execute_command(device, command, error.Slot());
}

void SetIntegerQuietly(ArvDevice* device, const char* feature, gint64 value) {
    if (arv_device_get_feature(device, feature) == nullptr) return;
    AravisError error;
    arv_device_set_integer_feature_value(device, feature, value, error.Slot());
}

class GigEVisionStream final : public IStream {
public:
    GigEVisionStream(ArvDevice* device, std::shared_ptr<DeviceState> state, FrameLayout layout)
        : m_device(ARV_DEVICE(g_object_ref(device))), m_state(std::move(state)), m_layout(std::move(layout)) {
        try {
            Start();
        } catch (...) {
            Release();
            throw;
        }
    }

    ~GigEVisionStream() override { Release(); }

    FrameLayout GetLayout() const override { return m_layout; }

    FrameOutcome WaitAndFill(void* buffer, FrameStatus& status) override {
        while (true) {
            if (m_cancelled.load()) return FrameOutcome::Cancelled;
            if (m_state->removed.load()) return FrameOutcome::Removed;
            ArvBuffer* frame = arv_stream_timeout_pop_buffer(m_stream, kWaitSliceMicroseconds);
            if (frame == nullptr) continue;
            const FrameOutcome outcome = Fill(frame, buffer, status);
            arv_stream_push_buffer(m_stream, frame);
            return outcome;
        }
    }

    // The camera is asked to stop; one that refuses keeps acquiring, and the stream with it.
    void StopAcquisition() override {
        if (!m_acquiring || m_state->removed.load()) return;
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        AravisError error;
        arv_device_execute_command(m_device, "AcquisitionStop", error.Slot());
        error.Check("The device " + m_state->serialNumber + " cannot stop its acquisition");
        SetIntegerQuietly(m_device, "TLParamsLocked", 0);
        m_acquiring = false;
    }

    void Cancel() override { m_cancelled = true; }

private:
    void Start() {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        AravisError error;
        m_stream = arv_device_create_stream(m_device, nullptr, nullptr, error.Slot());
        error.Check("The device " + m_state->serialNumber + " cannot open its stream");
        if (ARV_IS_GV_STREAM(m_stream)) {
            g_object_set(m_stream, "packet-resend", ARV_GV_STREAM_PACKET_RESEND_ALWAYS, "socket-buffer",
                         ARV_GV_STREAM_SOCKET_BUFFER_AUTO, nullptr);
        }
        for (int count = 0; count < kStreamBufferCount; ++count) {
            arv_stream_push_buffer(m_stream, arv_buffer_new_allocate(static_cast<size_t>(m_layout.imageSize)));
        }
        if (arv_device_get_feature(m_device, "AcquisitionMode") != nullptr) {
            AravisError modeError;
            arv_device_set_string_feature_value(m_device, "AcquisitionMode", "Continuous", modeError.Slot());
            modeError.Check("The device " + m_state->serialNumber + " cannot acquire continuously");
        }
        SetIntegerQuietly(m_device, "TLParamsLocked", 1);
        AravisError startError;
        arv_device_execute_command(m_device, "AcquisitionStart", startError.Slot());
        startError.Check("The device " + m_state->serialNumber + " cannot start its acquisition");
        m_acquiring = true;
    }

    void Release() {
        if (m_acquiring && !m_state->removed.load()) {
            const std::lock_guard<std::mutex> lock(m_state->mutex);
            ExecuteQuietly(m_device, "AcquisitionStop");
            SetIntegerQuietly(m_device, "TLParamsLocked", 0);
        }
        // Joins Aravis's stream thread and frees its buffers.
        if (m_stream != nullptr) g_object_unref(m_stream);
        m_stream = nullptr;
        g_object_unref(m_device);
    }

    FrameOutcome Fill(ArvBuffer* frame, void* buffer, FrameStatus& status) {
        status.timeStamp = NowNanoseconds();
        const ArvBufferStatus frameStatus = arv_buffer_get_status(frame);
        size_t size = 0;
        const void* data = arv_buffer_get_data(frame, &size);
        if (frameStatus == ARV_BUFFER_STATUS_SUCCESS && size >= m_layout.imageSize && data != nullptr) {
            std::memcpy(buffer, data, static_cast<std::size_t>(m_layout.imageSize));
            status.errorDescription.clear();
            status.errorCode = 0;
            return FrameOutcome::Frame;
        }
        status.errorDescription = frameStatus == ARV_BUFFER_STATUS_SUCCESS
                                      ? "The frame is smaller than the image: size mismatch"
                                      : DescriptionOf(frameStatus);
        const ArvBufferStatus reported =
            frameStatus == ARV_BUFFER_STATUS_SUCCESS ? ARV_BUFFER_STATUS_SIZE_MISMATCH : frameStatus;
        status.errorCode = static_cast<std::uint32_t>(reported);
        return FrameOutcome::Failed;
    }

    ArvDevice* m_device;
    std::shared_ptr<DeviceState> m_state;
    const FrameLayout m_layout;
    ArvStream* m_stream = nullptr;
    std::atomic<bool> m_acquiring{false};  // the application stops, the engine releases
    std::atomic<bool> m_cancelled{false};
};

}  // namespace

std::unique_ptr<IStream> OpenGigEVisionStream(ArvDevice* device, std::shared_ptr<DeviceState> state,
                                              FrameLayout layout) {
    return std::make_unique<GigEVisionStream>(device, std::move(state), std::move(layout));
}

}  // namespace OrvSdk::GigEVision
