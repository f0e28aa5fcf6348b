/*
 * Exposes the library's device listing to Python as a module function that returns a list of entry
 * objects with read-only attributes. Each call asks the library again, so a list taken earlier
 * does not follow devices that come and go.
 */
#include "devicelist.h"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include <orvpylonwrapper3x/orvdevicelist.h>

namespace py = pybind11;

namespace OrvPython {

void BindDeviceList(py::module_& module) {
    using Entry = Orvane::DeviceListEntry;
    // The library gives these texts whole, in UTF-8 (pybind11 decodes them so).
    py::class_<Entry>(module, "DeviceEntry", "One attached device, as list_devices() found it.")
        .def_readonly("device_class", &Entry::deviceClass, "\"BaslerGigE\" or \"Basler1394\".")
        .def_readonly("user_defined_name", &Entry::userDefinedName, "The name detect_camera() compares.")
        .def_readonly("model_name", &Entry::modelName, "The device's model name.")
        .def_readonly("serial_number", &Entry::serialNumber,
                      "The device's serial number, as detect_camera_by_serial_number() takes it.")
        .def_readonly("friendly_name", &Entry::friendlyName, "The device's display name.")
        .def_readonly("ip_address", &Entry::ipAddress, "The IPv4 address of a GigE Vision device, else empty.")
        .def_readonly("mac_address", &Entry::macAddress, "The MAC address of a GigE Vision device, else empty.")
        .def("__repr__", [](const Entry& entry) {
            return py::str("DeviceEntry({!r}, {!r}, serial {!r})")
                .format(entry.deviceClass, entry.userDefinedName, entry.serialNumber);
        });
    module.def(
        "list_devices",
        [] {
            std::vector<Entry> devices;
            {
                // The GIL is released for the library call alone, so other Python threads run
                // meanwhile. The block must end before the return: pybind11 turns the vector into
                // a Python list afterwards and needs the GIL for it, which is why the vector is
                // declared outside.
                const py::gil_scoped_release release;
                devices = Orvane::ListDevices();
            }
            return devices;
        },
        "Every attached device in the SDK's order (an empty list when there is none).");
}

}  // namespace OrvPython
