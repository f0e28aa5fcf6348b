// The served camera's stream channel: a thread that takes the emulated device's frames and
// sends each as GVSP packets, paced by the link, and keeps the last frames so that a client
// can have lost packets sent again.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/transport.h"
#include "server/cameraclock.h"
#include "server/gvsppacket.h"
#include "server/networkfaultscript.h"
#include "server/streamcontrol.h"
#include "server/udpsocket.h"

namespace OrvSdk::Server {

class PacketPacer;

// Frames kept for resends; a request for an older one is answered as unavailable.
inline constexpr std::size_t kKeptFrames = 4;

class StreamChannel final : public IStreamControl {
public:
    using Clock = std::chrono::steady_clock;

    // linkBitsPerSecond: 0 for no link limit. The script outlives the channel.
    StreamChannel(ITransportDevice& device, std::uint32_t cameraAddress, const CameraClock& clock,
                  std::uint64_t linkBitsPerSecond, NetworkFaultScript& script);
    ~StreamChannel();
    StreamChannel(const StreamChannel&) = delete;
    StreamChannel& operator=(const StreamChannel&) = delete;

    void Start(const StreamDestination& destination) override;
    void Stop() override;
    void Resend(std::uint64_t blockId, std::uint32_t firstPacket, std::uint32_t lastPacket) override;
    void SendTestPacket(const StreamDestination& destination) override;
    std::uint16_t SourcePort() const override { return m_socket.LocalPort(); }
    // The resends the script delays that are due by now; the control thread's.
    void SendDueResends(Clock::time_point now);

private:
    struct KeptFrame {
        GvspFrame frame;
        std::uint8_t* buffer = nullptr;
    };

    struct ResendRequest {
        Clock::time_point due;
        std::uint64_t blockId = 0;
        std::uint32_t firstPacket = 0;
        std::uint32_t lastPacket = 0;
    };

    void Run();
    // One packet of m_packet, sent for the first time, as the script has it fare.
    void SendScripted(std::size_t size, PacketPacer& pacer);
    void SendHeld(PacketPacer& pacer);
    void SendResend(const ResendRequest& request);
    std::uint32_t BytesPerPacket() const;

    ITransportDevice& m_device;
    const CameraClock& m_clock;
    std::uint64_t m_linkBitsPerSecond;
    NetworkFaultScript& m_script;
    UdpSocket m_socket;
    // Set by Start before the thread starts, constant while it runs.
    StreamDestination m_destination;
    std::unique_ptr<IStream> m_stream;
    std::size_t m_imageSize = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_buffers;
    std::thread m_thread;
    std::vector<std::uint8_t> m_packet;  // the stream thread's
    std::vector<std::uint8_t> m_held;    // a packet the script sends late, the stream thread's

    std::mutex m_keptMutex;  // the stream thread adds frames, the control thread resends
    std::deque<KeptFrame> m_kept;
    std::vector<std::uint8_t> m_resendPacket;    // the control thread's
    std::deque<ResendRequest> m_delayedResends;  // the control thread's, in the order due
};

}  // namespace OrvSdk::Server
