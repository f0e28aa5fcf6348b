// The stream channel's packet size against the MTU of the interface the camera is reached on:
// a packet larger than that never arrives whole, so every frame would come back short.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/transport/gigevision/aravisdeclarations.h"

namespace OrvSdk::GigEVision {

// The interface that reaches the camera; mtu 0 when it cannot be told.
struct CameraPath {
    std::string interfaceName;
    std::uint32_t mtu = 0;
};

CameraPath PathTo(ArvDevice* device);

// At Open, with the control channel taken: the largest packet the path carries, found with
// the camera's test packet where its description has one (GevSCPSFireTestPacket), and never
// more than the MTU. The camera keeps what is written, so a size left too large by an earlier
// application is mended here. Raises a RuntimeException naming the device when the camera
// refuses.
void NegotiatePacketSize(ArvDevice* device, const std::string& serialNumber);

// Why frames come back short, for the frame's error text: the packet size exceeds the MTU and
// what to set instead; empty while the packet size fits or the MTU is unknown.
std::string PacketSizeBeyondMtu(std::uint32_t packetSize, const CameraPath& path);

}  // namespace OrvSdk::GigEVision
