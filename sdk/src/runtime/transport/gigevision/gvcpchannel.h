// Our own GVCP control exchanges with one device, each bounded in time: the reads that check
// a device before Aravis is given it. An acknowledge with another request id or answer code
// is ignored, and pending acknowledges extend an exchange only up to its bound.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace OrvSdk::GigEVision {

class GvcpChannel {
public:
    using Clock = std::chrono::steady_clock;

    // From the interface's address to the device's GVCP port; every exchange also ends by the
    // deadline, which bounds a whole series of them. Raises a RuntimeException when no socket
    // can be made.
    GvcpChannel(std::uint32_t interfaceAddress, std::uint32_t deviceAddress, Clock::time_point deadline);
    ~GvcpChannel();
    GvcpChannel(const GvcpChannel&) = delete;
    GvcpChannel& operator=(const GvcpChannel&) = delete;

    // Raise a RuntimeException "it ..." (the device) that says why: no answer within the
    // bound, or the device's error status.
    std::uint32_t ReadRegister(std::uint32_t address);
    std::string ReadMemory(std::uint32_t address, std::uint32_t size);

private:
    // The acknowledge's data for one command, whose request id this fills in.
    std::string Exchange(std::uint16_t command, const std::string& data, std::size_t answerSize);

    int m_socket = -1;
    Clock::time_point m_deadline;
    std::uint16_t m_requestId = 0;
};

}  // namespace OrvSdk::GigEVision
