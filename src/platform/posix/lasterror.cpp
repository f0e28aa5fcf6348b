// Linux form of the thread's last system error: a thread-local cell beside errno.
#include "platform/lasterror.h"

#include <cerrno>

namespace Orvane::Platform {
namespace {
thread_local std::uint32_t t_lastError = 0;
}

std::uint32_t GetLastError() noexcept { return t_lastError; }
void SetLastError(std::uint32_t error) noexcept { t_lastError = error; }

LastErrorPreserver::LastErrorPreserver() noexcept : m_lastError(t_lastError), m_errno(errno) {}

LastErrorPreserver::~LastErrorPreserver() {
    t_lastError = m_lastError;
    errno = m_errno;
}

}  // namespace Orvane::Platform
