// The Python module orvpylonwrapper3x._native over the library's public API.
#include <pybind11/pybind11.h>

#include "camerabinding.h"
#include "cameraobject.h"
#include "devicelist.h"
#include "errors.h"
#include "parameters.h"

namespace py = pybind11;

PYBIND11_MODULE(_native, module) {
    module.doc() = "The camera library's classes and functions (import them from orvpylonwrapper3x).";
    OrvPython::BindErrors(module);
    OrvPython::BindParameters(module);
    OrvPython::BindCamera(module);
    OrvPython::BindDeviceList(module);
    // Before the interpreter goes: no SDK thread may wait for it afterwards.
    py::module_::import("atexit").attr("register")(py::cpp_function([] { OrvPython::CameraObject::ReleaseAll(); }));
}
