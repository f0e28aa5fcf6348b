// Windows form of the thread's last system error: the system's own cell, beside errno.
#include "platform/lasterror.h"

#include <windows.h>

#include <cerrno>

namespace Orvane::Platform {

std::uint32_t GetLastError() noexcept { return ::GetLastError(); }
void SetLastError(std::uint32_t error) noexcept { ::SetLastError(error); }

LastErrorPreserver::LastErrorPreserver() noexcept : m_lastError(::GetLastError()), m_errno(errno) {}

LastErrorPreserver::~LastErrorPreserver() {
    ::SetLastError(m_lastError);
    errno = m_errno;
}

}  // namespace Orvane::Platform
