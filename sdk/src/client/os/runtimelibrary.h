// The client's operating-system calls for loading the SDK runtime library, one form per system
// (posix.cpp, win32.cpp).
#pragma once

#include <string>

namespace OrvSdk::Client::Os {

#if defined(_WIN32)
inline constexpr char kPathListSeparator = ';';
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kPathListSeparator = ':';
inline constexpr char kFolderSeparator = '/';
#endif

// PATH as the process has it now (on Windows the process environment, which the wrapper's
// load-time set-up changes and the C run-time's copy does not follow); empty when unset.
std::string SearchPathVariable();
// The folder of the program or library that holds this code; empty when unknown.
std::string OwnModuleFolder();
// A folder that names its place whatever the working folder.
bool IsAbsolute(const std::string& folder);
bool IsFile(const std::string& path);

// The loaded library, or null with the system's text of why in error.
void* OpenLibrary(const std::string& path, std::string& error);
void* FindSymbol(void* library, const char* name);
void CloseLibrary(void* library);

}  // namespace OrvSdk::Client::Os
