// The library loader that raises the module exception.
#include "tools/common/system/dynamiclibrary.h"

#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::DynamicLibrary {

// Passes the path as UTF-8 to the platform loader and turns a kNoModule result into a thrown
// module exception.
Platform::ModuleHandle Open(const std::wstring& path, std::uint32_t loadFlags) {
    const Platform::ModuleHandle module = Platform::LoadModule(Text::NarrowUtf8(path), loadFlags);
    if (module == Platform::kNoModule) {
        COrvException error(StringId{kLoadFailedStringId});
        error.SetSource(ORV_LOCATION("Orvane::DynamicLibrary::Open"));
        // Must follow construction, because the message is formatted from the description loaded
        // for the string id.
        error.SetArguments(path);
        error.Throw();
    }
    return module;
}

}  // namespace Orvane::DynamicLibrary
