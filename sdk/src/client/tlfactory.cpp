// The transport-layer factory and the devices it created.
#include <pylon/TlFactory.h>

#include <mutex>
#include <set>

#include <GenICam/GenericException.h>
#include <pylon/InstantCamera.h>

#include "client/runtimeloader.h"

namespace Pylon {
namespace {

// Every device the factory created and nobody destroyed yet, so that a stale or foreign
// pointer is refused instead of freed, and the last termination finds them all.
std::mutex g_devicesMutex;
// Guarded by g_devicesMutex. DestroyDevice looks a pointer up here by address before it reads
// anything through it, so a stale one is never dereferenced.
std::set<IPylonDevice*> g_devices;

}  // namespace

// m_device becomes null in ReleaseDevicesForTermination while this object lives on; the error text
// can still name the serial number because m_info is kept on the client side.
OrvSdk::IDevice& IPylonDevice::RuntimeDevice() const {
    if (!m_device)
        ORV_SDK_THROW(RuntimeException,
                      "The device " + m_info.GetSerialNumber().str() + " no longer exists: the SDK was terminated");
    return *m_device;
}

CTlFactory& CTlFactory::GetInstance() {
    static CTlFactory factory;
    return factory;
}

// Returns how many devices this call found, not the length of the list: with addToList, 2 entries
// and 3 found devices leave 5 entries and return 3. The runtime is asked before the list is
// cleared, so a failing enumeration leaves the list as it was.
std::size_t CTlFactory::EnumerateDevices(DeviceInfoList& list, bool addToList) {
    std::vector<OrvSdk::DeviceProperties> found = OrvSdk::Client::Runtime().EnumerateDevices();
    if (!addToList) list.clear();
    list.reserve(list.size() + found.size());
    for (auto& properties : found) list.emplace_back(std::move(properties));
    return found.size();
}

IPylonDevice* CTlFactory::CreateFirstDevice(const CDeviceInfo& filter) {
    OrvSdk::IRuntime& runtime = OrvSdk::Client::Runtime();
    OrvSdk::IDevice* device = runtime.CreateDevice(filter.GetProperties());
    IPylonDevice* created = nullptr;
    // Until the insert succeeds nobody else knows the runtime device, so a throw from any step
    // here must give back both it and the client object.
    try {
        created = new IPylonDevice(device, CDeviceInfo(device->GetProperties()));
        const std::lock_guard<std::mutex> lock(g_devicesMutex);
        g_devices.insert(created);
    } catch (...) {
        delete created;
        runtime.DestroyDevice(device);
        throw;
    }
    return created;
}

void CTlFactory::DestroyDevice(IPylonDevice* device) {
    if (!device) return;
    {
        const std::lock_guard<std::mutex> lock(g_devicesMutex);
        if (g_devices.count(device) == 0)
            ORV_SDK_THROW(LogicalErrorException, "The device was not created by this factory or is destroyed already");
        if (device->m_camera)
            ORV_SDK_THROW(LogicalErrorException, "The device " + device->m_info.GetSerialNumber().str() +
                                                     " is attached to a camera; the camera destroys it");
        g_devices.erase(device);
    }
    // Read before the delete. It is null after the last termination, and then only the client
    // object is left to free.
    OrvSdk::IDevice* runtimeDevice = device->m_device;
    delete device;
    if (runtimeDevice) OrvSdk::Client::Runtime().DestroyDevice(runtimeDevice);
}

void CTlFactory::ReleaseDevicesForTermination() {
    for (;;) {
        CInstantCamera* camera = nullptr;
        {
            const std::lock_guard<std::mutex> lock(g_devicesMutex);
            for (IPylonDevice* device : g_devices)
                if ((camera = device->m_camera) != nullptr) break;
        }
        if (!camera) break;
        // Called without g_devicesMutex, which is not recursive and which DestroyDevice locks too.
        // The set may change meanwhile, so the search starts over each time.
        camera->ReleaseDevice();
    }
    const std::lock_guard<std::mutex> lock(g_devicesMutex);
    // These objects stay registered, so the application can still pass them to DestroyDevice.
    for (IPylonDevice* device : g_devices) device->m_device = nullptr;
}

}  // namespace Pylon
