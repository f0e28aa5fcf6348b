// The emulated cameras and the SDK call trace of a test.
#include "support/cameraemulation.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "support/testfiles.h"

namespace OrvTest {

// Points the SDK at emulated cameras and at a trace file through two environment variables, then
// reads that trace back for the test. The paths are members declared before the variables, so they
// are ready when the variables are set from them. The destructor deletes the files first, and the
// members then restore the variables.
CameraEmulation::CameraEmulation(const std::string& setting)
    : m_trace(TestFilePath(".trace")),
      m_emulationVariable("ORV_CAMERA_EMULATION", setting),
      m_traceVariable("ORV_SDK_TRACE", m_trace) {}

CameraEmulation::CameraEmulation(const Description& description)
    : m_description(description.path),
      m_trace(TestFilePath(".trace")),
      m_emulationVariable("ORV_CAMERA_EMULATION", description.path),
      m_traceVariable("ORV_SDK_TRACE", m_trace) {
    // The variable already names this path, but the SDK reads it at its initialisation, so the
    // file only has to exist by then.
    WriteFileText(m_description, description.text);
}

CameraEmulation CameraEmulation::WithDescription(const std::string& text) {
    // Built directly in the caller's object, which is why this works although copying is deleted.
    return CameraEmulation(Description{TestFilePath(".json"), text});
}

CameraEmulation::~CameraEmulation() {
    // Empty when the caller passed a setting, so a description file of the caller's is left alone.
    if (!m_description.empty()) std::remove(m_description.c_str());
    std::remove(m_trace.c_str());
}

std::string CameraEmulation::TraceText() const { return ReadFileText(m_trace); }

std::vector<std::string> CameraEmulation::TraceLines() const {
    std::vector<std::string> lines;
    std::istringstream text(TraceText());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> CameraEmulation::TraceLinesOf(const std::vector<std::string>& calls) const {
    std::vector<std::string> lines;
    for (const std::string& line : TraceLines()) {
        // A line without a tab gives npos, and substr then takes the whole line as the call.
        const std::string call = line.substr(0, line.find('\t'));
        if (std::find(calls.begin(), calls.end(), call) != calls.end()) lines.push_back(line);
    }
    return lines;
}

std::string TraceLine(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    return line;
}

}  // namespace OrvTest
