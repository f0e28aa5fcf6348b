// The emulated camera's stream: paces its frames, counts them for the device, fails and
// removes them as the description asks, and writes the test image into the oldest queued
// buffer.
#include "runtime/transport/emulation/emulatedstream.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "runtime/transport/emulation/framegenerators.h"

namespace OrvSdk::Emulation {
namespace {

using Clock = std::chrono::steady_clock;

// The error code of the frames that the description makes fail.
constexpr std::uint32_t kFailedFrameErrorCode = 1;
// A longer period (a frame rate near 0) means the camera sends nothing until cancelled.
constexpr double kLongestFramePeriodSeconds = 1e6;

std::uint64_t NowNanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

class EmulatedStream final : public IStream {
public:
    explicit EmulatedStream(EmulatedStreamSettings settings)
        : m_settings(std::move(settings)), m_generator(MakeFrameGenerator(m_settings.testImage)) {
        CheckFrameLayout(m_settings.layout);
        if (!m_settings.deviceFrameCount) m_settings.deviceFrameCount = std::make_shared<std::atomic<std::uint64_t>>(0);
        const double period = m_settings.framePeriodSeconds;
        m_paced = period > 0.0;  // false for 0, negative and NaN: as fast as possible
        m_neverSends = period > kLongestFramePeriodSeconds;
        if (m_paced && !m_neverSends) {
            m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        }
    }

    FrameLayout GetLayout() const override { return m_settings.layout; }

    void Queue(void* buffer) override {
        if (m_queuedCount == m_queued.size()) {
            // Grows only while the user lends more buffers than ever before.
            std::vector<void*> grown(std::max<std::size_t>(4, m_queued.size() * 2));
            for (std::size_t index = 0; index < m_queuedCount; ++index) grown[index] = m_queued[Slot(index)];
            m_queued = std::move(grown);
            m_queuedFirst = 0;
        }
        m_queued[Slot(m_queuedCount)] = buffer;
        ++m_queuedCount;
    }

    // With no buffer queued no frame can be taken: the wait lasts until Cancel.
    FrameOutcome WaitForFrame(void*& filled, FrameStatus& status) override {
        if (m_queuedCount == 0) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cancelledChanged.wait(lock, [this] { return m_cancelled; });
            return FrameOutcome::Cancelled;
        }
        if (!WaitForNextFrame()) return FrameOutcome::Cancelled;

        std::atomic<std::uint64_t>& deviceFrames = *m_settings.deviceFrameCount;
        const std::uint64_t removeAfter = m_settings.removeAfterFrames;
        if (removeAfter != 0 && deviceFrames.load() >= removeAfter) {
            if (!m_removalReported) {
                m_removalReported = true;
                if (m_settings.onRemoved) m_settings.onRemoved();
            }
            return FrameOutcome::Removed;
        }
        const std::uint64_t frame = deviceFrames.fetch_add(1) + 1;
        void* const buffer = m_queued[m_queuedFirst];
        m_queuedFirst = Slot(1);
        --m_queuedCount;
        filled = buffer;
        status.timeStamp = NowNanoseconds();
        // The emulated camera numbers its frames and counts its clock in nanoseconds from the
        // start of the acquisition; every frame has the layout the stream began with.
        status.blockId = frame;
        status.cameraTimeStamp = status.timeStamp - m_acquisitionStart;
        const FrameLayout& layout = m_settings.layout;
        status.width = layout.width;
        status.height = layout.height;
        status.offsetX = layout.offsetX;
        status.offsetY = layout.offsetY;
        status.pixelFormatCode = layout.pixelFormatCode;
        if (m_settings.failEvery != 0 && frame % m_settings.failEvery == 0) {
            status.errorDescription = m_settings.failDescription;
            status.errorCode = kFailedFrameErrorCode;
            return FrameOutcome::Failed;
        }
        m_generator->Generate(buffer, m_settings.layout, frame);
        status.errorDescription.clear();
        status.errorCode = 0;
        return FrameOutcome::Frame;
    }

    // The first frame is due at once.
    void StartAcquisition() override {
        m_nextFrame = Clock::now();
        m_acquisitionStart = NowNanoseconds();
    }

    void StopAcquisition() override {
        if (m_settings.onStopAcquisition) m_settings.onStopAcquisition();
    }

    void Cancel() override {
        std::shared_ptr<void> layoutLock;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_cancelled = true;
            layoutLock = std::move(m_settings.layoutLock);
        }
        m_cancelledChanged.notify_all();
    }

private:
    std::size_t Slot(std::size_t offset) const { return (m_queuedFirst + offset) % m_queued.size(); }

    // Waits until the camera's next frame is due; false when cancelled first. The first frame
    // is due at once; a late caller gets its frame at once, and the pace resumes from there.
    bool WaitForNextFrame() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_neverSends) {
            m_cancelledChanged.wait(lock, [this] { return m_cancelled; });
            return false;
        }
        if (m_cancelled) return false;
        if (!m_paced) return true;
        // A frame that is due already goes at once: even a deadline just past costs a timed
        // wait in the kernel, which oversleeps by the timer slack.
        Clock::time_point now = Clock::now();
        if (now < m_nextFrame) {
            if (m_cancelledChanged.wait_until(lock, m_nextFrame, [this] { return m_cancelled; })) return false;
            now = Clock::now();
        }
        m_nextFrame = std::max(m_nextFrame, now) + m_period;
        return true;
    }

    EmulatedStreamSettings m_settings;
    std::unique_ptr<IFrameGenerator> m_generator;
    bool m_paced = false;
    bool m_neverSends = false;
    Clock::duration m_period{};
    Clock::time_point m_nextFrame{};       // the grab thread's alone
    std::uint64_t m_acquisitionStart = 0;  // the camera clock's zero, in host nanoseconds; the grab thread's alone
    bool m_removalReported = false;        // the grab thread's alone
    std::vector<void*> m_queued;           // a ring of the queued buffers, the grab thread's alone
    std::size_t m_queuedFirst = 0;
    std::size_t m_queuedCount = 0;

    std::mutex m_mutex;
    std::condition_variable m_cancelledChanged;
    bool m_cancelled = false;
};

}  // namespace

std::unique_ptr<IStream> MakeEmulatedStream(EmulatedStreamSettings settings) {
    return std::make_unique<EmulatedStream>(std::move(settings));
}

}  // namespace OrvSdk::Emulation
