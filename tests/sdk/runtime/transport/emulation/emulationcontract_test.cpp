// The transport contract over the emulation, on a description of its own.
#include <memory>
#include <string>

#include "runtime/transport/emulation/emulationtransport.h"
#include "support/cameraemulation.h"
#include "transportcontract.h"

namespace {

// One emulated GigE camera of small images.
class EmulationPeer {
public:
    static constexpr const char* kSerial = "21000001";
    static constexpr bool kCanBeRemovedWhileIdle = false;  // it is removed after frames only

    bool Start(std::string& /*why*/) { return true; }
    static std::unique_ptr<OrvSdk::ITransport> MakeTransport() {
        return OrvSdk::Emulation::MakeEmulationTransport().transport;
    }
    void RemoveDevice() {}

private:
    // For the transport's start, which reads the description.
    OrvTest::CameraEmulation m_emulation = OrvTest::CameraEmulation::WithDescription(
        R"({ "devices": [ { "deviceClass": "BaslerGigE", "serialNumber": "21000001",
             "features": { "Width": { "value": 64 }, "Height": { "value": 48 } } } ] })");
};

}  // namespace

namespace TransportContractTest {
INSTANTIATE_TYPED_TEST_SUITE_P(Emulation, TransportContract, EmulationPeer, PeerName);
}  // namespace TransportContractTest
