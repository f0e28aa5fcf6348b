// Helpers of the camera object tests: the SDK runtime on an emulation description with a trace
// of the test's own, camera objects built as the detectors build them, and waiting for what
// the SDK's threads do, with a generous timeout.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <pylon/PylonIncludes.h>

#include "com/orvpylonwrapperbase/instantcamera1394.h"
#include "com/orvpylonwrapperbase/instantcameragige.h"
#include "com/orvpylonwrapperbase/pylonlib.h"
#include "orvpylonwrapper3x/orvexception.h"

namespace CameraTesting {

constexpr std::chrono::seconds kTimeout{60};

// The runtime reference that a detection call holds, on a fixture of tests/fixtures/wrapper.
class EmulatedCameras {
public:
    explicit EmulatedCameras(const std::string& fixture) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_tracePath = ::testing::TempDir() + test->test_suite_name() + "." + test->name() + ".trace";
        std::replace(m_tracePath.begin() + static_cast<std::ptrdiff_t>(::testing::TempDir().size()), m_tracePath.end(),
                     '/', '_');
        std::remove(m_tracePath.c_str());
        const std::string description = std::string(ORV_WRAPPER_FIXTURES) + "/" + fixture;
        setenv("ORV_CAMERA_EMULATION", description.c_str(), 1);
        setenv("ORV_SDK_TRACE", m_tracePath.c_str(), 1);
        m_runtime = PylonLib::Acquire();
    }
    ~EmulatedCameras() {
        m_runtime.reset();
        unsetenv("ORV_CAMERA_EMULATION");
        unsetenv("ORV_SDK_TRACE");
    }
    EmulatedCameras(const EmulatedCameras&) = delete;
    EmulatedCameras& operator=(const EmulatedCameras&) = delete;

    // The device of that serial number, an SDK camera on it and the camera object owning
    // that; sdkCamera, if given, receives the SDK camera (still owned by the camera object).
    template <typename CameraObject>
    std::unique_ptr<CameraObject> Make(const std::string& serial,
                                       typename CameraObject::SdkCamera** sdkCamera = nullptr) const {
        Pylon::CDeviceInfo info;
        info.SetSerialNumber(serial.c_str());
        Pylon::IPylonDevice* device = Pylon::CTlFactory::GetInstance().CreateFirstDevice(info);
        auto* camera = new typename CameraObject::SdkCamera(device);
        if (sdkCamera != nullptr) *sdkCamera = camera;
        return std::make_unique<CameraObject>(camera);
    }

    // Lets the camera objects hold the last references.
    void ReleaseRuntime() { m_runtime.reset(); }

    std::vector<std::string> TraceLines() const {
        std::vector<std::string> lines;
        std::ifstream file(m_tracePath);
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    // The trace lines of these calls, in their order.
    std::vector<std::string> TraceLinesOf(const std::vector<std::string>& calls) const {
        std::vector<std::string> lines;
        for (const std::string& line : TraceLines()) {
            const std::string call = line.substr(0, line.find('\t'));
            if (std::find(calls.begin(), calls.end(), call) != calls.end()) lines.push_back(line);
        }
        return lines;
    }

private:
    std::string m_tracePath;
    std::shared_ptr<PylonLib> m_runtime;
};

// Values that the SDK's threads record and the test waits for.
template <typename Value>
class Recorder {
public:
    void Add(Value value) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_values.push_back(std::move(value));
        }
        m_changed.notify_all();
    }
    // True once there are that many.
    bool WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kTimeout, [&] { return m_values.size() >= count; });
    }
    std::vector<Value> Values() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Value> m_values;
};

// An SDK handler of the test's own, registered after the camera object's bridge: the SDK
// calls the handlers of one notification in their order, so once this one has seen a
// notification, the bridge is done with it. Must outlive the SDK camera.
class SdkNotices : public Pylon::CImageEventHandler, public Pylon::CConfigurationEventHandler {
public:
    void RegisterWith(Pylon::CInstantCamera& camera) {
        camera.RegisterImageEventHandler(this, Pylon::RegistrationMode_Append, Pylon::Cleanup_None);
        camera.RegisterConfiguration(this, Pylon::RegistrationMode_Append, Pylon::Cleanup_None);
    }
    void OnImageGrabbed(Pylon::CInstantCamera& /*camera*/, const Pylon::CGrabResultPtr& /*grabResult*/) override {
        images.Add(0);
    }
    void OnCameraDeviceRemoved(Pylon::CInstantCamera& /*camera*/) override { removals.Add(0); }

    Recorder<int> images;
    Recorder<int> removals;
};

// For states that no callback announces (a counted grab that ends by itself).
inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

template <typename Call>
std::optional<Orvane::COrvException> Caught(Call&& call) {
    try {
        call();
    } catch (const Orvane::COrvException& error) {
        return error;
    }
    return std::nullopt;
}

// The start of a location as the module exception carries it.
inline std::wstring LocationOf(const std::wstring& function, const std::wstring& file) {
    return L"Function: '" + function + L"()'   \nFile: 'com\\orvpylonwrapperbase\\" + file + L"'   \nLine: ";
}

inline std::string Line(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    return line;
}

}  // namespace CameraTesting
