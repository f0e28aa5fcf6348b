// CLibrary: holds a loaded library from construction to destruction.
#include "tools/common/system/library.h"

#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/system/dynamiclibrary.h"

namespace Orvane {

CLibrary::CLibrary(const std::wstring& path) : m_path(path) {
    if (!m_path.empty()) m_module = DynamicLibrary::Open(m_path, Platform::kLoadDefault);
    if (m_module == Platform::kNoModule) {
        COrvException error(StringId{DynamicLibrary::kLoadFailedStringId});
        error.SetSource(ORV_LOCATION("CLibrary::CLibrary"));
        error.SetArguments(m_path);
        error.Throw();
    }
}

CLibrary::~CLibrary() {
    // A failure to free cannot be reported from a destructor; the module just stays loaded.
    if (m_module != Platform::kNoModule) static_cast<void>(Platform::UnloadModule(m_module));
}

}  // namespace Orvane
