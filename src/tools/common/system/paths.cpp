// Path helpers over plain text; no file system access.
#include "tools/common/system/paths.h"

#include <cwctype>

#include "platform/win32errors.h"
#include "tools/common/diagnostics/orvlocation.h"

namespace Orvane::Path {
namespace {

// Takes paths apart and rebuilds them by position in the string. FileNameStart and ExtensionStart
// find the cut points that the public functions use. Functions that lengthen a path pass the
// result through CheckedPath, which raises an exception for one that is too long, whereas
// CompactPath shortens its result for display.
constexpr const wchar_t* kEllipsis = L"...";
constexpr std::size_t kEllipsisLength = 3;

// Paths are built in buffers of kMaxPath characters; a longer result is refused, not cut,
// because a cut path names another file.
std::wstring CheckedPath(std::wstring result, const std::wstring& location, const std::wstring& path) {
    // A result of exactly kMaxPath characters is already refused.
    if (result.size() < kMaxPath) return result;
    COrvException(ErrorCode{static_cast<std::int32_t>(Platform::kErrorFilenameExcedRange)})
        .SetSource(location)
        .SetArguments(path)
        .Throw();
}

std::size_t FileNameStart(const std::wstring& path) {
    std::size_t start = 0;
    // The name starts after the last separator that is followed by another character, so a
    // trailing separator stays part of the name instead of leaving it empty.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (path[i] == kFolderSeparator && path[i + 1] != kFolderSeparator) start = i + 1;
    return start;
}

std::size_t ExtensionStart(const std::wstring& path) {
    const std::size_t nameStart = FileNameStart(path);
    const std::size_t dot = path.find_last_of(L'.');
    // A dot that begins the name is no extension, so ".profile" stays whole; neither is a dot with
    // a separator after it. Returning the full size makes RemoveExtension keep the entire path.
    if (dot == std::wstring::npos || dot <= nameStart || path.find(kFolderSeparator, dot) != std::wstring::npos)
        return path.size();
    return dot;
}

}  // namespace

std::wstring AddBackslash(const std::wstring& path) {
    // An empty path stays empty, since a lone separator would name the root.
    if (path.empty() || path.back() == kFolderSeparator) return path;
    return CheckedPath(path + kFolderSeparator, ORV_LOCATION("Orvane::Path::AddBackslash"), path);
}

std::wstring FindFileName(const std::wstring& path) { return path.substr(FileNameStart(path)); }

std::wstring RemoveExtension(const std::wstring& path) { return path.substr(0, ExtensionStart(path)); }

std::wstring GetFileBaseName(const std::wstring& path) { return FindFileName(RemoveExtension(path)); }

std::wstring RenameExtension(const std::wstring& path, const std::wstring& extension) {
    // "txt" and ".txt" give the same result; an empty extension leaves a final dot, as in "a.".
    const std::wstring dottedExtension = !extension.empty() && extension.front() == L'.' ? extension : L"." + extension;
    return CheckedPath(RemoveExtension(path) + dottedExtension, ORV_LOCATION("Orvane::Path::RenameExtension"), path);
}

std::wstring CompactPath(const std::wstring& path) {
    constexpr std::size_t kMaxLength = kCompactPathSize - 1;
    if (path.size() <= kMaxLength) return path;
    const std::size_t nameStart = FileNameStart(path);
    const std::size_t nameLength = path.size() - nameStart;
    // The file name with the separator before it, behind the ellipsis.
    const std::size_t tailLength = nameStart == 0 ? nameLength : nameLength + 1;
    // The name alone is too long, so the folders are dropped and the beginning of the name is
    // kept, with the ellipsis at the end.
    if (tailLength + kEllipsisLength > kMaxLength)
        return path.substr(nameStart, kMaxLength - kEllipsisLength) + kEllipsis;
    // Fills the result to exactly kMaxLength: a 10-character name with its separator takes 11, the
    // ellipsis 3, and the head gets kMaxLength - 14. The check above keeps this subtraction from
    // going below zero.
    const std::size_t headLength = kMaxLength - kEllipsisLength - tailLength;
    return path.substr(0, headLength) + kEllipsis + path.substr(path.size() - tailLength);
}

std::wstring MakeLower(const std::wstring& text) {
    std::wstring lower = text;
    // Converts one character at a time, so the length stays the same; the mapping follows the C
    // locale's character classification.
    for (wchar_t& character : lower)
        character = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(character)));
    return lower;
}

}  // namespace Orvane::Path
