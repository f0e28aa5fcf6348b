// What the application tests share: an emulated-camera description and a trace file per
// test, set before the detection call (the SDK reads both when it initialises).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace AppTest {

inline std::string Fixture(const std::string& name) { return std::string(ORV_APP_FIXTURES) + "/" + name; }

// Unsets an environment variable for a scope; the previous value comes back afterwards.
class ScopedUnsetVariable {
public:
    explicit ScopedUnsetVariable(const char* name) : m_name(name) {
        if (const char* previous = std::getenv(name)) m_previous = previous;
        unsetenv(name);
    }
    ~ScopedUnsetVariable() {
        if (m_previous) setenv(m_name.c_str(), m_previous->c_str(), 1);
    }
    ScopedUnsetVariable(const ScopedUnsetVariable&) = delete;
    ScopedUnsetVariable& operator=(const ScopedUnsetVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

class EmulatedCameras {
public:
    explicit EmulatedCameras(const std::string& fixture)
        : m_trace(::testing::TempDir() + "app-trace-" + std::to_string(getpid()) + "-" + std::to_string(++s_count) +
                  ".txt") {
        std::remove(m_trace.c_str());
        setenv("ORV_CAMERA_EMULATION", Fixture(fixture).c_str(), 1);
        setenv("ORV_SDK_TRACE", m_trace.c_str(), 1);
    }
    ~EmulatedCameras() { std::remove(m_trace.c_str()); }
    EmulatedCameras(const EmulatedCameras&) = delete;
    EmulatedCameras& operator=(const EmulatedCameras&) = delete;

    std::string Trace() const {
        std::ifstream in(m_trace);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int Count(const std::string& line) const {
        const std::string trace = "\n" + Trace();
        int count = 0;
        for (std::size_t at = trace.find("\n" + line + "\n"); at != std::string::npos;
             at = trace.find("\n" + line + "\n", at + 1))
            ++count;
        return count;
    }

private:
    static inline int s_count = 0;
    std::string m_trace;
};

}  // namespace AppTest
