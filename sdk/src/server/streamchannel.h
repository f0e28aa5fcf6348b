// The served camera's stream channel: a thread that takes the emulated device's frames and
// sends each as GVSP packets, paced by the link, and keeps the last frames so that a client
// can have lost packets sent again.
#pragma once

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
#include "server/streamcontrol.h"
#include "server/udpsocket.h"

namespace OrvSdk::Server {

// Frames kept for resends; a request for an older one is answered as unavailable.
inline constexpr std::size_t kKeptFrames = 4;

class StreamChannel final : public IStreamControl {
public:
    // linkBitsPerSecond: 0 for no link limit.
    StreamChannel(ITransportDevice& device, std::uint32_t cameraAddress, const CameraClock& clock,
                  std::uint64_t linkBitsPerSecond);
    ~StreamChannel();
    StreamChannel(const StreamChannel&) = delete;
    StreamChannel& operator=(const StreamChannel&) = delete;

    void Start(const StreamDestination& destination) override;
    void Stop() override;
    void Resend(std::uint64_t blockId, std::uint32_t firstPacket, std::uint32_t lastPacket) override;
    void SendTestPacket(const StreamDestination& destination) override;
    std::uint16_t SourcePort() const override { return m_socket.LocalPort(); }

private:
    struct KeptFrame {
        GvspFrame frame;
        std::uint8_t* buffer = nullptr;
    };

    void Run();
    void SendFrame(const GvspFrame& frame);
    std::uint32_t BytesPerPacket() const;

    ITransportDevice& m_device;
    const CameraClock& m_clock;
    std::uint64_t m_linkBitsPerSecond;
    UdpSocket m_socket;
    // Set by Start before the thread starts, constant while it runs.
    StreamDestination m_destination;
    std::unique_ptr<IStream> m_stream;
    std::size_t m_imageSize = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_buffers;
    std::thread m_thread;
    std::vector<std::uint8_t> m_packet;  // the stream thread's

    std::mutex m_keptMutex;  // the stream thread adds frames, the control thread resends
    std::deque<KeptFrame> m_kept;
    std::vector<std::uint8_t> m_resendPacket;  // the control thread's
};

}  // namespace OrvSdk::Server
