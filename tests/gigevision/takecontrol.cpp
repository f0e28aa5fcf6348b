// Another application that wants a GigE Vision camera: it tries to take control of the camera
// at the given address (from 127.0.0.1) and gives it back as it ends.
// Exit status: 0 control taken, 2 refused (another controller holds it), 1 camera not reached.
#include <arv.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <camera address>\n", argv[0]);
        return 1;
    }
    GInetAddress* interfaceAddress = g_inet_address_new_from_string("127.0.0.1");
    GInetAddress* deviceAddress = g_inet_address_new_from_string(argv[1]);
    GError* error = nullptr;
    // Aravis takes control as it connects, where the camera lets it.
    ArvDevice* device = deviceAddress != nullptr ? arv_gv_device_new(interfaceAddress, deviceAddress, &error) : nullptr;
    g_object_unref(interfaceAddress);
    if (deviceAddress != nullptr) g_object_unref(deviceAddress);
    if (device == nullptr) {
        std::fprintf(stderr, "the camera at %s is not reached: %s\n", argv[1], error != nullptr ? error->message : "");
        if (error != nullptr) g_error_free(error);
        return 1;
    }
    const bool taken = arv_gv_device_is_controller(ARV_GV_DEVICE(device)) != 0;
    g_object_unref(device);
    return taken ? 0 : 2;
}
