// A test module without a string table of its own that uses the library it links (which has
// one), so that the loader finds that library's table when asked for this module's: on Linux
// through the symbol of the table itself, on Windows, where a table is a resource of its module,
// through an imported function.
#if defined(_WIN32)
extern "C" __declspec(dllimport) int OrvTestModuleFunction();

extern "C" __declspec(dllexport) int OrvTestDependency() { return OrvTestModuleFunction(); }
#else
extern "C" const char orv_string_table_v1;

__attribute__((visibility("default"))) const void* OrvTestDependencyTable() { return &orv_string_table_v1; }
#endif
