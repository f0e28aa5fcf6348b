/*
 * Rewrites one line of standard error in place with the count, the average rate since construction
 * and the time left. Update draws the line, throttled by the time of the last draw; Finish erases
 * it, and the destructor calls Finish too. Without a terminal nothing is drawn, so nothing is
 * erased.
 */
#include "progressbar.h"

#include "system/system.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace OrvCam {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string Bar(std::uint64_t done, std::uint64_t total) {
    // Rounds down, so the bar is full only once done reaches total: 7 of 20 gives 7 * 30 / 20 = 10
    // marks. total must not be 0.
    const auto filled = static_cast<int>(std::min(done, total) * kBarWidth / total);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
}

}  // namespace

ProgressBar::ProgressBar(std::uint64_t total, std::chrono::duration<double> duration)
    : m_total(total),
      m_duration(duration),
      m_enabled(System::IsStandardErrorATerminal()),
      m_start(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Update(std::uint64_t done, std::uint64_t failed) {
    if (!m_enabled) return;
    const auto now = std::chrono::steady_clock::now();
    const bool complete = m_total != 0 && done >= m_total;
    // The first draw and a completing one skip the throttle.
    if (m_drawn && !complete && now - m_lastDraw < kRedrawInterval) return;
    m_lastDraw = now;
    m_drawn = true;

    const double elapsed = std::chrono::duration<double>(now - m_start).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    std::string line = "\r";
    if (m_total != 0)
        line += Bar(done, m_total) + std::to_string(done) + "/" + std::to_string(m_total);
    else
        line += std::to_string(done) + " images";
    if (failed > 0) line += ", " + std::to_string(failed) + " failed";
    char tail[64];
    std::snprintf(tail, sizeof tail, "  %.1f frames/s", rate);
    line += tail;
    // Negative means unknown and prints nothing; a total takes precedence over the duration.
    double left = -1;
    if (m_total != 0 && rate > 0) left = static_cast<double>(m_total - std::min(done, m_total)) / rate;
    if (m_total == 0 && m_duration.count() > 0) left = std::max(0.0, m_duration.count() - elapsed);
    if (left >= 0) {
        std::snprintf(tail, sizeof tail, "  %.0f s left", left);
        line += tail;
    }
    // Erases what a longer earlier line left behind.
    line += "\033[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void ProgressBar::Finish() {
    // Lets a repeated call, such as the destructor's, write nothing.
    if (!m_drawn) return;
    m_drawn = false;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

}  // namespace OrvCam
