// A one-line progress display on standard error, drawn only when that is a terminal (scripts,
// pipes and the summary on standard output get nothing of it): the images so far, frames per
// second, and the time left when the end is known.
#pragma once

#include <chrono>
#include <cstdint>

namespace OrvCam {

class ProgressBar {
public:
    // total 0: no known end by count; duration > 0: a run of that length (the time left
    // counts down to it).
    explicit ProgressBar(std::uint64_t total, std::chrono::duration<double> duration = {});
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws at most ten times a second, and always when done reaches the total.
    void Update(std::uint64_t done, std::uint64_t failed);
    // Clears the line, so that what follows starts on a clean one.
    void Finish();

private:
    std::uint64_t m_total;
    std::chrono::duration<double> m_duration;
    bool m_enabled;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw{};
};

}  // namespace OrvCam
