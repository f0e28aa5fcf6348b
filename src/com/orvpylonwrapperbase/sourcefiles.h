// The source files that error locations name for the camera, parameter and result objects,
// as paths below the source root (orvlocation.h). Applications' logs and support staff know
// each class by its file, so the name stays with the class, whichever of our files holds
// the template that raises for it.
#pragma once

namespace Orvane::SourceFiles {

inline constexpr char kInstantCameraGigE[] = "com/orvpylonwrapperbase/instantcameragige";
inline constexpr char kInstantCamera1394[] = "com/orvpylonwrapperbase/instantcamera1394";
// The integer, float and boolean objects, the device information and the grab result.
inline constexpr char kPylonWrapperBaseDefinitions[] = "com/orvpylonwrapperbase/pylonwrapperbasedefinitions";
// The enumeration and test-image objects of each family.
inline constexpr char kEnumWrappersGigE[] = "com/orvpylonwrapperbase/enumwrappersgige";
inline constexpr char kEnumWrappers1394[] = "com/orvpylonwrapperbase/enumwrappers1394";

}  // namespace Orvane::SourceFiles
