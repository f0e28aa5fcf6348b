// The GigE Vision stream. Aravis reassembles each frame on its stream thread straight into one
// of the engine's buffers, each wrapped once into an Aravis buffer when first queued: no copy
// and no allocation per frame. A waiting WaitForFrame sleeps until Aravis reports a finished
// frame (its new-buffer signal) or Cancel wakes it.
#include "runtime/transport/gigevision/gigevisionstream.h"

#include <arv.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/araviserror.h"
#include "runtime/transport/gigevision/packetsize.h"

namespace OrvSdk::GigEVision {
namespace {

constexpr std::uint64_t kNanosecondsPerSecond = 1000000000;

// Aravis's image fields are signed; a buffer without an image leader reports them as 0 or less.
std::uint32_t NonNegative(gint value) { return value < 0 ? 0 : static_cast<std::uint32_t>(value); }

// How often a waiting WaitForFrame looks at the removal, which the heartbeat finds in seconds;
// frames and Cancel wake it at once.
constexpr auto kRemovalCheckPeriod = std::chrono::milliseconds(100);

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
            Open();
        } catch (...) {
            Release();
            throw;
        }
    }

    ~GigEVisionStream() override { Release(); }

    FrameLayout GetLayout() const override { return m_layout; }

    void Queue(void* buffer) override {
        Wrapper* wrapper = WrapperOf(buffer);
        if (wrapper == nullptr) wrapper = &WrapperForNew(buffer);
        wrapper->inStream = true;
        arv_stream_push_buffer(m_stream, wrapper->buffer);
    }

    FrameOutcome WaitForFrame(void*& filled, FrameStatus& status) override {
        while (true) {
            std::uint64_t seen = 0;
            {
                const std::lock_guard<std::mutex> lock(m_wakeMutex);
                if (m_cancelled) return FrameOutcome::Cancelled;
                seen = m_framesSignalled;
            }
            if (m_state->removed.load()) return FrameOutcome::Removed;
            if (ArvBuffer* frame = arv_stream_try_pop_buffer(m_stream)) return Take(frame, filled, status);
            // Aravis signals after it has queued the frame: one that the pop above missed
            // counts beyond what was seen.
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wake.wait_for(lock, kRemovalCheckPeriod, [&] { return m_cancelled || m_framesSignalled != seen; });
        }
    }

    void StartAcquisition() override {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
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

    void Cancel() override {
        {
            const std::lock_guard<std::mutex> lock(m_wakeMutex);
            m_cancelled = true;
        }
        m_wake.notify_all();
    }

private:
    struct Wrapper {
        void* engineBuffer;
        ArvBuffer* buffer;  // ours while not in the stream
        bool inStream;
    };

    static void OnNewBuffer(ArvStream* /*stream*/, gpointer self) {
        auto& stream = *static_cast<GigEVisionStream*>(self);
        {
            const std::lock_guard<std::mutex> lock(stream.m_wakeMutex);
            ++stream.m_framesSignalled;
        }
        stream.m_wake.notify_all();
    }

    void Open() {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        AravisError error;
        m_stream = arv_device_create_stream(m_device, nullptr, nullptr, error.Slot());
        error.Check("The device " + m_state->serialNumber + " cannot open its stream");
        if (ARV_IS_GV_STREAM(m_stream)) {
            g_object_set(m_stream, "packet-resend", ARV_GV_STREAM_PACKET_RESEND_ALWAYS, "socket-buffer",
                         ARV_GV_STREAM_SOCKET_BUFFER_AUTO, nullptr);
        }
        if (ARV_IS_GV_DEVICE(m_device)) {
            AravisError packetError;
            const guint packetSize = arv_gv_device_get_packet_size(ARV_GV_DEVICE(m_device), packetError.Slot());
            if (!packetError.IsSet()) m_packetSizeBeyondMtu = PacketSizeBeyondMtu(packetSize, PathTo(m_device));
        }
        g_signal_connect(m_stream, "new-buffer", G_CALLBACK(OnNewBuffer), this);
        arv_stream_set_emit_signals(m_stream, TRUE);
    }

    void Release() {
        if (m_acquiring && !m_state->removed.load()) {
            const std::lock_guard<std::mutex> lock(m_state->mutex);
            ExecuteQuietly(m_device, "AcquisitionStop");
            SetIntegerQuietly(m_device, "TLParamsLocked", 0);
        }
        // Joins Aravis's stream thread and frees the wrappers it holds; the engine's buffers
        // stay the engine's.
        if (m_stream != nullptr) {
            arv_stream_set_emit_signals(m_stream, FALSE);
            g_object_unref(m_stream);
        }
        m_stream = nullptr;
        for (const Wrapper& wrapper : m_wrappers) {
            if (!wrapper.inStream) g_object_unref(wrapper.buffer);
        }
        m_wrappers.clear();
        g_object_unref(m_device);
    }

    Wrapper* WrapperOf(void* engineBuffer) {
        for (Wrapper& wrapper : m_wrappers) {
            if (wrapper.engineBuffer == engineBuffer) return &wrapper;
        }
        return nullptr;
    }

    // A buffer queued for the first time, in place of one that left the user's pool (the
    // engine hands buffers over to its receivers): it takes the wrapper of a buffer out of the
    // stream, if there is one, so that the wrappers stay as many as the buffers in use.
    Wrapper& WrapperForNew(void* engineBuffer) {
        ArvBuffer* const buffer = arv_buffer_new(static_cast<size_t>(m_layout.imageSize), engineBuffer);
        for (Wrapper& wrapper : m_wrappers) {
            if (wrapper.inStream) continue;
            g_object_unref(wrapper.buffer);
            wrapper = {engineBuffer, buffer, false};
            return wrapper;
        }
        m_wrappers.push_back({engineBuffer, buffer, false});
        return m_wrappers.back();
    }

    // What the GVSP leader of the frame said. Aravis turns the camera's ticks into nanoseconds
    // when it knows the tick frequency (the layout's), so the ticks are turned back from them.
    void FillFrameFacts(ArvBuffer* frame, FrameStatus& status) const {
        status.blockId = arv_buffer_get_frame_id(frame);
        const std::uint64_t reported = arv_buffer_get_timestamp(frame);
        const std::uint64_t frequency = m_layout.timeStampTickFrequency;
        // Whole seconds and the rest apart, so that no product overflows below 18 GHz.
        status.cameraTimeStamp = frequency == 0
                                     ? reported
                                     : reported / kNanosecondsPerSecond * frequency +
                                           reported % kNanosecondsPerSecond * frequency / kNanosecondsPerSecond;
        // A failed frame may lack the leader that describes its image (Aravis then asserts on
        // every question): it is the image the stream was opened for.
        if (arv_buffer_get_status(frame) != ARV_BUFFER_STATUS_SUCCESS) {
            status.width = m_layout.width;
            status.height = m_layout.height;
            status.offsetX = m_layout.offsetX;
            status.offsetY = m_layout.offsetY;
            status.pixelFormatCode = m_layout.pixelFormatCode;
            return;
        }
        status.width = NonNegative(arv_buffer_get_image_width(frame));
        status.height = NonNegative(arv_buffer_get_image_height(frame));
        status.offsetX = NonNegative(arv_buffer_get_image_x(frame));
        status.offsetY = NonNegative(arv_buffer_get_image_y(frame));
        status.pixelFormatCode = arv_buffer_get_image_pixel_format(frame);
    }

    // Only our wrappers are ever pushed, so every frame is one of them.
    FrameOutcome Take(ArvBuffer* frame, void*& filled, FrameStatus& status) {
        for (Wrapper& wrapper : m_wrappers) {
            if (wrapper.buffer != frame) continue;
            wrapper.inStream = false;
            filled = wrapper.engineBuffer;
        }
        status.timeStamp = NowNanoseconds();
        FillFrameFacts(frame, status);
        const ArvBufferStatus frameStatus = arv_buffer_get_status(frame);
        size_t size = 0;
        arv_buffer_get_data(frame, &size);
        if (frameStatus == ARV_BUFFER_STATUS_SUCCESS && size >= m_layout.imageSize) {
            status.errorDescription.clear();
            status.errorCode = 0;
            return FrameOutcome::Frame;
        }
        if (!m_packetSizeBeyondMtu.empty()) {
            status.errorDescription = std::string("The frame is smaller than the image: ") + m_packetSizeBeyondMtu;
        } else {
            status.errorDescription = frameStatus == ARV_BUFFER_STATUS_SUCCESS
                                          ? "The frame is smaller than the image: size mismatch"
                                          : DescriptionOf(frameStatus);
        }
        const ArvBufferStatus reported =
            frameStatus == ARV_BUFFER_STATUS_SUCCESS ? ARV_BUFFER_STATUS_SIZE_MISMATCH : frameStatus;
        status.errorCode = static_cast<std::uint32_t>(reported);
        return FrameOutcome::Failed;
    }

    ArvDevice* m_device;
    std::shared_ptr<DeviceState> m_state;
    const FrameLayout m_layout;
    ArvStream* m_stream = nullptr;
    std::string m_packetSizeBeyondMtu;     // why frames come back short, when the stream starts so
    std::vector<Wrapper> m_wrappers;       // the grab thread's alone
    std::atomic<bool> m_acquiring{false};  // the application stops, the engine releases

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::uint64_t m_framesSignalled = 0;
    bool m_cancelled = false;
};

}  // namespace

std::unique_ptr<IStream> OpenGigEVisionStream(ArvDevice* device, std::shared_ptr<DeviceState> state,
                                              FrameLayout layout) {
    return std::make_unique<GigEVisionStream>(device, std::move(state), std::move(layout));
}

}  // namespace OrvSdk::GigEVision
