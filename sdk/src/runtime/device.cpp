// The device facade: the state rules of open, close and grabbing, and their trace lines, over
// any transport's device.
#include "runtime/device.h"

#include <GenICam/GenericException.h>

namespace OrvSdk {
namespace {

// A device without the property gets an empty serial rather than an error.
std::string SerialOf(const ITransportDevice& device) {
    const DeviceProperties& properties = device.GetProperties();
    const auto serial = properties.find("SerialNumber");
    return serial != properties.end() ? serial->second : std::string();
}

}  // namespace

// Members are initialised in the order the class declares them: the transport device comes first
// because the serial and the grab engine are made from it, and the engine, declared last, is
// destroyed before it.
Device::Device(std::unique_ptr<ITransportDevice> transportDevice, Trace& trace, IClientCallFaults* clientCallFaults)
    : m_transportDevice(std::move(transportDevice)),
      m_trace(trace),
      m_clientCallFaults(clientCallFaults),
      m_serial(SerialOf(*m_transportDevice)),
      m_grabEngine(*m_transportDevice) {
    m_transportDevice->SetRemovalHandler(m_grabEngine.RemovalNotice());
}

Device::~Device() {
    // The removal handler goes first so that the transport is left with no notice to call; then
    // grabbing ends while the transport device, which the engine only refers to, still exists.
    m_transportDevice->SetRemovalHandler(nullptr);
    m_grabEngine.Close();
    if (!m_isOpen) return;
    try {
        m_transportDevice->Close();
    } catch (...) {
        // The device goes anyway; a destructor has nobody to tell.
    }
}

const DeviceProperties& Device::GetProperties() const { return m_transportDevice->GetProperties(); }

// Each feature is wrapped once, so the client may keep the node for the device's life.
INode* Device::FindNode(const std::string& name) {
    // Held across the transport's lookup too, so two threads asking for the same name cannot wrap
    // it twice.
    const std::lock_guard<std::mutex> lock(m_nodesMutex);
    const auto known = m_nodes.find(name);
    if (known != m_nodes.end()) return known->second.get();
    INode* node = m_transportDevice->FindNode(name);
    auto traced = node != nullptr ? std::make_unique<TracedNode>(*node, m_trace, m_serial) : nullptr;
    // A name the transport does not know is stored as a null entry, so later lookups of it return
    // nullptr from the map without asking the transport again.
    return m_nodes.emplace(name, std::move(traced)).first->second.get();
}

std::vector<std::string> Device::GetFeatureNames() { return m_transportDevice->GetFeatureNames(); }

void Device::Open() {
    m_trace.Write({"Open", m_serial});
    if (m_isOpen) return;
    // If this throws, m_isOpen stays false and Open can be tried again.
    m_transportDevice->Open();
    m_isOpen = true;
}

void Device::Close() {
    m_trace.Write({"Close", m_serial});
    m_grabEngine.Close();
    if (!m_isOpen) return;
    // If this throws, m_isOpen stays true, so a later Close or the destructor tries again.
    m_transportDevice->Close();
    m_isOpen = false;
}

bool Device::IsOpen() const { return m_isOpen; }

bool Device::IsRemoved() const { return m_transportDevice->IsRemoved(); }

// On a thread that is not the engine's, this returns only once running notifications are done, so
// the previous receiver may then be destroyed; from inside a notification it returns at once.
void Device::SetEvents(IDeviceEvents* events) { m_grabEngine.SetEvents(events); }

void Device::StartGrabbing(bool counted, std::uint64_t maxImages, int strategy, int loop) {
    // A counted grab of 10 images traces "10", an uncounted one "-". The line is written before
    // the checks, so refused starts show up as well.
    m_trace.Write({"StartGrabbing", m_serial, counted ? std::to_string(maxImages) : std::string("-"),
                   std::to_string(strategy), std::to_string(loop)});
    if (!m_isOpen) {
        ORV_SDK_THROW(LogicalErrorException, "Grabbing cannot be started: the device " + m_serial + " is not open");
    }
    if (m_transportDevice->IsRemoved()) {
        ORV_SDK_THROW(RuntimeException, "Grabbing cannot be started: the device " + m_serial + " has been removed");
    }
    m_grabEngine.Start(counted, maxImages, strategy, loop);
}

void Device::StopGrabbing() {
    // The engine lets a camera's refusal to stop through as an exception and grabbing goes on; the
    // trace line is written either way.
    m_trace.Write({"StopGrabbing", m_serial});
    m_grabEngine.StopGrabbing();
}

bool Device::IsGrabbing() const { return m_grabEngine.IsGrabbing(); }

GrabStatistics Device::GetStatistics() const { return m_grabEngine.GetStatistics(); }

IClientCallFaults* Device::GetClientCallFaults() { return m_clientCallFaults; }

}  // namespace OrvSdk
