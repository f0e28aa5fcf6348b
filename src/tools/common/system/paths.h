// Path and text helpers in the manner of the system's shell path functions, with the folder
// separator of the platform (a backslash on Windows, "/" on Linux, where AddBackslash keeps its name
// and appends "/").
#pragma once

#include <cstddef>
#include <string>

#include "platform/environment.h"

namespace Orvane::Path {

inline constexpr wchar_t kFolderSeparator = static_cast<wchar_t>(Platform::kFolderSeparator);
// The working buffer of the helpers that build a path: 259 characters and the terminator.
inline constexpr std::size_t kMaxPath = 260;
// CompactPath fits its result in 110 characters including the terminator.
inline constexpr std::size_t kCompactPathSize = 110;

// Appends the folder separator unless the path ends with one; an empty path stays empty.
// A result longer than kMaxPath - 1 raises the module exception for a too long file name.
std::wstring AddBackslash(const std::wstring& path);
// The last component; a separator at the very end belongs to it ("a/b/" -> "b/").
std::wstring FindFileName(const std::wstring& path);
// Without the extension of the last component: from its last "." on, unless that "." opens
// the name (".profile" has no extension).
std::wstring RemoveExtension(const std::wstring& path);
std::wstring GetFileBaseName(const std::wstring& path);
// The extension replaced or added; "so" and ".so" give the same result. A result longer than
// kMaxPath - 1 raises like AddBackslash.
std::wstring RenameExtension(const std::wstring& path, const std::wstring& extension);
// At most kCompactPathSize - 1 characters: "..." replaces the middle of the folder part, so
// that the beginning and the file name stay; a file name too long for that is cut with "...".
std::wstring CompactPath(const std::wstring& path);
// Lower case by the C run-time's character classification.
std::wstring MakeLower(const std::wstring& text);

}  // namespace Orvane::Path
