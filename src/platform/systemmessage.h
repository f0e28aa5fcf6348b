// Platform layer: the system's message text of an error code, in the user's default language.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Platform {

// The UTF-8 text of a Win32 error number or of an HRESULT of the Win32 facility
// (0x8007xxxx); empty for codes the system has no text for.
std::string SystemMessageText(std::uint32_t code);

}  // namespace Orvane::Platform
