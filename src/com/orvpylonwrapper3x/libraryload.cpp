// The library's load-time work, in one ordered initialiser so that the order is ours and not
// the linker's: the GenICam and then the pylon environment step, the prepared out-of-memory
// exceptions and the reserve, the string cache, the list of loaded modules, then the
// configured user-interface language. The exception hook is a constant and is in place
// before all of them. Every other static of the library is built on first use, so this
// initialiser runs first (init_priority) without finding anything unbuilt. Nothing here may
// fail the load.
#include "com/orvpylonwrapper3x/bootstrap.h"
#include "tools/common/diagnostics/outofmemory.h"
#include "tools/common/system/language.h"
#include "tools/common/system/module.h"
#include "tools/common/text/stringresourcesearch.h"

namespace Orvane {
namespace {

class LibraryLoad {
public:
    LibraryLoad() {
        const Bootstrap::GenICamBootstrap genicam;
        const Bootstrap::PylonBootstrap pylon;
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

__attribute__((init_priority(101))) const LibraryLoad g_libraryLoad;

}  // namespace
}  // namespace Orvane
