// The runtime: initialisation count, transports, devices and the trace lines of the runtime's
// own calls.
#include "runtime/runtime.h"

#include <algorithm>

#include <GenICam/GenericException.h>

namespace OrvSdk {

namespace {

constexpr std::uint32_t kVersion[4] = {3, 2, 2, 3032};

// Gives an empty string when the device has no such property, so a trace line keeps its serial
// field.
std::string SerialNumberOf(const IDevice& device) {
    const DeviceProperties& properties = device.GetProperties();
    const auto found = properties.find("SerialNumber");
    return found == properties.end() ? std::string() : found->second;
}

}  // namespace

// Moving the vector leaves the transports at their addresses, so the hooks pointer into one of
// them stays valid.
Runtime::Runtime(TransportTable table)
    : m_transports(std::move(table.transports)), m_emulationHooks(table.emulationHooks) {}

// Drops any remaining count at once, however many Terminate calls are outstanding, and writes no
// PylonTerminate line; after a full Terminate it does nothing.
Runtime::~Runtime() {
    const std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_initializeCount == 0) return;
        m_initializeCount = 0;
    }
    ShutDown();
}

Runtime& Runtime::Instance() {
    static Runtime runtime(MakeTransports());
    return runtime;
}

void Runtime::Initialize() {
    const std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_initializeCount > 0) {
            m_trace.Write({"PylonInitialize"});
            ++m_initializeCount;
            return;
        }
    }
    // Opened before the transports start, so a trace file that cannot be opened raises with
    // nothing to undo and the count still 0.
    m_trace.Configure();
    m_trace.Write({"PylonInitialize"});
    // Counts the transports to roll back: if the third raises, started is 2 and the handler stops
    // index 1, then 0. The one that raised has already left itself stopped.
    std::size_t started = 0;
    try {
        for (const auto& transport : m_transports) {
            transport->Start();
            ++started;
        }
    } catch (...) {
        while (started > 0) m_transports[--started]->Stop();
        m_trace.Close();
        throw;
    }
    // Until the count is set, EnumerateDevices and CreateDevice on other threads raise instead of
    // reaching a half-started transport.
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_initializeCount = 1;
}

// Calls pair with Initialize: a count of 2 only drops to 1, a count of 1 goes on to the shutdown,
// and a surplus call is ignored without a trace line.
void Runtime::Terminate() {
    const std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_initializeCount == 0) return;
        m_trace.Write({"PylonTerminate"});
        if (--m_initializeCount > 0) return;
    }
    ShutDown();
}

// After the count reached 0: no call can reach the transports any more.
void Runtime::ShutDown() {
    std::vector<std::unique_ptr<Device>> devices;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        devices.swap(m_devices);
    }
    // Devices go before the transports they came from, transports stop in reverse start order, and
    // the trace closes last so that the DestroyDevice lines still reach it.
    for (auto& device : devices) DestroyWithTrace(std::move(device));
    for (auto transport = m_transports.rbegin(); transport != m_transports.rend(); ++transport) (*transport)->Stop();
    m_trace.Close();
}

// Reads the count without locking; the caller holds m_mutex.
void Runtime::RequireInitialized() const {
    if (m_initializeCount == 0) ORV_SDK_THROW(LogicalErrorException, "PylonInitialize has not been called");
}

void Runtime::GetVersion(std::uint32_t& major, std::uint32_t& minor, std::uint32_t& subminor, std::uint32_t& build) {
    // A local copy for the hook to overwrite; if it is left alone, the built-in numbers are
    // returned.
    std::uint32_t version[4] = {kVersion[0], kVersion[1], kVersion[2], kVersion[3]};
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Only a started emulation has read the description that may impose a version.
        if (m_initializeCount > 0 && m_emulationHooks != nullptr) m_emulationHooks->GetImposedVersion(version);
    }
    major = version[0];
    minor = version[1];
    subminor = version[2];
    build = version[3];
}

std::vector<DeviceProperties> Runtime::EnumerateDevices() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    RequireInitialized();
    std::vector<DeviceProperties> devices;
    for (const auto& transport : m_transports) {
        std::vector<DeviceProperties> found = transport->Enumerate();
        // Usually one transport finds them all: its list is taken as it is.
        if (devices.empty()) {
            devices = std::move(found);
        } else {
            devices.insert(devices.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        }
    }
    return devices;
}

// Asks the transports in table order and takes the first device offered. The runtime keeps
// ownership; the returned pointer survives growth of m_devices and ends with DestroyDevice or the
// last termination.
IDevice* Runtime::CreateDevice(const DeviceProperties& filter) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    RequireInitialized();
    for (const auto& transport : m_transports) {
        std::unique_ptr<ITransportDevice> transportDevice = transport->Create(filter);
        if (!transportDevice) continue;
        // Looked up before the next statement moves transportDevice away and leaves it null.
        IClientCallFaults* clientCallFaults =
            m_emulationHooks != nullptr ? m_emulationHooks->ClientCallFaultsOf(*transportDevice) : nullptr;
        auto device = std::make_unique<Device>(std::move(transportDevice), m_trace, clientCallFaults);
        m_trace.Write({"CreateDevice", SerialNumberOf(*device)});
        m_devices.push_back(std::move(device));
        return m_devices.back().get();
    }
    ORV_SDK_THROW(RuntimeException,
                  "No device is available or no device contains the provided device info properties.");
}

void Runtime::DestroyDevice(IDevice* device) {
    std::unique_ptr<Device> doomed;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Compares addresses only and never dereferences the argument, which may point to a device
        // already destroyed.
        const auto found =
            std::find_if(m_devices.begin(), m_devices.end(),
                         [device](const std::unique_ptr<Device>& alive) { return alive.get() == device; });
        if (found == m_devices.end()) return;
        // Taken out under the lock, so of two concurrent calls for one device only the first
        // destroys it.
        doomed = std::move(*found);
        m_devices.erase(found);
    }
    DestroyWithTrace(std::move(doomed));
}

void Runtime::DestroyWithTrace(std::unique_ptr<Device> device) {
    // Written while the device still exists, since the serial number is read from it.
    m_trace.Write({"DestroyDevice", SerialNumberOf(*device)});
    device.reset();
}

void Runtime::Trace(const std::string& line) { m_trace.Write({line}); }

}  // namespace OrvSdk
