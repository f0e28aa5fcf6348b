// One emulated device served as a GigE Vision camera on one IPv4 address, from construction
// to destruction: the GVCP port on that address, discovery broadcasts heard on that address's
// interface only, one thread for the control channel and one for the stream.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/transport/emulation/emulateddevice.h"
#include "runtime/transport/emulation/networkfaults.h"
#include "server/cameraclock.h"
#include "server/networkfaultscript.h"
#include "server/servedcamera.h"
#include "server/streamchannel.h"
#include "server/udpsocket.h"

namespace OrvSdk::Server {

struct ServerSettings {
    std::uint32_t address = 0;            // IPv4, host byte order; an address of one of the machine's interfaces
    std::uint64_t linkBitsPerSecond = 0;  // 0: no link limit
    bool zippedDescription = false;
    Emulation::NetworkFaults networkFaults;
};

class CameraServer {
public:
    // The device is open and outlives the server. Raises a RuntimeException when the address
    // is on no interface or its port cannot be had.
    CameraServer(Emulation::EmulatedDevice& device, const ServerSettings& settings);
    // Ends both threads and closes every socket.
    ~CameraServer();
    CameraServer(const CameraServer&) = delete;
    CameraServer& operator=(const CameraServer&) = delete;

private:
    void Run();
    // Restarts a camera that has been silent for the scripted time.
    void RestartWhenDue(ServedCamera::Clock::time_point now);

    CameraClock m_clock;
    NetworkFaultScript m_script;
    std::optional<ServedCamera::Clock::time_point> m_silentSince;  // the control thread's
    std::unique_ptr<StreamChannel> m_stream;
    std::unique_ptr<ServedCamera> m_camera;
    std::unique_ptr<UdpSocket> m_control;
    std::vector<std::unique_ptr<UdpSocket>> m_broadcast;
    int m_wake = -1;  // an eventfd that ends the control thread
    std::thread m_thread;
};

}  // namespace OrvSdk::Server
