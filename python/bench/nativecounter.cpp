// The C++ side of the Python grab benchmark: images per second that a C++ image callback
// gets from a camera detected through the public API, in the process that runs the Python
// callback too. The callback touches the last byte of each image, as the Python one does.
#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

namespace py = pybind11;

namespace {

// (images, seconds) of a continuous grab of `seconds`, after a warm-up of `warmup` seconds.
py::tuple CountImages(const std::string& cameraName, double seconds, double warmup) {
    std::atomic<std::uint64_t> images{0};
    std::atomic<std::uint8_t> sink{0};
    std::chrono::duration<double> elapsed{};
    std::uint64_t counted = 0;
    {
        const py::gil_scoped_release release;
        const std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera(cameraName);
        if (!camera) throw std::runtime_error("no camera " + cameraName);
        camera->SetImageGrabbedCallback([&](GrabResultWrapper& image) {
            const auto* bytes = static_cast<const std::uint8_t*>(image.GetBuffer());
            sink.store(bytes[image.GetImageSize() - 1], std::memory_order_relaxed);
            images.fetch_add(1, std::memory_order_relaxed);
        });
        camera->Open();
        camera->StartGrabbing();
        std::this_thread::sleep_for(std::chrono::duration<double>(warmup));
        const std::uint64_t before = images.load();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        counted = images.load() - before;
        elapsed = std::chrono::steady_clock::now() - start;
        camera->StopGrabbing();
        camera->Close();
    }
    return py::make_tuple(counted, elapsed.count());
}

}  // namespace

PYBIND11_MODULE(orvbench_native, module) {
    module.doc() = "The C++ image callback of the Python grab benchmark.";
    module.def("count_images", &CountImages, py::arg("camera_name"), py::arg("seconds"), py::arg("warmup") = 0.2,
               "(images, seconds) that a C++ callback counted during a continuous grab of `seconds`.");
}
