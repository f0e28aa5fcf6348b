// Emulated cameras: node map, camera model, faults and trace lines of feature writes; the
// stream settings taken from the features when grabbing starts.
#include "runtime/transport/emulation/emulateddevice.h"

#include <GenICam/GenericException.h>

namespace OrvSdk::Emulation {

namespace {

// Puts one shared camera behind its device handles: a handle forwards its calls, so feature
// values, faults, removal and control stay with the camera when the handle goes. The camera
// observes its own node map, which is how feature reads and writes meet the removal and fault
// checks. Opening a stream checks both, locks the layout features, then copies the settings out.
// The node map's lock covers feature states and layout locks; the controlling handle and the
// removal handlers have a mutex each.
struct PixelFormatSize {
    const char* name;
    std::uint64_t bitsPerPixel;
    std::uint32_t code;  // the GenICam (PFNC) number the frames carry
};

// Ticks per second; must match the unit of the stream's cameraTimeStamp, a difference of two
// nanosecond readings.
constexpr std::uint64_t kEmulatedTickFrequency = 1000000000;

constexpr const char* kUserIdFeature = "DeviceUserID";

// The formats the frame generators can write; an older name shares its number with the
// current one (RGB8Packed is RGB8).
constexpr PixelFormatSize kPixelFormatSizes[] = {
    {"Mono8", 8, 0x01080001},       {"Mono8Signed", 8, 0x01080002},   {"Mono10", 16, 0x01100003},
    {"Mono12", 16, 0x01100005},     {"Mono16", 16, 0x01100007},       {"Mono10p", 10, 0x010A0046},
    {"Mono12p", 12, 0x010C0047},    {"Mono10Packed", 12, 0x010C0004}, {"Mono12Packed", 12, 0x010C0006},
    {"RGB8", 24, 0x02180014},       {"RGB8Packed", 24, 0x02180014},   {"BGR8", 24, 0x02180015},
    {"BGR8Packed", 24, 0x02180015}, {"BayerGR8", 8, 0x01080008},      {"BayerRG8", 8, 0x01080009},
    {"BayerGB8", 8, 0x0108000A},    {"BayerBG8", 8, 0x0108000B},      {"YUV422Packed", 16, 0x0210001F},
};

// The features that set the image layout, by their family names; the sensor size too, which a
// description may make writable and which bounds the image.
constexpr const char* kLayoutFeatures[] = {
    "Width",           "Height",      "OffsetX",      "OffsetY",    "BinningHorizontal",
    "BinningVertical", "SensorWidth", "SensorHeight", "PixelFormat"};

// The result refers to the node's live state, so the caller keeps the node map locked while using
// it.
const NodeState& RequireNode(const Node* node, const char* name, const std::string& serialNumber) {
    if (node == nullptr) {
        ORV_SDK_THROW(RuntimeException,
                      "The emulated camera " + serialNumber + " cannot grab without the feature " + name);
    }
    return node->State();
}

// The range check also makes the narrowing cast lossless: 0 and 65536 raise, 1 and 65535 pass.
std::uint32_t ImageDimension(const NodeState& node, const std::string& serialNumber) {
    if (node.integer.value < 1 || node.integer.value > 65535) {
        ORV_SDK_THROW(RuntimeException, "The emulated camera " + serialNumber + " cannot grab images with " +
                                            node.name + " " + std::to_string(node.integer.value));
    }
    return static_cast<std::uint32_t>(node.integer.value);
}

// A description without the offset feature has its image at the sensor's corner.
std::uint32_t ImageOffset(const Node* offset) {
    if (offset == nullptr) return 0;
    // Unlike a bad width or height, an offset out of range does not stop the grab: -1 and 70000
    // both become 0.
    const std::int64_t value = offset->State().integer.value;
    return value < 0 || value > 65535 ? 0 : static_cast<std::uint32_t>(value);
}

}  // namespace

EmulatedCamera::EmulatedCamera(const DeviceDescription& description, std::shared_ptr<UserNames> userNames)
    : m_serialNumber(description.serialNumber),
      m_userNames(std::move(userNames)),
      m_nodes(description.features),
      m_model(m_nodes, description.offeredNames),
      m_faults(description.faults),
      m_failEvery(description.failEvery),
      m_failDescription(description.failDescription),
      m_removeAfterFrames(description.removeAfterFrames),
      m_frameCount(std::make_shared<std::atomic<std::uint64_t>>(0)) {
    m_model.Settle(description.describedValues, description.errorContext);
    // Comes after Settle, so a name written earlier in the process replaces the described one.
    if (Node* userId = m_nodes.Find(kUserIdFeature)) {
        if (std::optional<std::string> written = m_userNames->Find(m_serialNumber))
            userId->State().text.value = *written;
    }
    // Registered last, so that no configured fault can refuse the setup above and the restored
    // name is not sent back to m_userNames.
    m_nodes.SetObserver(this);
}

void EmulatedCamera::RequirePresent() const {
    if (IsRemoved()) ORV_SDK_THROW(RuntimeException, "The device " + m_serialNumber + " has been removed");
}

// Presence is checked first: a removed camera answers with the removal error and uses up none of a
// fault's countdown.
void EmulatedCamera::OnRead(const Node& node) {
    RequirePresent();
    m_faults.Check(FaultOperation::GetValue, node.GetName());
}

void EmulatedCamera::OnWrite(const Node& node) {
    RequirePresent();
    m_faults.Check(FaultOperation::SetValue, node.GetName());
}

// The name is stored under the serial number, where enumeration and the next camera built for this
// device look it up.
void EmulatedCamera::OnWritten(Node& node) {
    if (node.GetName() == kUserIdFeature) m_userNames->Set(m_serialNumber, node.State().text.value);
    m_model.OnWritten(node);
}

// The exchange lets one caller through, and the flag is set before the handlers run, so they
// already see the camera as removed. They run under m_handlerMutex: a handler must not set or
// clear a removal handler of this camera, nor destroy a handle onto it, because both lock that
// mutex again.
void EmulatedCamera::MarkRemoved() {
    if (m_removed.exchange(true)) return;
    const std::lock_guard<std::mutex> lock(m_handlerMutex);
    for (const auto& handler : m_removalHandlers) handler.second();
}

// Erasing before adding keeps at most one entry per handle, so the search can stop at the first
// match; it has to, since erase invalidates the iterator.
void EmulatedCamera::SetRemovalHandler(const void* handle, std::function<void()> handler) {
    const std::lock_guard<std::mutex> lock(m_handlerMutex);
    for (auto known = m_removalHandlers.begin(); known != m_removalHandlers.end(); ++known) {
        if (known->first != handle) continue;
        m_removalHandlers.erase(known);
        break;
    }
    if (handler) m_removalHandlers.emplace_back(handle, std::move(handler));
}

// One lock spans all the feature reads, so the settings describe a single moment.
EmulatedStreamSettings EmulatedCamera::StreamSettings() const {
    EmulatedStreamSettings settings;
    const auto lock = m_nodes.Lock();
    const NodeState& pixelFormat = RequireNode(m_model.Find("PixelFormat"), "PixelFormat", m_serialNumber);
    const EnumEntryInfo& format = pixelFormat.enumeration.entries.at(pixelFormat.enumeration.current);
    std::uint64_t bitsPerPixel = 0;
    std::uint32_t code = 0;
    for (const PixelFormatSize& size : kPixelFormatSizes) {
        if (format.symbolic != size.name) continue;
        bitsPerPixel = size.bitsPerPixel;
        code = size.code;
    }
    // No table entry has 0 bits, so 0 means that the name was not found.
    if (bitsPerPixel == 0) {
        ORV_SDK_THROW(RuntimeException, "The emulated camera " + m_serialNumber +
                                            " cannot grab images in the pixel format " + format.symbolic);
    }
    // The image size rounds each row up before multiplying: 101 pixels of Mono12p are 1212 bits,
    // hence 152 bytes, and 10 such rows take 1520.
    FrameLayout& layout = settings.layout;
    layout.width = ImageDimension(RequireNode(m_model.Find("Width"), "Width", m_serialNumber), m_serialNumber);
    layout.height = ImageDimension(RequireNode(m_model.Find("Height"), "Height", m_serialNumber), m_serialNumber);
    // This value is the feature's own, while pixelFormatCode comes from the table by name; the two
    // need not agree.
    layout.pixelFormat = format.value;
    layout.pixelFormatName = format.symbolic;
    layout.pixelFormatCode = code;
    // Rows of whole bytes: the frame generators refuse a packed row that would end inside one.
    layout.imageSize = (std::uint64_t{layout.width} * bitsPerPixel + 7) / 8 * layout.height;
    layout.offsetX = ImageOffset(m_model.Find("OffsetX"));
    layout.offsetY = ImageOffset(m_model.Find("OffsetY"));
    // The emulated camera's clock counts nanoseconds.
    layout.timeStampTickFrequency = kEmulatedTickFrequency;

    if (const Node* testImage = m_model.Find("TestImageSelector")) {
        const EnumerationState& enumeration = testImage->State().enumeration;
        settings.testImage = enumeration.entries.at(enumeration.current).symbolic;
    }
    // Without a positive rate the period stays 0, which the stream takes as unpaced; a rate of 25
    // gives 0.04 seconds.
    if (const Node* rate = m_model.Find("ResultingFrameRateAbs");
        rate != nullptr && rate->State().floating.value > 0.0) {
        settings.framePeriodSeconds = 1.0 / rate->State().floating.value;
    }
    settings.failEvery = m_failEvery;
    settings.failDescription = m_failDescription;
    settings.removeAfterFrames = m_removeAfterFrames;
    // The counter is shared, not copied: with removal after 100 frames, a first stream that took
    // 60 leaves 40 for the next.
    settings.deviceFrameCount = m_frameCount;
    return settings;
}

void EmulatedCamera::LockLayout() {
    const auto lock = m_nodes.Lock();
    // Only the first lock saves the access modes; a second would save the locked modes as the
    // features' own.
    if (m_layoutLocks++ != 0) return;
    for (const char* name : kLayoutFeatures) {
        Node* node = m_model.Find(name);
        if (node == nullptr) continue;
        GenApi::EAccessMode& access = node->State().access;
        // Saved under the node's own name, which UnlockLayout looks up directly in the node map.
        m_unlockedAccess[node->GetName()] = access;
        if (access == GenApi::RW) access = GenApi::RO;
        if (access == GenApi::WO) access = GenApi::NA;
    }
}

// Needs a matching LockLayout. With two streams the first call only counts 2 down to 1; the second
// restores the access modes.
void EmulatedCamera::UnlockLayout() {
    const auto lock = m_nodes.Lock();
    if (--m_layoutLocks != 0) return;
    for (const auto& [name, access] : m_unlockedAccess) m_nodes.Find(name)->State().access = access;
    m_unlockedAccess.clear();
}

std::vector<std::string> EmulatedCamera::LayoutFeatureNames() const {
    std::vector<std::string> names;
    for (const char* name : kLayoutFeatures) {
        if (const Node* node = m_model.Find(name)) names.push_back(node->GetName());
    }
    return names;
}

// The handle already in control may take it again without an error.
void EmulatedCamera::TakeControl(const void* handle) {
    const std::lock_guard<std::mutex> lock(m_controlMutex);
    if (m_controller != nullptr && m_controller != handle) {
        ORV_SDK_THROW(RuntimeException,
                      "The device " + m_serialNumber + " cannot be opened: another camera object controls it");
    }
    m_controller = handle;
}

// Ignored unless this handle is in control, so destroying a handle that was never opened leaves
// another one's control alone.
void EmulatedCamera::ReleaseControl(const void* handle) {
    const std::lock_guard<std::mutex> lock(m_controlMutex);
    if (m_controller == handle) m_controller = nullptr;
}

EmulatedDevice::EmulatedDevice(std::shared_ptr<EmulatedCamera> camera, DeviceProperties properties)
    : m_camera(std::move(camera)), m_properties(std::move(properties)) {}

// Clearing the handler waits for handlers running on another thread, so none is called for this
// handle afterwards. Releasing control covers a handle destroyed without Close.
EmulatedDevice::~EmulatedDevice() {
    m_camera->SetRemovalHandler(this, nullptr);
    m_camera->ReleaseControl(this);
}

const DeviceProperties& EmulatedDevice::GetProperties() const { return m_properties; }

INode* EmulatedDevice::FindNode(const std::string& name) { return m_camera->Nodes().Find(name); }

std::vector<std::string> EmulatedDevice::GetFeatureNames() { return m_camera->Nodes().Names(); }

// Control is taken last, so an open refused by removal or a fault leaves the camera free.
void EmulatedDevice::Open() {
    m_camera->RequirePresent();
    m_camera->Faults().Check(FaultOperation::Open);
    m_camera->TakeControl(this);
}

// Presence is not required, so a removed camera can still be closed. A Close fault raises before
// the release, and the handle keeps control.
void EmulatedDevice::Close() {
    m_camera->Faults().Check(FaultOperation::Close);
    m_camera->ReleaseControl(this);
}

bool EmulatedDevice::IsRemoved() const { return m_camera->IsRemoved(); }

void EmulatedDevice::SetRemovalHandler(std::function<void()> handler) {
    m_camera->SetRemovalHandler(this, std::move(handler));
}

std::unique_ptr<IStream> EmulatedDevice::OpenStream() {
    m_camera->RequirePresent();
    m_camera->Faults().Check(FaultOperation::StartGrabbing);
    // Locked before the layout is read, so that no write comes between.
    m_camera->LockLayout();
    // A shared_ptr runs its deleter even for a null pointer, so the layout is unlocked when the
    // last copy goes, also when a call below throws.
    const std::shared_ptr<void> layoutLock(nullptr, [camera = m_camera](void*) { camera->UnlockLayout(); });
    EmulatedStreamSettings settings = m_camera->StreamSettings();
    settings.layoutLock = layoutLock;
    // The callbacks hold the camera itself, not this handle, so the stream may outlive the handle.
    settings.onRemoved = [camera = m_camera] { camera->MarkRemoved(); };
    settings.onStopAcquisition = [camera = m_camera] { camera->Faults().Check(FaultOperation::StopGrabbing); };
    return MakeEmulatedStream(std::move(settings));
}

void EmulatedDevice::Check(FaultOperation call) { m_camera->Faults().Check(call); }

// Takes no layout lock, so a later feature write can make the result out of date.
FrameLayout EmulatedDevice::CurrentLayout() const { return m_camera->StreamSettings().layout; }

std::vector<std::string> EmulatedDevice::LayoutFeatureNames() const { return m_camera->LayoutFeatureNames(); }

}  // namespace OrvSdk::Emulation
