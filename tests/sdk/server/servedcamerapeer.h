// What the served camera's tests share: the built-in emulation's GigE device, open, and GVCP
// commands as a client sends them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/transport/emulation/emulateddevice.h"
#include "runtime/transport/emulation/emulationtransport.h"
#include "support/environment.h"

namespace ServerTest {

// The first GigE device of an emulation description ("default": the built-in one).
class EmulatedGigEDevice {
public:
    explicit EmulatedGigEDevice(const std::string& description = "default")
        : m_emulation("ORV_CAMERA_EMULATION", description) {
        m_transport->Start();
        for (const OrvSdk::DeviceProperties& properties : m_transport->Enumerate()) {
            if (properties.at("DeviceClass") != "BaslerGigE") continue;
            m_device = m_transport->Create(properties);
            break;
        }
        m_device->Open();
    }
    ~EmulatedGigEDevice() {
        m_device->Close();
        m_device.reset();
        m_transport->Stop();
    }
    EmulatedGigEDevice(const EmulatedGigEDevice&) = delete;
    EmulatedGigEDevice& operator=(const EmulatedGigEDevice&) = delete;

    OrvSdk::Emulation::EmulatedDevice& Device() { return dynamic_cast<OrvSdk::Emulation::EmulatedDevice&>(*m_device); }

private:
    OrvTest::ScopedEnvironmentVariable m_emulation;
    std::unique_ptr<OrvSdk::ITransport> m_transport = OrvSdk::Emulation::MakeEmulationTransport().transport;
    std::unique_ptr<OrvSdk::ITransportDevice> m_device;
};

inline void Append32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Each command of a client has an id of its own; a repeated id is a retransmission.
inline std::uint16_t NextRequestId() {
    static std::uint16_t id = 0;
    return ++id == 0 ? ++id : id;
}

// A command with the acknowledge flag, its length field counting the words given.
inline std::vector<std::uint8_t> Command(std::uint16_t code, std::initializer_list<std::uint32_t> words,
                                         std::uint16_t requestId = NextRequestId(), std::uint8_t flags = 0x01) {
    std::vector<std::uint8_t> bytes = {0x42, flags};
    Append32(bytes, (std::uint32_t{code} << 16) | static_cast<std::uint32_t>(words.size() * 4));
    bytes.push_back(static_cast<std::uint8_t>(requestId >> 8));
    bytes.push_back(static_cast<std::uint8_t>(requestId & 0xFF));
    for (const std::uint32_t word : words) Append32(bytes, word);
    return bytes;
}

inline std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return (std::uint32_t{bytes.at(offset)} << 24) | (std::uint32_t{bytes.at(offset + 1)} << 16) |
           (std::uint32_t{bytes.at(offset + 2)} << 8) | bytes.at(offset + 3);
}

}  // namespace ServerTest
