// The steps behind LoadStringResource: the per-language cache, the search of the loaded
// modules and the MFC language satellites. For the load-time initialiser and the tests; the
// library's code calls LoadStringResource.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/modules.h"
#include "tools/common/text/stringresource.h"

namespace Orvane::Text {

// Creates the string cache (a lookup of id 0, which returns at once). The library calls it
// once while it is loaded, before the module list is filled and the language activated.
void PrepareStringResources();

// Ids outside 1 to 0xFFFF give the default text without a search. A found text is kept per
// language and id; an empty result is kept too and searched again at the next request.
std::wstring GetCachedStringResource(std::uint32_t id, const std::wstring& defaultText, std::uint16_t language,
                                     LoadStringMode mode);

// The search itself: the own module in the language, then its neutral lookup; with the modes
// that allow it, the cached module list and then the list enumerated anew. The default text
// when nothing has the id.
std::wstring LoadStringFromLoadedModules(std::uint32_t id, const std::wstring& defaultText, std::uint16_t language,
                                         LoadStringMode mode);

// The first of the modules (with MfcModules only the MFC modules) whose table has the id in
// exactly that language; empty if none has.
std::wstring FindStringInModules(const std::vector<Platform::ModuleHandle>& modules, std::uint32_t id,
                                 std::uint16_t language, LoadStringMode mode);

// The module's file name without folder and extension, lower-cased, begins with "mfc".
bool IsMfcModule(Platform::ModuleHandle module);

// Loads the language satellite of the first MFC module with a string table ("mfc140u.so" in
// German gives "mfc140deu.so", in any other language "mfc140enu.so") by name with the
// system's search order. A failure is ignored; a loaded satellite stays for the process.
void LoadMfcLanguageModule(std::uint16_t language);

// The module that holds the string-resource code, searched first.
Platform::ModuleHandle GetOwnModule();

}  // namespace Orvane::Text
