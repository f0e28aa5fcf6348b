// The GigE Vision device: connection, control channel, nodes found once and kept, and the
// frame layout its stream starts with.
#include "runtime/transport/gigevision/gigevisiondevice.h"

#include <arpa/inet.h>
#include <arv.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/araviserror.h"
#include "runtime/transport/gigevision/checkeddescription.h"
#include "runtime/transport/gigevision/gigevisionstream.h"
#include "runtime/transport/gigevision/gvcpchannel.h"
#include "runtime/transport/gigevision/packetsize.h"

namespace OrvSdk::GigEVision {
namespace {

void OnControlLost(ArvGvDevice* /*device*/, gpointer state) {
    static_cast<DeviceState*>(state)->controlLostSignalled = true;
    static_cast<DeviceState*>(state)->MarkRemoved();
}

// The signal's emission on Aravis's heartbeat thread holds a reference to the device until it
// is over, a moment after the handler returned; were ours dropped first, the device would be
// disposed on that thread, which then joins itself. Bounded, in case Aravis holds another.
void AwaitControlLostEmission(ArvDevice* device, const DeviceState& state) {
    if (!state.controlLostSignalled.load()) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (g_atomic_int_get(&G_OBJECT(device)->ref_count) > 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

GInetAddress* InetAddress(std::uint32_t address) {
    // GLib reads the address as bytes in network order, hence the conversion. The caller owns the
    // returned object and has to release it.
    const std::uint32_t networkOrder = htonl(address);
    return g_inet_address_new_from_bytes(reinterpret_cast<const guint8*>(&networkOrder), G_SOCKET_FAMILY_IPV4);
}

std::string SerialOf(const DeviceProperties& properties) {
    const auto serial = properties.find("SerialNumber");
    return serial != properties.end() ? serial->second : std::string();
}

// Reading and checking a description, 512 bytes per exchange: the largest one allowed takes
// seconds on a GigE link; a device that answers slower is given up.
constexpr std::chrono::seconds kDescriptionReadBound{30};

// The description that Aravis will read: ours, checked, or a RuntimeException that names the
// device and says what is wrong with its description.
std::string CheckedDescriptionOf(const DiscoveredDevice& found, const std::string& device) {
    try {
        GvcpChannel channel(found.interfaceAddress, found.deviceAddress,
                            GvcpChannel::Clock::now() + kDescriptionReadBound);
        return ReadCheckedDescription(channel);
    } catch (const GenICam::GenericException& error) {
        ORV_SDK_THROW(RuntimeException, device + " cannot be used: " + error.GetDescription());
    }
}

// The open file descriptors that are unconnected UDP sockets bound to the interface, each
// with its inode, so that a number closed and used again counts as another socket.
std::set<std::pair<int, ino_t>> UdpSocketsOn(std::uint32_t interfaceAddress) {
    std::set<std::pair<int, ino_t>> sockets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        char* end = nullptr;
        const int fd = static_cast<int>(std::strtol(name.c_str(), &end, 10));
        if (end == name.c_str() || *end != '\0') continue;
        int type = 0;
        socklen_t size = sizeof type;
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_DGRAM) continue;
        sockaddr_in address{};
        size = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET ||
            ntohl(address.sin_addr.s_addr) != interfaceAddress) {
            continue;
        }
        size = sizeof address;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) continue;
        struct stat status {};
        if (fstat(fd, &status) == 0) sockets.emplace(fd, status.st_ino);
    }
    return sockets;
}

// Aravis's control socket: the one socket of that kind that connecting opened, or -1 when
// another thread opened one at the same time and it cannot be told apart.
int ControlSocketOpenedSince(const std::set<std::pair<int, ino_t>>& before, std::uint32_t interfaceAddress) {
    int opened = -1;
    for (const auto& socket : UdpSocketsOn(interfaceAddress)) {
        if (before.count(socket) != 0) continue;
        if (opened >= 0) return -1;
        opened = socket.first;
    }
    return opened;
}

// A bound for our own reads of one register: a camera answers within milliseconds.
constexpr std::chrono::milliseconds kRegisterReadBound{500};
constexpr std::uint32_t kHeartbeatTimeoutRegister = 0x0938;
constexpr std::chrono::milliseconds kDefaultHeartbeatTimeout{3000};

// Read from a socket of our own, outside Aravis's retries; nullopt when the camera does not
// answer within the bound.
std::optional<std::uint32_t> ReadRegisterWithin(std::uint32_t interfaceAddress, std::uint32_t deviceAddress,
                                                std::uint32_t address) {
    try {
        GvcpChannel channel(interfaceAddress, deviceAddress, GvcpChannel::Clock::now() + kRegisterReadBound);
        return channel.ReadRegister(address);
    } catch (const GenICam::GenericException&) {
        return std::nullopt;
    }
}

}  // namespace

GigEVisionDevice::GigEVisionDevice(const DiscoveredDevice& found, DeviceProperties properties)
    : m_properties(std::move(properties)),
      m_interfaceAddress(found.interfaceAddress),
      m_deviceAddress(found.deviceAddress),
      m_state(std::make_shared<DeviceState>(SerialOf(m_properties))) {
    const std::string device = "The device " + m_state->serialNumber + " at " + FormatAddress(found.deviceAddress);
    // Aravis reads the description again as it connects, with no bound of its own; what it
    // read must be what we checked, before anything evaluates it.
    const std::string description = CheckedDescriptionOf(found, device);
    GInetAddress* interfaceAddress = InetAddress(found.interfaceAddress);
    GInetAddress* deviceAddress = InetAddress(found.deviceAddress);
    AravisError error;
    const auto socketsBefore = UdpSocketsOn(found.interfaceAddress);
    m_device = arv_gv_device_new(interfaceAddress, deviceAddress, error.Slot());
    if (m_device != nullptr) {
        m_state->SetControlSocket(ControlSocketOpenedSince(socketsBefore, found.interfaceAddress), found.deviceAddress);
    }
    g_object_unref(interfaceAddress);
    g_object_unref(deviceAddress);
    if (m_device == nullptr && !error.IsSet()) {
        ORV_SDK_THROW(RuntimeException, "The device " + m_state->serialNumber + " cannot be reached");
    }
    error.Check(device + " cannot be reached");
    std::size_t loadedSize = 0;
    const char* loaded = arv_device_get_genicam_xml(m_device, &loadedSize);
    if (loaded == nullptr || std::string_view(loaded, loadedSize) != description) {
        g_object_unref(m_device);
        ORV_SDK_THROW(RuntimeException,
                      device + " cannot be used: it answered with another description the second time");
    }
    m_controlLostHandler = g_signal_connect(m_device, "control-lost", G_CALLBACK(OnControlLost), m_state.get());
    // Aravis takes control as it connects; a camera that is only created stays free for others.
    ArvGvDevice* gvDevice = ARV_GV_DEVICE(m_device);
    if (arv_gv_device_is_controller(gvDevice)) {
        AravisError leaveError;
        arv_gv_device_leave_control(gvDevice, leaveError.Slot());
    }
}

GigEVisionDevice::~GigEVisionDevice() {
    m_watch.reset();
    m_nodes.clear();
    m_userId.reset();
    g_signal_handler_disconnect(m_device, m_controlLostHandler);
    // Aravis gives up control as it lets go of the device, whether it holds control or not;
    // without control (closed, busy or removed) there is nothing to give up, and a camera
    // that is gone or controlled by another application would leave it waiting for answers.
    if (!arv_gv_device_is_controller(ARV_GV_DEVICE(m_device)) || m_state->removed.load()) {
        m_state->SilenceControlSocket();
    }
    m_state->SetControlSocket(-1, 0);
    AwaitControlLostEmission(m_device, *m_state);
    // Joins the heartbeat thread unless a stream still holds the device.
    g_object_unref(m_device);
}

const DeviceProperties& GigEVisionDevice::GetProperties() const { return m_properties; }

INode* GigEVisionDevice::FindNode(const std::string& name) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return FindNodeLocked(name);
}

// Every camera has the user-defined name's register, so DeviceUserID is a feature of every
// camera, its description's or the SDK's own.
INode* GigEVisionDevice::FindNodeLocked(const std::string& name) {
    const auto known = m_nodes.find(name);
    INode* node =
        known != m_nodes.end()
            ? known->second.get()
            : m_nodes.emplace(name, GigEVisionNode::Make(arv_device_get_feature(m_device, name.c_str()), m_state))
                  .first->second.get();
    if (node != nullptr || name != BootstrapUserId::kName) return node;
    if (!m_userId) m_userId = std::make_unique<BootstrapUserId>(m_device, m_state);
    return &m_userId->Node();
}

std::vector<std::string> GigEVisionDevice::GetFeatureNames() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    std::set<std::string> names;
    std::vector<std::string> pending{"Root"};
    // Each category is walked once, however the description links them.
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        INode* node = FindNodeLocked(name);
        if (node == nullptr || !names.insert(name).second || node->GetKind() != NodeKind::Category) continue;
        const std::vector<std::string>& members = node->GetCategoryFeatures();
        pending.insert(pending.end(), members.begin(), members.end());
    }
    names.insert(BootstrapUserId::kName);
    return std::vector<std::string>(names.begin(), names.end());
}

void GigEVisionDevice::Open() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->RequirePresent();
    ArvGvDevice* gvDevice = ARV_GV_DEVICE(m_device);
    if (arv_gv_device_is_controller(gvDevice)) return;
    // A camera refuses a control request while another application holds control; some
    // answer it not at all, so the privilege, which anyone may read, is looked at first.
    const std::string busy =
        "The device " + m_state->serialNumber + " cannot be opened: another application controls it";
    const auto controlledByAnother = [](const std::optional<std::uint32_t>& privilege) {
        return privilege && (*privilege & kControlChannelPrivilegeHeld) != 0;
    };
    const std::optional<std::uint32_t> privilege =
        ReadRegisterWithin(m_interfaceAddress, m_deviceAddress, kControlChannelPrivilegeRegister);
    if (controlledByAnother(privilege)) ORV_SDK_THROW(RuntimeException, busy);
    AravisError error;
    const bool taken = arv_gv_device_take_control(gvDevice, error.Slot());
    if (!taken && (g_error_matches(*error.Slot(), ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_PROTOCOL_ERROR_ACCESS_DENIED) ||
                   controlledByAnother(
                       ReadRegisterWithin(m_interfaceAddress, m_deviceAddress, kControlChannelPrivilegeRegister)))) {
        ORV_SDK_THROW(RuntimeException, busy);
    }
    error.Check("The device " + m_state->serialNumber + " cannot be opened");
    if (!taken) ORV_SDK_THROW(RuntimeException, busy);
    // Watched where our own reads are answered; elsewhere Aravis's heartbeat alone finds the
    // removal, later.
    if (privilege) {
        const std::optional<std::uint32_t> timeout =
            ReadRegisterWithin(m_interfaceAddress, m_deviceAddress, kHeartbeatTimeoutRegister);
        m_watch = std::make_unique<HeartbeatWatch>(
            m_state, m_interfaceAddress, m_deviceAddress,
            timeout && *timeout > 0 ? std::chrono::milliseconds(*timeout) : kDefaultHeartbeatTimeout);
    }
    // The application may set another packet size afterwards, which streams then keep.
    NegotiatePacketSize(m_device, m_state->serialNumber);
}

void GigEVisionDevice::Close() {
    // Before the lock: a removal the watch reports may read features.
    m_watch.reset();
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    ArvGvDevice* gvDevice = ARV_GV_DEVICE(m_device);
    if (m_state->removed.load() || !arv_gv_device_is_controller(gvDevice)) return;
    AravisError error;
    arv_gv_device_leave_control(gvDevice, error.Slot());
    error.Check("The device " + m_state->serialNumber + " cannot be closed");
}

bool GigEVisionDevice::IsRemoved() const { return m_state->removed.load(); }

void GigEVisionDevice::SetRemovalHandler(std::function<void()> handler) {
    m_state->SetRemovalHandler(std::move(handler));
}

INode& GigEVisionDevice::RequireNode(const char* name) {
    INode* node = FindNode(name);
    if (node == nullptr) {
        ORV_SDK_THROW(RuntimeException,
                      "The device " + m_state->serialNumber + " cannot grab without the feature " + name);
    }
    return *node;
}

FrameLayout GigEVisionDevice::CurrentLayout() {
    INode& width = RequireNode("Width");
    INode& height = RequireNode("Height");
    INode& pixelFormat = RequireNode("PixelFormat");
    FrameLayout layout;
    layout.width = static_cast<std::uint32_t>(width.GetInteger());
    layout.height = static_cast<std::uint32_t>(height.GetInteger());
    layout.pixelFormat = pixelFormat.GetInteger();
    for (const EnumEntryInfo& entry : pixelFormat.GetEntries()) {
        if (entry.value == layout.pixelFormat) layout.pixelFormatName = entry.symbolic;
    }
    // A GigE Vision camera's PixelFormat values are the GenICam numbers its frames carry.
    layout.pixelFormatCode = static_cast<std::uint32_t>(layout.pixelFormat);
    // The pixel format's code counts its bits per pixel.
    const std::uint64_t bitsPerPixel = ARV_PIXEL_FORMAT_BIT_PER_PIXEL(static_cast<std::uint64_t>(layout.pixelFormat));
    layout.imageSize = std::uint64_t{layout.width} * layout.height * bitsPerPixel / 8;
    if (INode* payload = FindNode("PayloadSize"); payload != nullptr && payload->GetKind() == NodeKind::Integer) {
        const std::int64_t size = payload->GetInteger();
        if (size > 0) layout.imageSize = static_cast<std::uint64_t>(size);
    }
    if (layout.imageSize == 0) {
        ORV_SDK_THROW(RuntimeException, "The device " + m_state->serialNumber + " reports an image size of 0 bytes");
    }
    // A camera whose bootstrap registers do not say has an unknown clock rate (0).
    AravisError frequencyError;
    layout.timeStampTickFrequency =
        arv_gv_device_get_timestamp_tick_frequency(ARV_GV_DEVICE(m_device), frequencyError.Slot());
    if (frequencyError.IsSet()) layout.timeStampTickFrequency = 0;
    return layout;
}

std::unique_ptr<IStream> GigEVisionDevice::OpenStream() {
    m_state->RequirePresent();
    return OpenGigEVisionStream(m_device, m_state, CurrentLayout());
}

}  // namespace OrvSdk::GigEVision
