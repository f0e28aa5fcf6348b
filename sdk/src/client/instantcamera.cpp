// The instant camera: device attachment, open/close, grabbing, and the dispatch of the
// runtime's notifications to the registered handlers.
#include <pylon/InstantCamera.h>

#include <atomic>
#include <initializer_list>
#include <string>

#include <GenICam/GenericException.h>
#include <pylon/TlFactory.h>

#include "client/genericnodemap.h"
#include "client/handlerregistry.h"
#include "client/keptbufferbin.h"
#include "client/runtimeloader.h"
#include "runtimeinterface/runtimeinterface.h"

namespace Pylon {
namespace {

using OrvSdk::FaultOperation;

struct ImageHandlerTraits {
    static void Destroy(CImageEventHandler& handler) { handler.DestroyImageEventHandler(); }
};
struct ConfigurationHandlerTraits {
    static void Destroy(CConfigurationEventHandler& handler) { handler.DestroyConfiguration(); }
};

// One trace line is one call: a text must not start a field or a line of its own.
std::string TraceField(const char* text) {
    std::string field = text ? text : "";
    for (char& c : field)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return field;
}

void CheckChoice(int value, int last, const char* what) {
    if (value < 0 || value > last)
        ORV_SDK_THROW(InvalidArgumentException, std::string("Invalid ") + what + " " + std::to_string(value));
}

}  // namespace

// A handler may destroy the camera from inside any of its notifications. The camera's
// destructor then lets go of its Impl, which the running notification holds to its end: the
// handlers after the one that destroyed it are skipped, the registries go when the
// notification returns, and an operation of the camera that notified returns at once.
class CInstantCamera::Impl final : public OrvSdk::IDeviceEvents, public std::enable_shared_from_this<Impl> {
public:
    using ImageHandlers = OrvSdk::Client::HandlerRegistry<CImageEventHandler, ImageHandlerTraits>;
    using ConfigurationHandlers =
        OrvSdk::Client::HandlerRegistry<CConfigurationEventHandler, ConfigurationHandlerTraits>;

    explicit Impl(CInstantCamera& camera) : m_camera(&camera) {}

    // Grab thread.
    void OnImageGrabbed(const OrvSdk::GrabResultData& result) override {
        CGrabResultData data(result, m_clientCallFaults, m_keptBuffers);
        const CGrabResultPtr pointer(&data);
        Notify(m_imageHandlers,
               [&](CImageEventHandler& handler, CInstantCamera& camera) { handler.OnImageGrabbed(camera, pointer); });
    }

    // A thread of the runtime, once.
    void OnDeviceRemoved() override { NotifyConfiguration(&CConfigurationEventHandler::OnCameraDeviceRemoved); }

    // False when a handler destroyed the camera meanwhile.
    bool NotifyConfiguration(void (CConfigurationEventHandler::*notification)(CInstantCamera&)) {
        return Notify(m_configurationHandlers, [&](CConfigurationEventHandler& handler, CInstantCamera& camera) {
            (handler.*notification)(camera);
        });
    }

    // Calls call(Handler&, CInstantCamera&) for every handler of the registry until one
    // destroys the camera; false when one did.
    template <typename Registry, typename Call>
    bool Notify(Registry& registry, Call&& call) {
        const std::shared_ptr<Impl> self = shared_from_this();
        registry.ForEach([&](auto& handler) {
            if (CInstantCamera* camera = m_camera.load()) Guarded([&] { call(handler, *camera); });
        });
        return IsCameraAlive();
    }

    bool IsCameraAlive() const { return m_camera.load() != nullptr; }
    // The camera's destructor, last: no notification reaches a handler from here on, and
    // the buffers kept from now on are freed at their release.
    void ForgetCamera() {
        m_camera.store(nullptr);
        m_keptBuffers->Close();
    }

    // Registration and deregistration of either kind of handler, with their notifications.
    template <typename Registry, typename Handler>
    void Register(Registry& registry, Handler* handler, ERegistrationMode mode, ECleanup cleanup, FaultOperation call,
                  void (Handler::*registered)(CInstantCamera&), void (Handler::*deregistered)(CInstantCamera&)) {
        CheckChoice(mode, RegistrationMode_Append, "registration mode");
        CheckChoice(cleanup, Cleanup_Delete, "cleanup");
        if (!handler) ORV_SDK_THROW(InvalidArgumentException, "The handler pointer is NULL");
        Trace({OrvSdk::NameOf(call), Serial(), std::to_string(mode), std::to_string(cleanup)});
        CheckFault(call);
        auto removed = registry.Register(handler, mode == RegistrationMode_ReplaceAll, cleanup == Cleanup_Delete);
        const std::shared_ptr<Impl> self = shared_from_this();
        Release(registry, std::move(removed), deregistered);
        if (CInstantCamera* camera = m_camera.load()) Guarded([&] { (handler->*registered)(*camera); });
    }

    template <typename Registry, typename Handler>
    bool Deregister(Registry& registry, Handler* handler, FaultOperation call,
                    void (Handler::*deregistered)(CInstantCamera&)) {
        Trace({OrvSdk::NameOf(call), Serial()});
        CheckFault(call);
        typename Registry::Removed removed;
        const bool found = registry.Deregister(handler, removed);
        const std::shared_ptr<Impl> self = shared_from_this();
        Release(registry, std::move(removed), deregistered);
        return found;
    }

    template <typename Registry, typename Handler>
    void Release(Registry& registry, typename Registry::Removed removed,
                 void (Handler::*deregistered)(CInstantCamera&)) {
        registry.Release(std::move(removed), [&](Handler& handler) {
            if (CInstantCamera* camera = m_camera.load()) Guarded([&] { (handler.*deregistered)(*camera); });
        });
    }

    void ReleaseAllHandlers() {
        Release(m_imageHandlers, m_imageHandlers.Clear(), &CImageEventHandler::OnImageEventHandlerDeregistered);
        Release(m_configurationHandlers, m_configurationHandlers.Clear(),
                &CConfigurationEventHandler::OnConfigurationDeregistered);
    }

    // Runs a handler's notification; an exception that leaves it stops here (on a runtime
    // thread it would end the process), is traced and counted.
    template <typename Call>
    void Guarded(Call&& call) noexcept {
        try {
            call();
        } catch (const std::exception& error) {
            ReportHandlerError(error.what());
        } catch (...) {
            ReportHandlerError("an exception of an unknown type");
        }
    }

    // The failure the emulated device is configured to give this client-side call, if any.
    void CheckFault(FaultOperation call) const {
        if (m_clientCallFaults) m_clientCallFaults->Check(call);
    }

    std::string Serial() const { return m_device ? m_device->GetDeviceInfo().GetSerialNumber().str() : "-"; }

    void Trace(std::initializer_list<std::string> fields) const {
        std::string line;
        for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
        OrvSdk::Client::Runtime().Trace(line);
    }

    std::atomic<CInstantCamera*> m_camera;  // null once the camera is destroyed
    IPylonDevice* m_device = nullptr;
    OrvSdk::IDevice* m_runtimeDevice = nullptr;               // m_device's, while attached
    std::unique_ptr<OrvSdk::GenericNodeMap> m_nodeMap;        // m_runtimeDevice's, made at the first ask
    OrvSdk::IClientCallFaults* m_clientCallFaults = nullptr;  // m_runtimeDevice's, if emulated
    ECleanup m_deviceCleanup = Cleanup_None;
    ImageHandlers m_imageHandlers;
    ConfigurationHandlers m_configurationHandlers;
    std::atomic<std::uint64_t> m_handlerErrors{0};
    // Released kept buffers for the engine of whichever device is attached: their capacity
    // tells the pools apart.
    const std::shared_ptr<OrvSdk::Client::KeptBufferBin> m_keptBuffers =
        std::make_shared<OrvSdk::Client::KeptBufferBin>(OrvSdk::kGrabBufferCount);

private:
    // Traced before it is counted: whoever sees the count sees the trace line too.
    void ReportHandlerError(const char* what) noexcept {
        try {
            Trace({"HandlerException", Serial(), TraceField(what)});
        } catch (...) {
            // The count keeps the failure when even the trace fails.
        }
        m_handlerErrors.fetch_add(1, std::memory_order_release);
    }
};

CInstantCamera::CInstantCamera() : m_impl(std::make_shared<Impl>(*this)) {}

CInstantCamera::CInstantCamera(IPylonDevice* device, ECleanup cleanup) : CInstantCamera() { Attach(device, cleanup); }

CInstantCamera::CInstantCamera(const char* deviceClass)
    : m_deviceClass(deviceClass), m_impl(std::make_shared<Impl>(*this)) {}

CInstantCamera::~CInstantCamera() {
    ReleaseDevice();
    m_impl->ReleaseAllHandlers();
    m_impl->ForgetCamera();
}

void CInstantCamera::BindFeatures(OrvSdk::IDevice* /*device*/) {}

void CInstantCamera::CheckAttachable(IPylonDevice* device, ECleanup cleanup) const {
    if (device->m_camera)
        ORV_SDK_THROW(LogicalErrorException,
                      "The device " + device->m_info.GetSerialNumber().str() + " is attached to another camera");
    try {
        device->RuntimeDevice();
        const std::string deviceClass = device->m_info.GetDeviceClass().str();
        if (m_deviceClass && deviceClass != m_deviceClass)
            ORV_SDK_THROW(LogicalErrorException, "The device " + device->m_info.GetSerialNumber().str() +
                                                     " has the device class " + deviceClass + "; this camera serves " +
                                                     m_deviceClass + " devices");
    } catch (...) {
        if (cleanup == Cleanup_Delete) CTlFactory::GetInstance().DestroyDevice(device);
        throw;
    }
}

void CInstantCamera::Attach(IPylonDevice* device, ECleanup cleanup) {
    const std::shared_ptr<Impl> kept = m_impl;  // outlives the camera, should a handler destroy it
    Impl& impl = *kept;
    if (device && device == impl.m_device) {
        impl.m_deviceCleanup = cleanup;
        return;
    }
    if (device) CheckAttachable(device, cleanup);
    // From here on a failure frees the new device under Cleanup_Delete, as a refusal does.
    const auto dropNewDevice = [&] {
        if (cleanup == Cleanup_Delete) CTlFactory::GetInstance().DestroyDevice(device);
    };
    try {
        DestroyDevice();
    } catch (...) {
        if (device) dropNewDevice();
        throw;
    }
    if (!device) return;
    if (!impl.IsCameraAlive() || !impl.NotifyConfiguration(&CConfigurationEventHandler::OnAttach)) {
        dropNewDevice();
        return;
    }
    OrvSdk::IDevice& runtimeDevice = device->RuntimeDevice();
    try {
        BindFeatures(&runtimeDevice);
    } catch (...) {
        BindFeatures(nullptr);
        dropNewDevice();
        throw;
    }
    impl.m_device = device;
    impl.m_runtimeDevice = &runtimeDevice;
    impl.m_clientCallFaults = runtimeDevice.GetClientCallFaults();
    impl.m_deviceCleanup = cleanup;
    device->m_camera = this;
    runtimeDevice.SetEvents(&impl);
    impl.NotifyConfiguration(&CConfigurationEventHandler::OnAttached);
}

bool CInstantCamera::IsPylonDeviceAttached() const noexcept { return m_impl->m_device != nullptr; }

void CInstantCamera::DestroyDevice() {
    const ECleanup cleanup = m_impl->m_deviceCleanup;
    IPylonDevice* device = DetachDevice();
    if (device && cleanup == Cleanup_Delete) CTlFactory::GetInstance().DestroyDevice(device);
}

IPylonDevice* CInstantCamera::DetachDevice() {
    const std::shared_ptr<Impl> impl = m_impl;  // outlives the camera, should a handler destroy it
    if (!impl->m_device) return nullptr;
    if (IsGrabbing()) StopGrabbing();
    // A camera destroyed meanwhile has let go of the device as its destructor does.
    if (!impl->IsCameraAlive()) return nullptr;
    return DetachStopped();
}

IPylonDevice* CInstantCamera::DetachStopped() noexcept {
    Impl& impl = *m_impl;
    IPylonDevice* device = impl.m_device;
    if (!device) return nullptr;
    // Returns once no notification runs any more.
    impl.m_runtimeDevice->SetEvents(nullptr);
    BindFeatures(nullptr);
    device->m_camera = nullptr;
    impl.m_device = nullptr;
    impl.m_runtimeDevice = nullptr;
    impl.m_nodeMap.reset();
    impl.m_clientCallFaults = nullptr;
    impl.m_deviceCleanup = Cleanup_None;
    return device;
}

void CInstantCamera::ReleaseDevice() noexcept {
    if (!m_impl->m_device) return;
    try {
        if (IsGrabbing()) StopGrabbing();
    } catch (...) {
        // Detaching below stops the notifications all the same.
    }
    const ECleanup cleanup = m_impl->m_deviceCleanup;
    IPylonDevice* device = DetachStopped();
    try {
        if (cleanup == Cleanup_Delete) CTlFactory::GetInstance().DestroyDevice(device);
    } catch (...) {
        // Nothing to report to from a destructor; the runtime frees its devices at termination.
    }
}

OrvSdk::IDevice& CInstantCamera::AttachedDevice() const {
    if (!m_impl->m_runtimeDevice) ORV_SDK_THROW(LogicalErrorException, "No device is attached to the camera");
    return *m_impl->m_runtimeDevice;
}

GenApi::INodeMap& CInstantCamera::GetNodeMap() {
    OrvSdk::IDevice& device = AttachedDevice();
    if (!m_impl->m_nodeMap) m_impl->m_nodeMap = std::make_unique<OrvSdk::GenericNodeMap>(device);
    return *m_impl->m_nodeMap;
}

void CInstantCamera::Open() {
    OrvSdk::IDevice& device = AttachedDevice();
    if (!m_impl->NotifyConfiguration(&CConfigurationEventHandler::OnOpen)) return;
    device.Open();
    m_impl->NotifyConfiguration(&CConfigurationEventHandler::OnOpened);
}

void CInstantCamera::Close() {
    const std::shared_ptr<Impl> impl = m_impl;  // outlives the camera, should a handler destroy it
    if (!impl->m_runtimeDevice) return;
    if (IsGrabbing()) StopGrabbing();
    if (!impl->IsCameraAlive() || !impl->NotifyConfiguration(&CConfigurationEventHandler::OnClose)) return;
    impl->m_runtimeDevice->Close();
    impl->NotifyConfiguration(&CConfigurationEventHandler::OnClosed);
}

bool CInstantCamera::IsOpen() const { return m_impl->m_runtimeDevice && m_impl->m_runtimeDevice->IsOpen(); }

bool CInstantCamera::IsCameraDeviceRemoved() const {
    return m_impl->m_runtimeDevice && m_impl->m_runtimeDevice->IsRemoved();
}

const CDeviceInfo& CInstantCamera::GetDeviceInfo() const {
    if (!m_impl->m_device) ORV_SDK_THROW(LogicalErrorException, "No device is attached to the camera");
    return m_impl->m_device->GetDeviceInfo();
}

void CInstantCamera::StartGrabbing(EGrabStrategy strategy, EGrabLoop loop) {
    StartGrabbingWith(false, 0, strategy, loop);
}

void CInstantCamera::StartGrabbing(std::size_t maxImages, EGrabStrategy strategy, EGrabLoop loop) {
    if (maxImages == 0) ORV_SDK_THROW(InvalidArgumentException, "The maximum number of images must not be 0");
    StartGrabbingWith(true, maxImages, strategy, loop);
}

void CInstantCamera::StartGrabbingWith(bool counted, std::uint64_t maxImages, EGrabStrategy strategy, EGrabLoop loop) {
    OrvSdk::IDevice& device = AttachedDevice();
    if (!m_impl->NotifyConfiguration(&CConfigurationEventHandler::OnGrabStart)) return;
    device.StartGrabbing(counted, maxImages, strategy, loop);
    m_impl->NotifyConfiguration(&CConfigurationEventHandler::OnGrabStarted);
}

void CInstantCamera::StopGrabbing() {
    OrvSdk::IDevice* device = m_impl->m_runtimeDevice;
    if (!device) return;
    const bool wasGrabbing = device->IsGrabbing();
    if (wasGrabbing && !m_impl->NotifyConfiguration(&CConfigurationEventHandler::OnGrabStop)) return;
    device->StopGrabbing();
    if (wasGrabbing) m_impl->NotifyConfiguration(&CConfigurationEventHandler::OnGrabStopped);
}

bool CInstantCamera::IsGrabbing() const { return m_impl->m_runtimeDevice && m_impl->m_runtimeDevice->IsGrabbing(); }

GrabStatistics CInstantCamera::GetGrabStatistics() const {
    GrabStatistics statistics;
    if (m_impl->m_runtimeDevice) {
        const OrvSdk::GrabStatistics counts = m_impl->m_runtimeDevice->GetStatistics();
        statistics.delivered = counts.delivered;
        statistics.failed = counts.failed;
        statistics.skipped = counts.skipped;
        statistics.handlerErrors = counts.handlerErrors;
    }
    statistics.handlerErrors += m_impl->m_handlerErrors.load(std::memory_order_acquire);
    return statistics;
}

void CInstantCamera::RegisterImageEventHandler(CImageEventHandler* handler, ERegistrationMode mode, ECleanup cleanup) {
    m_impl->Register(m_impl->m_imageHandlers, handler, mode, cleanup, FaultOperation::RegisterImageEventHandler,
                     &CImageEventHandler::OnImageEventHandlerRegistered,
                     &CImageEventHandler::OnImageEventHandlerDeregistered);
}

void CInstantCamera::RegisterConfiguration(CConfigurationEventHandler* handler, ERegistrationMode mode,
                                           ECleanup cleanup) {
    m_impl->Register(m_impl->m_configurationHandlers, handler, mode, cleanup, FaultOperation::RegisterConfiguration,
                     &CConfigurationEventHandler::OnConfigurationRegistered,
                     &CConfigurationEventHandler::OnConfigurationDeregistered);
}

bool CInstantCamera::DeregisterImageEventHandler(CImageEventHandler* handler) {
    return m_impl->Deregister(m_impl->m_imageHandlers, handler, FaultOperation::DeregisterImageEventHandler,
                              &CImageEventHandler::OnImageEventHandlerDeregistered);
}

bool CInstantCamera::DeregisterConfiguration(CConfigurationEventHandler* handler) {
    return m_impl->Deregister(m_impl->m_configurationHandlers, handler, FaultOperation::DeregisterConfiguration,
                              &CConfigurationEventHandler::OnConfigurationDeregistered);
}

}  // namespace Pylon
