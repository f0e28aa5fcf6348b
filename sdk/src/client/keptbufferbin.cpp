#include "client/keptbufferbin.h"

#include <cstdlib>

namespace OrvSdk::Client {

KeptBufferBin::KeptBufferBin(std::size_t bound) : m_bound(bound) { m_buffers.reserve(bound); }

KeptBufferBin::~KeptBufferBin() { FreeHeldLocked(); }

void* KeptBufferBin::Take(std::uint64_t capacity) noexcept {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (capacity != m_capacity) {
        FreeHeldLocked();
        m_capacity = capacity;
        return nullptr;
    }
    if (m_buffers.empty()) return nullptr;
    void* const buffer = m_buffers.back();
    m_buffers.pop_back();
    return buffer;
}

void KeptBufferBin::Put(void* buffer, std::uint64_t capacity) noexcept {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_closed && capacity == m_capacity && m_buffers.size() < m_bound) {
            m_buffers.push_back(buffer);  // within the reserve
            return;
        }
    }
    std::free(buffer);
}

void KeptBufferBin::Close() noexcept {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    FreeHeldLocked();
}

void KeptBufferBin::FreeHeldLocked() noexcept {
    for (void* buffer : m_buffers) std::free(buffer);
    m_buffers.clear();  // keeps the reserve
}

}  // namespace OrvSdk::Client
