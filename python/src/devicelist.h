// The Python class DeviceEntry and list_devices(): the attached devices as the library lists them.
#pragma once

#include <pybind11/pybind11.h>

namespace OrvPython {

void BindDeviceList(pybind11::module_& module);

}  // namespace OrvPython
