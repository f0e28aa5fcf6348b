// The parameter objects as Python sees them: each holds its camera (so it never outlives it)
// and the getter it stands for, and runs every operation through the camera's feature lock
// with the GIL released.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <utility>

#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include "cameraobject.h"

namespace OrvPython {

template <typename Wrapper>
class Parameter {
public:
    using Getter = Wrapper& (InstantCameraWrapperBase::*)();

    Parameter(std::shared_ptr<CameraObject> camera, Getter cameraGetter, const char* feature)
        : m_camera(std::move(camera)), m_getter(cameraGetter), m_feature(feature) {}

    template <typename Call>
    auto Run(Call&& call) const {
        return m_camera->RunFeature([&](InstantCameraWrapperBase& camera) { return call((camera.*m_getter)()); });
    }
    const char* Feature() const { return m_feature; }

private:
    std::shared_ptr<CameraObject> m_camera;
    Getter m_getter;
    const char* m_feature;
};

// The Python enumeration classes (enum.IntEnum) of the vocabularies and the parameter
// classes of every kind.
void BindParameters(pybind11::module_& module);

}  // namespace OrvPython
