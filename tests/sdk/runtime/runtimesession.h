// Test support for the runtime tests: the process's runtime from its exported entry, an
// emulation setting and a trace file of the test's own, and an initialisation that ends with
// the test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "GenICam/GenericException.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdkTest {

inline OrvSdk::IRuntime& TheRuntime() {
    return *OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion);
}

inline std::string FixturePath(const std::string& name) {
    return std::string(ORV_SDK_FIXTURES) + "/" + name;
}

// The fields of a trace line, joined as the trace writes them.
inline std::string TraceLine(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    return line;
}

// Sets ORV_CAMERA_EMULATION and ORV_SDK_TRACE for the next initialisation; a description given
// as text goes to a file of the test's own. Both files are removed at the end.
class Emulation {
public:
    explicit Emulation(const std::string& setting) : Emulation() { Use(setting); }

    static Emulation WithDescription(const std::string& text) {
        Emulation emulation;
        emulation.m_description = emulation.m_base + ".json";
        std::ofstream(emulation.m_description) << text;
        emulation.Use(emulation.m_description);
        return emulation;
    }

    Emulation(Emulation&& other) noexcept
        : m_base(std::move(other.m_base)), m_description(std::move(other.m_description)), m_trace(std::move(other.m_trace)) {
        other.m_description.clear();
        other.m_trace.clear();
    }
    Emulation& operator=(Emulation&&) = delete;

    ~Emulation() {
        if (!m_description.empty()) std::remove(m_description.c_str());
        if (!m_trace.empty()) std::remove(m_trace.c_str());
    }

    const std::string& DescriptionPath() const { return m_description; }

    std::vector<std::string> TraceLines() const {
        std::ifstream in(m_trace);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    Emulation()
        : m_base(::testing::TempDir() + "sdkruntime_" + std::to_string(getpid()) + "_" + std::to_string(++s_count)),
          m_trace(m_base + ".trace") {
        std::remove(m_trace.c_str());
        setenv("ORV_SDK_TRACE", m_trace.c_str(), 1);
    }

    static void Use(const std::string& setting) { setenv("ORV_CAMERA_EMULATION", setting.c_str(), 1); }

    static inline int s_count = 0;
    std::string m_base;
    std::string m_description;
    std::string m_trace;
};

// Initialises the runtime for the scope.
class Initialized {
public:
    Initialized() { TheRuntime().Initialize(); }
    ~Initialized() { TheRuntime().Terminate(); }
    Initialized(const Initialized&) = delete;
    Initialized& operator=(const Initialized&) = delete;
};

// The description of the SDK exception of type E that the call raises; a text saying so when
// it raises none.
template <typename E, typename Call>
std::string ErrorOf(Call&& call) {
    try {
        call();
    } catch (const E& error) {
        return error.GetDescription();
    }
    return "<no exception>";
}

inline OrvSdk::IDevice& CreateBySerial(const std::string& serialNumber) {
    return *TheRuntime().CreateDevice({{"SerialNumber", serialNumber}});
}

inline OrvSdk::INode& NodeOf(OrvSdk::IDevice& device, const std::string& name) {
    OrvSdk::INode* node = device.FindNode(name);
    if (node == nullptr) throw std::runtime_error("no node " + name);
    return *node;
}

}  // namespace OrvSdkTest
