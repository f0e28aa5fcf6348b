// A library named like the SDK runtime that lacks its entry point.
extern "C" __attribute__((visibility("default"))) int OrvSdkSomethingElse() { return 0; }
