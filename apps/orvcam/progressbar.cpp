#include "progressbar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace OrvCam {
namespace {

constexpr int kBarWidth = 40;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

ProgressBar::ProgressBar(std::uint64_t total) : m_total(total), m_enabled(isatty(STDOUT_FILENO) == 1) {}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Update(std::uint64_t done) {
    if (!m_enabled) return;
    const auto now = std::chrono::steady_clock::now();
    const bool complete = m_total != 0 && done >= m_total;
    if (m_drawn && !complete && now - m_lastDraw < kRedrawInterval) return;
    m_lastDraw = now;
    m_drawn = true;
    if (m_total == 0) {
        std::printf("\r%llu images", static_cast<unsigned long long>(done));
    } else {
        const auto filled = static_cast<int>(std::min(done, m_total) * kBarWidth / m_total);
        const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                                std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
        std::printf("\r[%s] %llu/%llu", bar.c_str(), static_cast<unsigned long long>(done),
                    static_cast<unsigned long long>(m_total));
    }
    std::fflush(stdout);
}

void ProgressBar::Finish() {
    if (!m_drawn) return;
    m_drawn = false;
    std::fputs("\r\033[K", stdout);
    std::fflush(stdout);
}

}  // namespace OrvCam
