// The camera object, written once for both camera families. A family type gives what
// differs: the SDK camera type (SdkCamera), the names its errors carry (kClassName,
// kMemberName, and kSourceFile, the file its locations name), its parameter classes (Classes,
// see instantcameragetters.h) and the two GigE transport operations
// (ApplyCameraInterfaceSettings, RemoveFactoryLimitGain).
//
// Bases and members are declared in the order their destruction relies on: the device
// information and the parameter objects (last to first) go before the SDK camera; the SDK
// camera's deletion stops grabbing, releases the device and drops the handler registrations
// before the runtime reference and then the callbacks go. Every operation that calls the SDK
// asserts the SDK camera pointer and turns SDK exceptions into the module exception.
//
// Final, and named through aliases rather than derived classes: notifications may arrive
// until the SDK camera's deletion returns, so that must run while the object still has its
// final type.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include <pylon/InstantCamera.h>

#include "com/orvpylonwrapperbase/deviceinfowrapperimplementation.h"
#include "com/orvpylonwrapperbase/instantcameragetters.h"
#include "com/orvpylonwrapperbase/lazyobject.h"
#include "com/orvpylonwrapperbase/pyloneventhandler.h"
#include "com/orvpylonwrapperbase/pylonlib.h"
#include "com/orvpylonwrapperbase/sdkcameraaccess.h"
#include "com/orvpylonwrapperbase/sdkguard.h"
#include "com/orvpylonwrapperbase/valuewrapperimplementations.h"
#include "orvpylonwrapper3x/instantcamerawrapperbase.h"

namespace Orvane::Cameras {

template <typename Family>
class InstantCamera final : public InstantCameraWrapperBase,
                            public PylonEventHandler,
                            public SdkRuntime::PylonLibContainer,
                            public SdkCameraAccess {
public:
    using SdkCamera = typename Family::SdkCamera;

    // Takes ownership of the SDK camera, which is attached to its device already. Registers
    // nothing and opens nothing. Should taking the runtime reference fail, the SDK camera is
    // deleted all the same.
    explicit InstantCamera(SdkCamera* camera) try : m_camera(camera) {
    } catch (...) {
        delete camera;
    }

    ~InstantCamera() override = default;

    void ApplyCameraInterfaceSettings(const CameraInterfaceSettings& settings) override {
        Family::ApplyCameraInterfaceSettings(m_camera.get(), settings);
    }

    Pylon::CInstantCamera& GetSdkCamera() override { return *m_camera; }

    void SetImageGrabbedCallback(ImageGrabbedCallback callback) override {
        *m_imageGrabbedCallback = std::move(callback);
    }

    void SetCameraDeviceRemovedCallback(CameraDeviceRemovedCallback callback) override {
        *m_cameraDeviceRemovedCallback = std::move(callback);
    }

    bool IsCameraDeviceRemoved() override {
        return Guarded(ORV_SITE_IN(Family::kSourceFile, kIsCameraDeviceRemoved.text),
                       [this] { return m_camera->IsCameraDeviceRemoved(); });
    }

    bool IsGrabbing() override {
        return Guarded(ORV_SITE_IN(Family::kSourceFile, kIsGrabbing.text), [this] { return m_camera->IsGrabbing(); });
    }

    // Both overloads: images one by one in their order, on the SDK camera's grab thread.
    void StartGrabbing(std::uint64_t maxImages) override {
        Guarded(ORV_SITE_IN(Family::kSourceFile, kStartGrabbing.text), [this, maxImages] {
            m_camera->StartGrabbing(maxImages, Pylon::GrabStrategy_OneByOne, Pylon::GrabLoop_ProvidedByInstantCamera);
        });
    }

    void StartGrabbing() override {
        Guarded(ORV_SITE_IN(Family::kSourceFile, kStartGrabbing.text), [this] {
            m_camera->StartGrabbing(Pylon::GrabStrategy_OneByOne, Pylon::GrabLoop_ProvidedByInstantCamera);
        });
    }

    void StopGrabbing() override {
        Guarded(ORV_SITE_IN(Family::kSourceFile, kStopGrabbing.text), [this] { m_camera->StopGrabbing(); });
    }

    bool IsOpen() override {
        return Guarded(ORV_SITE_IN(Family::kSourceFile, kIsOpen.text), [this] { return m_camera->IsOpen(); });
    }

    // Registers again on every call, also when open. When a step fails, the registrations
    // of this call are taken back before the error goes on, so that an application retrying
    // after "Device is busy" gets each image once. The SDK never deletes the bridge (cleanup
    // None).
    void Open() override {
        Guarded(ORV_SITE_IN(Family::kSourceFile, kOpen.text), [this] {
            m_camera->RegisterImageEventHandler(this, Pylon::RegistrationMode_Append, Pylon::Cleanup_None);
            bool configurationRegistered = false;
            try {
                m_camera->RegisterConfiguration(this, Pylon::RegistrationMode_Append, Pylon::Cleanup_None);
                configurationRegistered = true;
                m_camera->Open();
            } catch (...) {
                TakeBackRegistrations(configurationRegistered);
                throw;
            }
        });
    }

    // Deregistering a bridge that is not registered is no failure: the results are ignored.
    void Close() override {
        Guarded(ORV_SITE_IN(Family::kSourceFile, kClose.text), [this] {
            static_cast<void>(m_camera->DeregisterImageEventHandler(this));
            static_cast<void>(m_camera->DeregisterConfiguration(this));
            m_camera->Close();
        });
    }

    // Created at the first call, from any thread (LazyObject); a failed SDK call caches nothing.
    DeviceInfoWrapper& GetDeviceInfo() override {
        return Guarded(ORV_SITE_IN(Family::kSourceFile, kGetDeviceInfo.text), [this]() -> DeviceInfoWrapper& {
            return m_deviceInfoWrapper.Get(
                [this] { return std::make_unique<DeviceInfoWrapperImplementation>(&m_camera->GetDeviceInfo()); });
        });
    }

    void RemoveFactoryLimitGain(bool remove) override { Family::RemoveFactoryLimitGain(m_camera.get(), remove); }

#define ORV_CAMERA_GETTER_Bound(Getter, Interface, Member, Class)                                \
    Interface& Getter() override {                                                               \
        return BoundObject<Interface, Class>(k##Getter.text, kSlot##Getter, &SdkCamera::Member); \
    }
#define ORV_CAMERA_GETTER_Constant(Getter, Interface, Member, Class) \
    Interface& Getter() override { return ConstantObject<Interface, Class>(k##Getter.text, kSlot##Getter); }
// Two steps, so that the binding is expanded before it is pasted.
#define ORV_CAMERA_GETTER_AS(Binding, ...) ORV_CAMERA_GETTER_PASTE(Binding, __VA_ARGS__)
#define ORV_CAMERA_GETTER_PASTE(Binding, ...) ORV_CAMERA_GETTER_##Binding(__VA_ARGS__)
#define ORV_CAMERA_GETTER(Kind, Getter, Interface, Name)                                               \
    ORV_CAMERA_GETTER_AS(ORV_CAMERA_BINDING_##Kind, Getter, Interface, ORV_CAMERA_MEMBER_##Kind(Name), \
                         ORV_CAMERA_CLASS_##Kind(Interface, Name))
    ORV_PARAMETER_LIST(ORV_CAMERA_GETTER)
#undef ORV_CAMERA_GETTER
#undef ORV_CAMERA_GETTER_PASTE
#undef ORV_CAMERA_GETTER_AS
#undef ORV_CAMERA_GETTER_Constant
#undef ORV_CAMERA_GETTER_Bound

private:
#define ORV_CAMERA_SLOT(Kind, Getter, Interface, Name) kSlot##Getter,
    enum Slot : std::size_t { ORV_PARAMETER_LIST(ORV_CAMERA_SLOT) kSlotCount };
#undef ORV_CAMERA_SLOT
    static_assert(kSlotCount == 38, "one slot per parameter getter");

    // The qualified names of the operations, as error locations carry them.
#define ORV_CAMERA_NAME(operation) Parameters::Qualify(Family::kClassName, operation)
    static constexpr auto kIsCameraDeviceRemoved = ORV_CAMERA_NAME("IsCameraDeviceRemoved");
    static constexpr auto kIsGrabbing = ORV_CAMERA_NAME("IsGrabbing");
    static constexpr auto kStartGrabbing = ORV_CAMERA_NAME("StartGrabbing");
    static constexpr auto kStopGrabbing = ORV_CAMERA_NAME("StopGrabbing");
    static constexpr auto kIsOpen = ORV_CAMERA_NAME("IsOpen");
    static constexpr auto kOpen = ORV_CAMERA_NAME("Open");
    static constexpr auto kClose = ORV_CAMERA_NAME("Close");
    static constexpr auto kGetDeviceInfo = ORV_CAMERA_NAME("GetDeviceInfo");
#define ORV_CAMERA_GETTER_NAME(Kind, Getter, Interface, Name) \
    static constexpr auto k##Getter = ORV_CAMERA_NAME(#Getter);
    ORV_PARAMETER_LIST(ORV_CAMERA_GETTER_NAME)
#undef ORV_CAMERA_GETTER_NAME
#undef ORV_CAMERA_NAME

    // After a failed Open: one registration of each part it made goes again. The error that
    // ended Open is the one to report, so a failure here is passed over.
    void TakeBackRegistrations(bool configurationRegistered) noexcept {
        try {
            static_cast<void>(m_camera->DeregisterImageEventHandler(this));
        } catch (...) {
            // Close removes what stays.
        }
        if (!configurationRegistered) return;
        try {
            static_cast<void>(m_camera->DeregisterConfiguration(this));
        } catch (...) {
            // Close removes what stays.
        }
    }

    template <typename Operation>
    decltype(auto) Guarded(const Diagnostics::SourceSite& site, Operation&& operation) {
        return Diagnostics::GuardCameraCall(site, m_camera, Family::kMemberName, std::forward<Operation>(operation));
    }

    // The slot's object, created on first use (from any thread) and bound to the SDK camera's
    // feature member.
    template <typename Interface, typename Object, typename Feature>
    Interface& BoundObject(const char* name, Slot slot, Feature SdkCamera::*feature) {
        return Guarded(ORV_SITE_IN(Family::kSourceFile, name), [this, slot, feature]() -> Interface& {
            return static_cast<Interface&>(
                m_slots[slot].Get([this, feature] { return std::make_unique<Object>(&(m_camera.get()->*feature)); }));
        });
    }

    // The slot's constant object: it calls nothing in the SDK, so only the pointer is asserted.
    template <typename Interface, typename Object>
    Interface& ConstantObject(const char* name, Slot slot) {
        if (m_camera == nullptr) {
            Diagnostics::ThrowNullPointer(ORV_SITE_IN(Family::kSourceFile, name), Family::kMemberName);
        }
        return static_cast<Interface&>(m_slots[slot].Get([] { return std::make_unique<Object>(); }));
    }

    // In the family's error texts this is m_cameraGigE or m_camera1394.
    const std::unique_ptr<SdkCamera> m_camera;
    // One per getter, in interface order; an array destroys them from the last to the first.
    std::array<LazyObject<ValueWrapper>, kSlotCount> m_slots;
    LazyObject<DeviceInfoWrapper> m_deviceInfoWrapper;
};

}  // namespace Orvane::Cameras
