// The transport contract over GigE Vision, against Aravis's fake camera on 127.0.0.1 inside a
// network namespace that has only lo (outside one the cases skip, and under CI=true they fail).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "fakecamera.h"
#include "runtime/transport/gigevision/gigevisiontransport.h"
#include "support/environment.h"
#include "transportcontract.h"

namespace {

// Aravis's fake GigE Vision camera with our description.
class GigEVisionPeer {
public:
    static constexpr const char* kSerial = "21990002";
    static constexpr bool kCanBeRemovedWhileIdle = true;

    bool Start(std::string& why) {
        if (!GigETest::InsideLoopbackOnlyNamespace(why)) {
            why = "GigE Vision runs only inside a network namespace that has only lo (" + why +
                  "); run the test through tests/gigevision/innetns.sh";
            return false;
        }
        for (const char* program : {GigETest::kFakeCameraProgram, GigETest::kToolProgram}) {
            if (GigETest::OnPath(program)) continue;
            why = std::string(program) + " is not installed (Debian: aravis-tools, aravis-tools-cli)";
            return false;
        }
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
        const ::testing::AssertionResult started = m_camera.Start();
        if (!started) why = started.message();
        return static_cast<bool>(started);
    }
    static std::unique_ptr<OrvSdk::ITransport> MakeTransport() { return OrvSdk::GigEVision::MakeGigEVisionTransport(); }
    void RemoveDevice() { m_camera.Stop(); }

private:
    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;
    GigETest::FakeCamera m_camera{kSerial, "Contract-Camera"};
};

}  // namespace

namespace TransportContractTest {
INSTANTIATE_TYPED_TEST_SUITE_P(GigEVision, TransportContract, GigEVisionPeer, PeerName);
}  // namespace TransportContractTest
