// libFuzzer harness: the emulated cameras' device description, read from a file by the SDK
// runtime's initialisation, then the devices it describes enumerated, created, opened and
// destroyed. A description the runtime refuses raises the SDK exception; anything else that
// leaves, and every sanitizer report, is a finding.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <GenICam/GenericException.h>

#include "fuzzcheck.h"
#include "runtime/runtime.h"

namespace {

int g_descriptionFile = -1;
std::string g_descriptionPath;

void RemoveDescriptionFile() { ::unlink(g_descriptionPath.c_str()); }

void WriteDescription(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::Check(::ftruncate(g_descriptionFile, 0) == 0, "the description file cannot be emptied");
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = ::pwrite(g_descriptionFile, data + written, size - written, static_cast<off_t>(written));
        OrvFuzz::Check(count > 0, "the description file cannot be written");
        written += static_cast<std::size_t>(count);
    }
}

void UseDevices(OrvSdk::IRuntime& runtime) {
    for (const OrvSdk::DeviceProperties& properties : runtime.EnumerateDevices()) {
        OrvSdk::IDevice* device = runtime.CreateDevice(properties);
        try {
            device->Open();
            device->Close();
        } catch (const GenICam::GenericException&) {
            // a fault the description configures for Open or Close
        }
        runtime.DestroyDevice(device);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Discovery stays off, so no packet leaves; the trace stays off, so nothing is written.
    ::unsetenv("ORV_GIGE_DISCOVERY");
    ::unsetenv("ORV_SDK_TRACE");
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/orv-fuzz-XXXXXX.json";
    g_descriptionFile = ::mkstemps(path.data(), 5);
    OrvFuzz::Check(g_descriptionFile >= 0, "no temporary description file");
    g_descriptionPath = path;
    std::atexit(RemoveDescriptionFile);
    ::setenv("ORV_CAMERA_EMULATION", g_descriptionPath.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteDescription(data, size);
    OrvSdk::IRuntime& runtime = OrvSdk::Runtime::Instance();
    try {
        runtime.Initialize();
    } catch (const GenICam::GenericException&) {
        return 0;  // refused, with the file named in the text
    }
    try {
        UseDevices(runtime);
    } catch (const GenICam::GenericException&) {
        // a fault the description configures for enumeration or creation
    }
    runtime.Terminate();
    return 0;
}
