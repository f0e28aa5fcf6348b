// Released kept image buffers, held for the grab engine to take back in place of fresh memory:
// a fresh buffer is memory the allocator may have returned to the system, and writing an image
// into it faults in every page again. Shared by the camera and the owners of its kept buffers,
// so it lives as long as whichever goes last; client code, so a release runs no code of the
// runtime, which may be unloaded by then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace OrvSdk::Client {

class KeptBufferBin {
public:
    // Holds at most `bound` buffers.
    explicit KeptBufferBin(std::size_t bound);
    KeptBufferBin(const KeptBufferBin&) = delete;
    KeptBufferBin& operator=(const KeptBufferBin&) = delete;
    ~KeptBufferBin();

    // A held buffer of `capacity` bytes, now the caller's; nullptr when there is none. Buffers
    // of another capacity are freed: the pool they came from changed its size.
    void* Take(std::uint64_t capacity) noexcept;
    // Takes over a released buffer of `capacity` bytes (std::free memory): held while there is
    // room and the capacity is that of the last Take, else freed.
    void Put(void* buffer, std::uint64_t capacity) noexcept;
    // The camera is gone: frees what is held, and every later Put frees.
    void Close() noexcept;

private:
    // With m_mutex held, or at the destruction (rare: a new capacity, or the camera gone).
    void FreeHeldLocked() noexcept;

    const std::size_t m_bound;
    std::mutex m_mutex;
    std::vector<void*> m_buffers;  // reserved to the bound: a Put never allocates
    std::uint64_t m_capacity = 0;
    bool m_closed = false;
};

}  // namespace OrvSdk::Client
