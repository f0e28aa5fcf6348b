// The emulated cameras and the SDK call trace of a test: ORV_CAMERA_EMULATION and
// ORV_SDK_TRACE for the SDK's next initialisation (it reads both then), the trace in a file of
// the test's own. Both variables come back and the test's files go at the end.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "support/environment.h"

namespace OrvTest {

class CameraEmulation {
public:
    // setting: the path of a description file, or "default" for the built-in cameras.
    explicit CameraEmulation(const std::string& setting);
    // A description given as text, in a file of the test's own.
    static CameraEmulation WithDescription(const std::string& text);
    ~CameraEmulation();
    CameraEmulation(const CameraEmulation&) = delete;
    CameraEmulation& operator=(const CameraEmulation&) = delete;

    // The file that WithDescription wrote; empty otherwise.
    const std::string& DescriptionPath() const { return m_description; }

    std::string TraceText() const;
    std::vector<std::string> TraceLines() const;
    // The lines of these calls (a line's first field), in their order.
    std::vector<std::string> TraceLinesOf(const std::vector<std::string>& calls) const;

private:
    struct Description {
        std::string path;
        std::string text;
    };
    explicit CameraEmulation(const Description& description);

    std::string m_description;
    std::string m_trace;
    ScopedEnvironmentVariable m_emulationVariable;
    ScopedEnvironmentVariable m_traceVariable;
};

// The fields of a trace line, joined as the trace writes them.
std::string TraceLine(std::initializer_list<std::string> fields);

}  // namespace OrvTest
