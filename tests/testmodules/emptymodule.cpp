// A test module that carries nothing but the string table its build step adds (on Windows also
// a function, so that a module linking it imports from it).
#if defined(_WIN32)
extern "C" __declspec(dllexport) int OrvTestModuleFunction() { return 0; }
#endif
