// The stream thread: frames from the device's stream into the buffers of the ring, each sent
// whole, then kept until kKeptFrames newer ones have been sent, then lent to the stream again.
#include "server/streamchannel.h"

#include <algorithm>
#include <system_error>

#include <GenICam/GenericException.h>

#include "server/packetpacer.h"

namespace OrvSdk::Server {

namespace {

// Buffers the stream fills while the kept frames wait for resend requests.
constexpr std::size_t kQueuedBuffers = 2;

}  // namespace

StreamChannel::StreamChannel(ITransportDevice& device, std::uint32_t cameraAddress, const CameraClock& clock,
                             std::uint64_t linkBitsPerSecond, NetworkFaultScript& script)
    : m_device(device),
      m_clock(clock),
      m_linkBitsPerSecond(linkBitsPerSecond),
      m_script(script),
      m_socket(cameraAddress, 0),
      m_packet(kMaxGvspPacket),
      m_resendPacket(kMaxGvspPacket) {}

StreamChannel::~StreamChannel() { Stop(); }

std::uint32_t StreamChannel::BytesPerPacket() const {
    return m_destination.packetSize > kGvspOverhead ? m_destination.packetSize - kGvspOverhead : 1;
}

void StreamChannel::Start(const StreamDestination& destination) {
    if (m_stream) return;
    std::unique_ptr<IStream> stream = m_device.OpenStream();
    m_imageSize = stream->GetLayout().imageSize;
    m_buffers.clear();
    for (std::size_t index = 0; index < kKeptFrames + kQueuedBuffers; ++index) {
        m_buffers.push_back(std::make_unique<std::uint8_t[]>(m_imageSize));
    }
    for (std::size_t index = 0; index < kQueuedBuffers; ++index) stream->Queue(m_buffers[index].get());
    stream->StartAcquisition();
    m_destination = destination;
    m_socket.SetDoNotFragment(destination.doNotFragment);
    {
        const std::lock_guard<std::mutex> lock(m_keptMutex);
        m_kept.clear();
    }
    m_delayedResends.clear();
    m_stream = std::move(stream);
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        m_stream.reset();
        ORV_SDK_THROW(RuntimeException, "The served camera cannot start its stream thread");
    }
}

void StreamChannel::Stop() {
    if (!m_stream) return;
    try {
        m_stream->StopAcquisition();
    } catch (const GenICam::GenericException&) {
        // The camera's refusal to stop is for an application to see; a served camera stops.
    }
    m_stream->Cancel();
    m_thread.join();
    m_stream.reset();
}

void StreamChannel::Run() {
    PacketPacer pacer(m_linkBitsPerSecond, m_destination.packetDelayTicks * 1000000000ULL / kTickFrequency);
    std::size_t spare = kQueuedBuffers;  // the next buffer never lent yet
    FrameStatus status;
    for (;;) {
        void* filled = nullptr;
        const FrameOutcome outcome = m_stream->WaitForFrame(filled, status);
        if (outcome == FrameOutcome::Removed || outcome == FrameOutcome::Cancelled) return;
        auto* buffer = static_cast<std::uint8_t*>(filled);
        // A frame the camera failed is not sent (a gap in the block ids, as a real camera's lost
        // frame leaves) and not kept.
        if (outcome == FrameOutcome::Failed || m_destination.port == 0) {
            m_stream->Queue(buffer);
            continue;
        }
        KeptFrame kept;
        kept.buffer = buffer;
        GvspFrame& frame = kept.frame;
        // Block ids run from 1 to 65535 and round again; 0 is no block.
        frame.blockId = static_cast<std::uint16_t>((status.blockId - 1) % 65535 + 1);
        frame.timeStamp = m_clock.At(status.timeStamp);
        frame.pixelFormat = status.pixelFormatCode;
        frame.width = status.width;
        frame.height = status.height;
        frame.offsetX = status.offsetX;
        frame.offsetY = status.offsetY;
        frame.image = buffer;
        frame.imageSize = m_imageSize;
        // Kept before it is sent: a client asks for a lost packet while the rest of the frame
        // is still on its way, which at a link's pace takes milliseconds.
        std::uint8_t* released = nullptr;
        {
            const std::lock_guard<std::mutex> lock(m_keptMutex);
            m_kept.push_back(kept);
            if (m_kept.size() > kKeptFrames) {
                released = m_kept.front().buffer;
                m_kept.pop_front();
            }
        }
        const std::uint32_t bytesPerPacket = BytesPerPacket();
        const std::uint32_t packets = GvspPayloadPackets(frame.imageSize, bytesPerPacket) + 2;
        const std::uint32_t sent = m_script.PacketsOfNextFrame(packets);
        for (std::uint32_t packetId = 0; packetId < sent; ++packetId) {
            SendScripted(BuildGvspPacket(frame, bytesPerPacket, packetId, m_packet.data()), pacer);
        }
        SendHeld(pacer);
        if (released == nullptr) released = m_buffers[spare++].get();
        m_stream->Queue(released);
    }
}

void StreamChannel::SendScripted(std::size_t size, PacketPacer& pacer) {
    const PacketFate fate = m_script.NextPacket();
    if (fate == PacketFate::Lose) return;
    if (fate == PacketFate::Hold) {
        SendHeld(pacer);
        m_held.assign(m_packet.begin(), m_packet.begin() + static_cast<std::ptrdiff_t>(size));
        return;
    }
    for (int copy = fate == PacketFate::Duplicate ? 2 : 1; copy > 0; --copy) {
        pacer.Pace(size);
        m_socket.SendTo(m_packet.data(), size, m_destination.address, m_destination.port);
    }
    SendHeld(pacer);
}

void StreamChannel::SendHeld(PacketPacer& pacer) {
    if (m_held.empty()) return;
    pacer.Pace(m_held.size());
    m_socket.SendTo(m_held.data(), m_held.size(), m_destination.address, m_destination.port);
    m_held.clear();
}

void StreamChannel::Resend(std::uint64_t blockId, std::uint32_t firstPacket, std::uint32_t lastPacket) {
    if (!m_stream || m_destination.port == 0 || m_script.IsGone()) return;
    ResendRequest request{Clock::now(), blockId, firstPacket, lastPacket};
    const std::uint64_t delay = m_script.Faults().resendDelayMilliseconds;
    if (delay == 0) {
        SendResend(request);
        return;
    }
    request.due += std::chrono::milliseconds(delay);
    m_delayedResends.push_back(request);
}

void StreamChannel::SendDueResends(Clock::time_point now) {
    while (!m_delayedResends.empty() && m_delayedResends.front().due <= now) {
        if (m_stream && !m_script.IsGone()) SendResend(m_delayedResends.front());
        m_delayedResends.pop_front();
    }
}

void StreamChannel::SendResend(const ResendRequest& request) {
    const std::lock_guard<std::mutex> lock(m_keptMutex);
    const KeptFrame* found = nullptr;
    for (const KeptFrame& kept : m_kept) {
        if (kept.frame.blockId == request.blockId) found = &kept;
    }
    if (found == nullptr || m_script.Faults().refuseResends) {
        // One answer says the whole frame is gone: the client asks no more for it.
        const std::size_t size =
            BuildGvspStatusPacket(kGvspPacketUnavailable, static_cast<std::uint16_t>(request.blockId),
                                  request.firstPacket, m_resendPacket.data());
        m_socket.SendTo(m_resendPacket.data(), size, m_destination.address, m_destination.port);
        return;
    }
    const std::uint32_t bytesPerPacket = BytesPerPacket();
    const std::uint32_t last =
        std::min(request.lastPacket, GvspPayloadPackets(found->frame.imageSize, bytesPerPacket) + 1);
    for (std::uint32_t packetId = request.firstPacket; packetId <= last; ++packetId) {
        const std::size_t size = BuildGvspPacket(found->frame, bytesPerPacket, packetId, m_resendPacket.data());
        m_socket.SendTo(m_resendPacket.data(), size, m_destination.address, m_destination.port);
    }
}

void StreamChannel::SendTestPacket(const StreamDestination& destination) {
    if (destination.port == 0 || destination.packetSize <= kIpUdpHeaders) return;
    const std::vector<std::uint8_t> packet(destination.packetSize - kIpUdpHeaders, 0);
    m_socket.SetDoNotFragment(destination.doNotFragment);
    m_socket.SendTo(packet.data(), packet.size(), destination.address, destination.port);
}

}  // namespace OrvSdk::Server
