// The library's load-time work, in one ordered initialiser so that the order is ours and not
// the linker's: prepared out-of-memory exceptions and the reserve, the string cache, the list
// of loaded modules, then the configured user-interface language. The exception hook is a
// constant and is in place before all of them. Nothing here may fail the load.
#include "tools/common/diagnostics/outofmemory.h"
#include "tools/common/system/language.h"
#include "tools/common/system/module.h"
#include "tools/common/text/stringresourcesearch.h"

namespace Orvane {
namespace {

class LibraryLoad {
public:
    LibraryLoad() {
        try {
            Exception::PrepareOutOfMemoryProvisions();
            Text::PrepareStringResources();
            Module::GetLoadedModules(false);
            Text::ActivateConfiguredLanguage();
        } catch (...) {
            // A failure here has no one to report to; the services retry on first use.
        }
    }
};

const LibraryLoad g_libraryLoad;

}  // namespace
}  // namespace Orvane
