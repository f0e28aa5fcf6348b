// The served camera's clock: nanoseconds since it was started or last reset, read by the
// control channel (latch) and the stream (frame time stamps) alike.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace OrvSdk::Server {

inline constexpr std::uint64_t kTickFrequency = 1000000000;

class CameraClock {
public:
    CameraClock() { Reset(); }
    void Reset() { m_epoch.store(HostNanoseconds()); }
    // The camera's time at the host's monotonic time `hostNanoseconds`.
    std::uint64_t At(std::uint64_t hostNanoseconds) const { return hostNanoseconds - m_epoch.load(); }
    std::uint64_t Now() const { return At(HostNanoseconds()); }

    static std::uint64_t HostNanoseconds() {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }

private:
    std::atomic<std::uint64_t> m_epoch{0};
};

}  // namespace OrvSdk::Server
