// A one-line progress bar on standard output, drawn only when that is a terminal (scripts and
// pipes get nothing of it).
#pragma once

#include <chrono>
#include <cstdint>

namespace OrvCam {

class ProgressBar {
public:
    // total 0: no known end, only the count is shown.
    explicit ProgressBar(std::uint64_t total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws at most ten times a second, and always when done reaches the total.
    void Update(std::uint64_t done);
    // Clears the line, so that what follows starts on a clean one.
    void Finish();

private:
    std::uint64_t m_total;
    bool m_enabled;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_lastDraw{};
};

}  // namespace OrvCam
