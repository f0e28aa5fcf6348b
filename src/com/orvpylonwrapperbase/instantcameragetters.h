// How the camera template (instantcamera.h) binds the parameter getters of the public list
// ORV_PARAMETER_LIST (orvpylonwrapper3x/parameterlist.h): each row's kind gives
//   ORV_CAMERA_BINDING_<kind>                  Bound (to a feature member of the SDK camera)
//                                              or Constant (to nothing);
//   ORV_CAMERA_MEMBER_<kind>(name)             that feature member;
//   ORV_CAMERA_CLASS_<kind>(interface, name)   the object class: the value class of the
//                                              interface, or the family's class of the row's
//                                              name (Family::Classes, see below).
// The template builds the getter, its lazily created object and its error location from them.
#pragma once

#include "orvpylonwrapper3x/parameterlist.h"

#define ORV_CAMERA_BINDING_Integer Bound
#define ORV_CAMERA_BINDING_Float Bound
#define ORV_CAMERA_BINDING_Boolean Bound
#define ORV_CAMERA_BINDING_Enumeration Bound
#define ORV_CAMERA_BINDING_TestImage Bound
#define ORV_CAMERA_BINDING_MaxTestImage Constant

#define ORV_CAMERA_MEMBER_Integer(Name) Name
#define ORV_CAMERA_MEMBER_Float(Name) Name
#define ORV_CAMERA_MEMBER_Boolean(Name) Name
#define ORV_CAMERA_MEMBER_Enumeration(Name) Name
#define ORV_CAMERA_MEMBER_TestImage(Name) TestImageSelector
#define ORV_CAMERA_MEMBER_MaxTestImage(Name)

#define ORV_CAMERA_CLASS_Integer(Interface, Name) ::Orvane::Parameters::Interface##Implementation
#define ORV_CAMERA_CLASS_Float(Interface, Name) ::Orvane::Parameters::Interface##Implementation
#define ORV_CAMERA_CLASS_Boolean(Interface, Name) ::Orvane::Parameters::Interface##Implementation
#define ORV_CAMERA_CLASS_Enumeration(Interface, Name) typename Family::Classes::Name
#define ORV_CAMERA_CLASS_TestImage(Interface, Name) typename Family::Classes::Name
#define ORV_CAMERA_CLASS_MaxTestImage(Interface, Name) typename Family::Classes::Name

// A family's Classes (instantcameragige.h, instantcamera1394.h) name its class of every
// Enumeration, TestImage and MaxTestImage row by the row's name: the enumeration classes of
// enumwrapperclasses.h by their first column, the test-image classes of testimagewrappers.h.
