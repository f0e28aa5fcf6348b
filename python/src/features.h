// Camera.features: every feature of the camera by name (Orvane::Features), a read-only mapping
// of names to Feature objects whose value reads and writes the camera.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

namespace OrvPython {

class CameraObject;

// The classes Feature and Features; before the camera's.
void BindFeatures(pybind11::module_& module);
// The camera's Features mapping, which keeps the camera alive.
pybind11::object FeaturesOf(const std::shared_ptr<CameraObject>& camera);

}  // namespace OrvPython
