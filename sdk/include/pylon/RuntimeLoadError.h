// The failures of loading the SDK runtime library at the first SDK call. They are not SDK
// exceptions: callers tell "runtime missing" apart from every failure of an SDK call.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace Pylon {

class RuntimeLoadError : public std::exception {
public:
    RuntimeLoadError(std::uint32_t code, std::string text) : m_code(code), m_text(std::move(text)) {}
    const char* what() const noexcept override { return m_text.c_str(); }
    std::uint32_t GetCode() const noexcept { return m_code; }

private:
    std::uint32_t m_code;
    std::string m_text;
};

// The runtime library was found in none of the searched folders (or none of the files
// found could be loaded).
class RuntimeLibraryNotFound : public RuntimeLoadError {
public:
    static constexpr std::uint32_t kCode = 0xC06D007E;
    explicit RuntimeLibraryNotFound(std::string text) : RuntimeLoadError(kCode, std::move(text)) {}
};

// The runtime library was loaded but lacks its entry point or refuses this client's
// interface version.
class RuntimeEntryPointNotFound : public RuntimeLoadError {
public:
    static constexpr std::uint32_t kCode = 0xC06D007F;
    explicit RuntimeEntryPointNotFound(std::string text) : RuntimeLoadError(kCode, std::move(text)) {}
};

}  // namespace Pylon
