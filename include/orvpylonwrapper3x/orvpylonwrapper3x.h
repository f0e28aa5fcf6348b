// The library's entry points: detect a camera by its user-defined name and get the camera
// object that drives it. Include this one header and link OrvPylonWrapper3x.
//
//   auto camera = DetectCamera("Line");
//   if (!camera) return;                      // no camera attached
//   camera->Open();
//   camera->GetExposureTimeAbs().PutValue(2000.0);
//   camera->SetImageGrabbedCallback([](GrabResultWrapper& image) { /* image.GetBuffer() */ });
//   camera->StartGrabbing(10);
//
// Every failure is an Orvane::COrvException.
#pragma once

#include <memory>
#include <string>

#include "enumwrappers.h"
#include "instantcamerawrapperbase.h"
#include "orvexception.h"
#include "orvexport.h"
#include "valuewrappers.h"

// Exported under their plain names. Call them from one thread at a time. C linkage is for
// the names only: they are C++ functions with C++ results, which clang would warn about.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" {

// A GigE camera whose user-defined name begins with cameraName, else the first GigE camera,
// else the first IEEE 1394 camera; empty when there is none.
ORV_API std::unique_ptr<InstantCameraWrapperBase> DetectCamera(const std::string& cameraName);

// The main and auxiliary camera rules: a request is a main request when cameraName equals
// mainCameraName; names are compared without regard to case. Empty when there is no suitable
// camera; 0x80436008 or 0x80436009 for the two configuration errors.
ORV_API std::unique_ptr<InstantCameraWrapperBase> DetectCameraEx(const std::string& cameraName,
                                                                 const std::string& mainCameraName,
                                                                 const std::string& auxiliaryCameraName);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
