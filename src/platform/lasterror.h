// Platform layer: the calling thread's last system error, as a Win32 error number.
// Implementation here must contain only operating-system-specific code behind this seam.
#pragma once

#include <cstdint>

namespace Orvane::Platform {

// The last error a platform call of this thread reported (0 = none).
std::uint32_t GetLastError() noexcept;
void SetLastError(std::uint32_t error) noexcept;

// Keeps the thread's last error (the platform cell and errno) across a scope.
class LastErrorPreserver {
public:
    LastErrorPreserver() noexcept;
    ~LastErrorPreserver();
    LastErrorPreserver(const LastErrorPreserver&) = delete;
    LastErrorPreserver& operator=(const LastErrorPreserver&) = delete;

private:
    std::uint32_t m_lastError;
    int m_errno;
};

}  // namespace Orvane::Platform
