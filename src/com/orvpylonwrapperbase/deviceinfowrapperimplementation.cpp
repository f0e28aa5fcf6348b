// Device information as narrow texts of one byte per UTF-16 code unit: the form callers
// built against the camera's wide texts have always received.
#include "com/orvpylonwrapperbase/deviceinfowrapperimplementation.h"

#include "com/orvpylonwrapperbase/sdkguard.h"
#include "com/orvpylonwrapperbase/sourcefiles.h"

namespace Orvane::Cameras {
namespace {

using Diagnostics::GuardSdkCall;

// Located with the other parameter and result objects.
constexpr const char* kSourceFile = SourceFiles::kPylonWrapperBaseDefinitions;

// The text's zero-terminated UTF-16 form.
std::u16string CodeUnits(const GenICam::gcstring& text) { return text.w_str().c_str(); }

// The low 8 bits of each code unit: ASCII stays, U+00E9 gives 0xE9, U+0160 gives 0x60, a
// character outside the BMP gives the low bytes of its two surrogates.
std::string LowBytes(const std::u16string& units) {
    std::string narrow(units.size(), '\0');
    for (std::size_t index = 0; index < units.size(); ++index) narrow[index] = static_cast<char>(units[index] & 0xFF);
    return narrow;
}

}  // namespace

std::string DeviceInfoWrapperImplementation::GetModelName() {
    return LowBytes(GuardSdkCall(ORV_SITE_IN(kSourceFile, "DeviceInfoWrapperImplementation::GetModelName"),
                                 [this] { return CodeUnits(m_deviceInfo->GetModelName()); }));
}

std::string DeviceInfoWrapperImplementation::GetFriendlyName() {
    return LowBytes(GuardSdkCall(ORV_SITE_IN(kSourceFile, "DeviceInfoWrapperImplementation::GetFriendlyName"),
                                 [this] { return CodeUnits(m_deviceInfo->GetFriendlyName()); }));
}

}  // namespace Orvane::Cameras
