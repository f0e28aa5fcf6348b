// Wine is known by the function its ntdll exports beside the system's.
#include "support/wine.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace OrvTest {

bool RunsUnderWine() {
#if defined(_WIN32)
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace OrvTest
