// A test module without a string table of its own that uses the table of the library it
// links, so that the loader finds that library's table when asked for this module's.
extern "C" const char orv_string_table_v1;

__attribute__((visibility("default"))) const void* OrvTestDependencyTable() { return &orv_string_table_v1; }
