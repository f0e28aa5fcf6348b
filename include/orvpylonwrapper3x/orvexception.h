// The one exception type that leaves the library.
//
// Every failure reaches the application as an Orvane::COrvException caught by reference:
// an HRESULT-form code (always negative when thrown), a description (a message template or
// a plain text), the description with its arguments filled in, the source location that
// raised it and the list of its arguments.
#pragma once

#include <cstdint>
#include <string>

#include "orvexport.h"

namespace boost {
namespace system {
class system_error;
}
}  // namespace boost

namespace Orvane {

// Strong types for the two integer constructors, which would otherwise be ambiguous.
struct StringId {
    std::uint32_t value;
};
struct ErrorCode {
    std::int32_t value;
};

class ORV_API COrvException {
public:
    static constexpr std::int32_t kGeneralError = static_cast<std::int32_t>(0x80430000U);
    static constexpr std::int32_t kAssertionError = static_cast<std::int32_t>(0x80434343U);

    // From a string-table entry: code 0x8043 followed by the id (at least 0x0200), description
    // the entry's text in the configured language, searched in all loaded modules.
    explicit COrvException(StringId id);
    // From a system error code: negative codes stay, a Win32 error number n becomes
    // 0x8007 followed by its low 16 bits, 0 and 1 leave the code 0 (never thrown: see Throw).
    explicit COrvException(ErrorCode code);
    // From the error's value as the Win32 number the platform reports for it (errno values of
    // the generic and system categories are mapped; other categories keep their value); the
    // description is the error's what() text.
    explicit COrvException(const boost::system::system_error& error);
    explicit COrvException(const std::exception& error);
    explicit COrvException(const std::wstring& description);
    // Code 0x80434343 with the given template ("This condition is false:\n\n   '%1'").
    static COrvException MakeAssertion(const std::wstring& descriptionTemplate);

    COrvException(const COrvException& other);
    COrvException& operator=(const COrvException& other);
    // Passes the exception to the exception hook (see SetExceptionHookAction).
    ~COrvException();

    // Sets the source once; later calls leave it unchanged.
    COrvException& SetSource(const std::wstring& source);
    COrvException& SetArguments(const std::wstring& a1);
    // Arguments equal to the placeholder of their own position ("%3" as a3) are not listed.
    COrvException& SetArguments(const std::wstring& a1, const std::wstring& a2, const std::wstring& a3,
                                const std::wstring& a4, const std::wstring& a5, const std::wstring& a6,
                                const std::wstring& a7, const std::wstring& a8, const std::wstring& a9);
    // Null pointers count as empty texts; arguments 6 to 9 stay unlisted.
    COrvException& SetArguments(const wchar_t* a1, const wchar_t* a2, const wchar_t* a3, const wchar_t* a4,
                                const wchar_t* a5);

    // "Function: '<function>()'   \nFile: '<file>'   \nLine: <line>"; leaves the thread's
    // last-error value as it found it.
    static std::wstring FormatLocation(const char* function, const char* file, int line);

    // Throws a copy; a success code is replaced by the "returned success" exception first.
    [[noreturn]] void Throw() const;

    std::int32_t GetCode() const noexcept { return m_code; }
    bool HasSource() const noexcept { return m_hasSource; }
    const std::wstring& GetDescription() const noexcept { return m_description; }
    const std::wstring& GetMessage() const noexcept { return m_message; }
    const std::wstring& GetSource() const noexcept { return m_source; }
    const std::wstring& GetArguments() const noexcept { return m_arguments; }

private:
    COrvException();
    void SetFromErrorCode(std::int32_t code);

    // Initialised here, so that no constructor needs to delegate: an object whose constructor
    // raises is never complete and never reaches the exception hook.
    std::int32_t m_code = 0;
    bool m_hasSource = false;
    [[maybe_unused]] bool m_secondFlag = false;  // kept and copied for binary compatibility; never read
    std::wstring m_description;
    std::wstring m_message;
    std::wstring m_source;
    std::wstring m_arguments;
};

// The action that the exception hook runs for every COrvException being destroyed, thrown
// copies and local objects alike. The library installs a do-nothing action at load; an
// application may install its own (for example a trace of every exception) and gets the
// previous one back, so it can chain or restore it. The action runs on the destroying thread,
// inside a destructor: it must not throw. Passing nullptr restores the do-nothing action.
using ExceptionHookAction = void (*)(const COrvException& exception) noexcept;
ORV_API ExceptionHookAction SetExceptionHookAction(ExceptionHookAction action) noexcept;

}  // namespace Orvane
