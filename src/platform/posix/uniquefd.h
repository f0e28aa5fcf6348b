// An owned file descriptor of the Linux platform code, closed when its owner goes.
#pragma once

#include <unistd.h>

namespace Orvane::Platform {

class UniqueFd {
public:
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    ~UniqueFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const noexcept { return m_fd; }

private:
    int m_fd;
};

}  // namespace Orvane::Platform
