// The Python classes Camera, DeviceInfo and Image and the detection functions.
#pragma once

#include <pybind11/pybind11.h>

namespace OrvPython {

void BindCamera(pybind11::module_& module);

}  // namespace OrvPython
