// An owner of a loaded library.
#pragma once

#include <string>

#include "platform/modules.h"

namespace Orvane {

class CLibrary {
public:
    // Loads the library (Orvane::DynamicLibrary::Open); an empty path, which loads nothing,
    // raises the module exception of string id 25000 with the path as argument.
    explicit CLibrary(const std::wstring& path);
    // Frees the library; every instance owns what it loaded.
    ~CLibrary();
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;

    const std::wstring& GetPath() const noexcept { return m_path; }
    Platform::ModuleHandle GetHandle() const noexcept { return m_module; }

private:
    std::wstring m_path;
    Platform::ModuleHandle m_module = Platform::kNoModule;
};

}  // namespace Orvane
