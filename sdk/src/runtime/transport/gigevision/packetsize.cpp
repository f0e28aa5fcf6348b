// Packet size negotiation. The MTU comes from the interface whose address Aravis reaches the
// camera from; the camera's test packet, where it has one, also finds smaller limits further
// along the path.
#include "runtime/transport/gigevision/packetsize.h"

#include <arv.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/araviserror.h"

namespace OrvSdk::GigEVision {
namespace {

constexpr const char* kPacketSizeFeature = "GevSCPSPacketSize";

// The IPv4 address of the interface Aravis talks to the camera from, in network order.
bool InterfaceAddressOf(ArvGvDevice* device, in_addr& address) {
    GSocketAddress* socketAddress = arv_gv_device_get_interface_address(device);
    if (socketAddress == nullptr || !G_IS_INET_SOCKET_ADDRESS(socketAddress)) return false;
    GInetAddress* inetAddress = g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(socketAddress));
    if (g_inet_address_get_family(inetAddress) != G_SOCKET_FAMILY_IPV4) return false;
    std::memcpy(&address, g_inet_address_to_bytes(inetAddress), sizeof address);
    return true;
}

std::uint32_t MtuOf(const char* interfaceName) {
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return 0;
    ifreq request{};
    std::strncpy(request.ifr_name, interfaceName, IFNAMSIZ - 1);
    const bool known = ioctl(probe, SIOCGIFMTU, &request) == 0 && request.ifr_mtu > 0;
    close(probe);
    return known ? static_cast<std::uint32_t>(request.ifr_mtu) : 0;
}

// The largest packet size the camera accepts that is at most `limit`: its feature's range and
// increment where its description has the feature, Aravis's step of 4 otherwise.
gint64 LargestAcceptedUpTo(ArvDevice* device, gint64 limit) {
    gint64 minimum = 0;
    gint64 maximum = limit;
    gint64 increment = 4;
    if (arv_device_get_feature(device, kPacketSizeFeature) != nullptr) {
        AravisError boundsError;
        arv_device_get_integer_feature_bounds(device, kPacketSizeFeature, &minimum, &maximum, boundsError.Slot());
        AravisError incrementError;
        const gint64 featureIncrement =
            arv_device_get_integer_feature_increment(device, kPacketSizeFeature, incrementError.Slot());
        if (!incrementError.IsSet() && featureIncrement > 0) increment = featureIncrement;
        if (boundsError.IsSet()) {
            minimum = 0;
            maximum = limit;
        }
    }
    const gint64 top = std::min(limit, maximum);
    if (top <= minimum) return minimum;
    return minimum + (top - minimum) / increment * increment;
}

}  // namespace

CameraPath PathTo(ArvDevice* device) {
    CameraPath path;
    in_addr address{};
    if (!ARV_IS_GV_DEVICE(device) || !InterfaceAddressOf(ARV_GV_DEVICE(device), address)) return path;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return path;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        sockaddr_in entryAddress{};
        std::memcpy(&entryAddress, entry->ifa_addr, sizeof entryAddress);
        if (entryAddress.sin_addr.s_addr != address.s_addr) continue;
        path.interfaceName = entry->ifa_name;
        path.mtu = MtuOf(entry->ifa_name);
        break;
    }
    freeifaddrs(interfaces);
    return path;
}

void NegotiatePacketSize(ArvDevice* device, const std::string& serialNumber) {
    ArvGvDevice* gvDevice = ARV_GV_DEVICE(device);
    const std::string context = "The device " + serialNumber + " cannot negotiate its packet size";
    AravisError autoError;
    arv_gv_device_auto_packet_size(gvDevice, autoError.Slot());
    // Streams keep what Open and the application chose.
    arv_gv_device_set_packet_size_adjustment(gvDevice, ARV_GV_PACKET_SIZE_ADJUSTMENT_NEVER);
    autoError.Check(context);
    // A camera without a test packet, or one that never answers it, keeps the size it had.
    const CameraPath path = PathTo(device);
    if (path.mtu == 0) return;
    AravisError readError;
    const guint current = arv_gv_device_get_packet_size(gvDevice, readError.Slot());
    readError.Check(context);
    if (current <= path.mtu) return;
    AravisError writeError;
    arv_gv_device_set_packet_size(gvDevice, static_cast<gint>(LargestAcceptedUpTo(device, path.mtu)),
                                  writeError.Slot());
    writeError.Check(context);
}

std::string PacketSizeBeyondMtu(std::uint32_t packetSize, const CameraPath& path) {
    if (path.mtu == 0 || packetSize <= path.mtu) return std::string();
    return "the packet size " + std::to_string(packetSize) + " exceeds the MTU " + std::to_string(path.mtu) +
           " of the interface " + path.interfaceName + " that reaches the camera; set a packet size of at most " +
           std::to_string(path.mtu) + " (GevSCPSPacketSize)";
}

}  // namespace OrvSdk::GigEVision
