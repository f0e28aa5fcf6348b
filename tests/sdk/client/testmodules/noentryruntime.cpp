// A library named like the SDK runtime that lacks its entry point.
#include "testexport.h"

extern "C" ORV_TEST_EXPORT int OrvSdkSomethingElse() { return 0; }
