// libFuzzer harness: GVCP datagrams as a hostile client sends them to a served camera (the
// built-in emulation's GigE device). The input is a series of records: one byte for the sender
// (even: one application, odd: another), two bytes of length, the datagram. Each is parsed and
// answered; an answer must be a well-formed acknowledge of the command it answers, a parsed
// command must lie within the bounds, and every sanitizer report is a finding.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <GenICam/GenericException.h>

#include "fuzzcheck.h"
#include "runtime/transport/emulation/emulateddevice.h"
#include "runtime/transport/emulation/emulationtransport.h"
#include "server/gvcppacket.h"
#include "server/servedcamera.h"

namespace {

using namespace OrvSdk;

// Stands in for the stream sender a served camera needs. Stream calls do nothing, so the run
// exercises the control channel alone.
class NoStream final : public Server::IStreamControl {
public:
    void Start(const Server::StreamDestination&) override {}
    void Stop() override {}
    void Resend(std::uint64_t, std::uint32_t, std::uint32_t) override {}
    void SendTestPacket(const Server::StreamDestination&) override {}
    std::uint16_t SourcePort() const override { return 0; }
};

// Big-endian, as GVCP sends its fields: the bytes 0x01 0x02 read as 258. The caller must have two
// bytes at data.
std::uint16_t Read16(const std::uint8_t* data) { return static_cast<std::uint16_t>((data[0] << 8) | data[1]); }

// Only a parsed command has fields to check; other results return at once.
void CheckParsed(const Server::GvcpParseResult& parsed) {
    if (parsed.kind != Server::GvcpParseResult::Kind::Command) return;
    const Server::GvcpCommand& command = parsed.command;
    OrvFuzz::Check(command.readAddresses.size() <= Server::kMaxRegisterAccesses, "too many register reads");
    OrvFuzz::Check(command.writes.size() <= Server::kMaxRegisterAccesses, "too many register writes");
    OrvFuzz::Check(command.data.size() <= Server::kMaxMemoryAccess, "a memory write beyond the bound");
    OrvFuzz::Check(command.count <= Server::kMaxMemoryAccess, "a memory read beyond the bound");
    for (const std::uint32_t address : command.readAddresses) OrvFuzz::Check(address % 4 == 0, "an unaligned read");
    // Checked whatever the command is, so the two fields must be in order even where it asks for
    // no resend.
    OrvFuzz::Check(command.firstPacket <= command.lastPacket, "a resend range backwards");
}

// The size check comes first because the reads after it reach byte 7 of the answer.
void CheckAnswer(const std::uint8_t* datagram, const std::vector<std::uint8_t>& answer) {
    OrvFuzz::Check(answer.size() >= 8, "an answer shorter than a header");
    // The length field counts what follows the 8-byte header: an answer of 12 bytes must say 4.
    OrvFuzz::Check(Read16(answer.data() + 4) == answer.size() - 8, "an answer's length field is wrong");
    OrvFuzz::Check(Read16(answer.data() + 6) == Read16(datagram + 6), "an answer with another request id");
    // GVCP numbers an acknowledge one above its command, so READREG 0x0080 is answered by 0x0081.
    OrvFuzz::Check(Read16(answer.data() + 2) == static_cast<std::uint16_t>(Read16(datagram + 2) + 1),
                   "an answer with another code");
    // The longest answer is a memory read's: header, 4 bytes of address, then the data.
    OrvFuzz::Check(answer.size() <= 8 + 4 + Server::kMaxMemoryAccess, "an answer beyond a datagram's room");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ORV_CAMERA_EMULATION", "default", 1);  // NOLINT(concurrency-mt-unsafe): before any thread
    return 0;
}

// Transport, device and served camera are built anew for each input, so control taken by one
// input's sender does not carry over to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<ITransport> transport = Emulation::MakeEmulationTransport().transport;
    transport->Start();
    std::unique_ptr<ITransportDevice> device;
    for (const DeviceProperties& properties : transport->Enumerate()) {
        if (properties.at("DeviceClass") == "BaslerGigE") device = transport->Create(properties);
    }
    auto& emulated = dynamic_cast<Emulation::EmulatedDevice&>(*device);
    device->Open();
    {
        // The inner block destroys the served camera before the device it uses is closed.
        NoStream stream;
        Server::CameraClock clock;
        Server::ServedCameraSettings settings;
        settings.address = 0x7F000001;
        settings.featureNames = emulated.GetFeatureNames();
        settings.currentLayout = [&emulated] { return emulated.CurrentLayout(); };
        Server::ServedCamera camera(*device, settings, stream, clock);
        // Time is simulated: each record moves it 100 ms on without sleeping, so ten records make
        // a second for the camera.
        auto now = Server::ServedCamera::Clock::now();
        std::size_t offset = 0;
        // A record with length 0 still advances by 3, so the loop ends; one or two bytes left over
        // are ignored.
        while (offset + 3 <= size) {
            // Both senders share an address and differ by port, 5000 or 5001.
            const Server::Endpoint from{0x7F000002, static_cast<std::uint16_t>(5000 + (data[offset] & 1))};
            // A length beyond the input is cut: 65535 with 10 bytes left gives 10.
            const std::size_t length = std::min<std::size_t>(Read16(data + offset + 1), size - offset - 3);
            const std::uint8_t* datagram = data + offset + 3;
            offset += 3 + length;
            CheckParsed(Server::ParseGvcpCommand(datagram, length));
            const auto answer = camera.Respond(datagram, length, from, now);
            if (answer) CheckAnswer(datagram, *answer);
            now += std::chrono::milliseconds(100);
        }
    }
    device->Close();
    device.reset();
    transport->Stop();
    return 0;
}
