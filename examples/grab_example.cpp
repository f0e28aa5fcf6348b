// A minimal application: detect a camera by name, open it, grab a few images through the
// callback and print what arrived. Run with ORV_CAMERA_EMULATION=default for the built-in
// emulated cameras.
//
//   grab_example [camera-name-prefix] [image-count]
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

// Counts images on the SDK's threads while the main thread waits for the requested number, then
// stops the camera and prints the rates. Exit code 0 means that all images arrived, 1 a timeout or
// a library exception, 2 a bad count (text that is no number reads as 0), 3 no camera.
int main(int argc, char** argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 10;
    if (count <= 0) {
        std::cerr << "usage: grab_example [camera-name-prefix] [image-count > 0]\n";
        return 2;
    }
    try {
        std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera(name);
        if (!camera) {
            std::cerr << "No camera found.\n";
            return 3;
        }
        camera->Open();
        std::cout << "Camera: " << camera->GetDeviceInfo().GetFriendlyName() << " ("
                  << camera->GetDeviceInfo().GetModelName() << "), " << camera->GetWidth().GetValue() << "x"
                  << camera->GetHeight().GetValue() << "\n";

        std::mutex mutex;
        std::condition_variable done;
        int images = 0;
        int failed = 0;
        std::uint64_t bytes = 0;
        // Set before grabbing starts, because it runs on SDK threads; the mutex guards the
        // counters it captures by reference.
        camera->SetImageGrabbedCallback([&](GrabResultWrapper& image) {
            const std::lock_guard<std::mutex> lock(mutex);
            ++images;
            if (image.GrabSucceeded())
                bytes += image.GetImageSize();
            else
                ++failed;
            done.notify_all();
        });
        const auto start = std::chrono::steady_clock::now();
        camera->StartGrabbing(static_cast<std::uint64_t>(count));
        {
            // The lock ends with this block, so a callback waiting for the mutex can finish while
            // StopGrabbing runs.
            std::unique_lock<std::mutex> lock(mutex);
            // Failed images count too: 8 good and 2 failed satisfy a count of 10. The predicate
            // also catches images that arrived before the wait.
            done.wait_for(lock, std::chrono::seconds(60), [&] { return images == count; });
        }
        // Taken before StopGrabbing and Close, so their time does not lower the rates.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        camera->StopGrabbing();
        camera->Close();
        std::printf("Grabbed %d images (%d failed), %.1f frames/s, %.1f MB/s\n", images, failed, images / seconds,
                    static_cast<double>(bytes) / seconds / 1e6);
        return images == count ? 0 : 1;
    } catch (const Orvane::COrvException& error) {
        // The cast shows the negative code as its bit pattern, such as 0x80430000.
        std::wcerr << L"Error 0x" << std::hex << static_cast<std::uint32_t>(error.GetCode()) << L": "
                   << (error.GetMessage().empty() ? error.GetDescription() : error.GetMessage()) << L"\n";
        return 1;
    }
}
