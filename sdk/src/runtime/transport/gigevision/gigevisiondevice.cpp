// The GigE Vision device: connection, control channel, nodes found once and kept, and the
// frame layout its stream starts with.
#include "runtime/transport/gigevision/gigevisiondevice.h"

#include <arpa/inet.h>
#include <arv.h>

#include <chrono>
#include <string_view>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/araviserror.h"
#include "runtime/transport/gigevision/checkeddescription.h"
#include "runtime/transport/gigevision/gigevisionstream.h"
#include "runtime/transport/gigevision/gvcpchannel.h"
#include "runtime/transport/gigevision/packetsize.h"

namespace OrvSdk::GigEVision {
namespace {

void OnControlLost(ArvGvDevice* /*device*/, gpointer state) { static_cast<DeviceState*>(state)->MarkRemoved(); }

GInetAddress* InetAddress(std::uint32_t address) {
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

}  // namespace

GigEVisionDevice::GigEVisionDevice(const DiscoveredDevice& found, DeviceProperties properties)
    : m_properties(std::move(properties)), m_state(std::make_shared<DeviceState>(SerialOf(m_properties))) {
    const std::string device = "The device " + m_state->serialNumber + " at " + FormatAddress(found.deviceAddress);
    // Aravis reads the description again as it connects, with no bound of its own; what it
    // read must be what we checked, before anything evaluates it.
    const std::string description = CheckedDescriptionOf(found, device);
    GInetAddress* interfaceAddress = InetAddress(found.interfaceAddress);
    GInetAddress* deviceAddress = InetAddress(found.deviceAddress);
    AravisError error;
    m_device = arv_gv_device_new(interfaceAddress, deviceAddress, error.Slot());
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
    m_nodes.clear();
    g_signal_handler_disconnect(m_device, m_controlLostHandler);
    // Gives up control and joins the heartbeat thread unless a stream still holds the device.
    g_object_unref(m_device);
}

const DeviceProperties& GigEVisionDevice::GetProperties() const { return m_properties; }

INode* GigEVisionDevice::FindNode(const std::string& name) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto known = m_nodes.find(name);
    if (known != m_nodes.end()) return known->second.get();
    ArvGcNode* node = arv_device_get_feature(m_device, name.c_str());
    return m_nodes.emplace(name, GigEVisionNode::Make(node, m_state)).first->second.get();
}

void GigEVisionDevice::Open() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->RequirePresent();
    ArvGvDevice* gvDevice = ARV_GV_DEVICE(m_device);
    if (arv_gv_device_is_controller(gvDevice)) return;
    AravisError error;
    const bool taken = arv_gv_device_take_control(gvDevice, error.Slot());
    error.Check("The device " + m_state->serialNumber + " cannot be opened");
    if (!taken) {
        ORV_SDK_THROW(RuntimeException,
                      "The device " + m_state->serialNumber + " cannot be opened: another application controls it");
    }
    // The application may set another packet size afterwards, which streams then keep.
    NegotiatePacketSize(m_device, m_state->serialNumber);
}

void GigEVisionDevice::Close() {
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
    return layout;
}

std::unique_ptr<IStream> GigEVisionDevice::OpenStream() {
    m_state->RequirePresent();
    return OpenGigEVisionStream(m_device, m_state, CurrentLayout());
}

}  // namespace OrvSdk::GigEVision
