// The module exception: construction, completion, the throw path and the exception hook.
#include "orvpylonwrapper3x/orvexception.h"

#include <atomic>
#include <boost/system/system_error.hpp>

#include "platform/lasterror.h"
#include "platform/win32errors.h"
#include "tools/common/diagnostics/errordescription.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/text/orvtext.h"
#include "tools/common/text/stringresource.h"
#include "tools/common/text/textconversion.h"

namespace Orvane {
namespace {

void DoNothing(const COrvException& /*exception*/) noexcept {}

// Constant-initialised, so it is in place before any exception of load-time work exists and
// stays valid until the last one is destroyed.
std::atomic<ExceptionHookAction> g_exceptionHookAction{&DoNothing};

constexpr std::uint32_t kFirstOwnStringCode = 0x0200;

std::int32_t StringIdCode(StringId id) {
    const std::uint32_t low = id.value & 0xFFFFU;
    return static_cast<std::int32_t>(0x80430000U | (low < kFirstOwnStringCode ? kFirstOwnStringCode : low));
}

// Generic-category values are errno values, and so are system-category ones here; both are
// reported as the platform reports them, so that code and text match its own failures.
std::int32_t PlatformCodeOf(const boost::system::error_code& code) {
    if (code.category() == boost::system::generic_category())
        return static_cast<std::int32_t>(Platform::Win32ErrorFromErrno(code.value()));
    if (code.category() == boost::system::system_category())
        return static_cast<std::int32_t>(Platform::Win32ErrorFromSystemError(code.value()));
    return code.value();
}

}  // namespace

ExceptionHookAction SetExceptionHookAction(ExceptionHookAction action) noexcept {
    return g_exceptionHookAction.exchange(action ? action : &DoNothing);
}

// No constructor delegates: when one raises (the string-id one raises the not-found exception
// instead), the object was never complete, so its destructor does not run and the hook sees
// only the exception that propagates.
// Emitted here, in the library that exports the class: a Windows application that takes their
// address imports them from the DLL.
constexpr std::int32_t COrvException::kGeneralError;
constexpr std::int32_t COrvException::kAssertionError;

COrvException::COrvException() = default;

COrvException::COrvException(StringId id)
    : m_code(StringIdCode(id)), m_description(Text::LoadStringResource(id.value, Text::LoadStringMode::AllModules)) {}

COrvException::COrvException(ErrorCode code) { SetFromErrorCode(code.value); }

COrvException::COrvException(const boost::system::system_error& error) {
    SetFromErrorCode(PlatformCodeOf(error.code()));
    m_description = Text::Widen(error.what());
}

COrvException::COrvException(const std::exception& error)
    : m_code(kGeneralError), m_description(Text::Widen(error.what())) {}

COrvException::COrvException(const std::wstring& description) : m_code(kGeneralError), m_description(description) {}

COrvException COrvException::MakeAssertion(const std::wstring& descriptionTemplate) {
    COrvException exception;
    exception.m_code = kAssertionError;
    exception.m_description = descriptionTemplate;
    return exception;
}

COrvException::COrvException(const COrvException& other) = default;
COrvException& COrvException::operator=(const COrvException& other) = default;

COrvException::~COrvException() { g_exceptionHookAction.load(std::memory_order_acquire)(*this); }

void COrvException::SetFromErrorCode(std::int32_t code) {
    const auto unsignedCode = static_cast<std::uint32_t>(code);
    if (unsignedCode == 0 || unsignedCode == 1) return;
    m_code = code <= 0 ? code : static_cast<std::int32_t>(0x80070000U | (unsignedCode & 0xFFFFU));
    // No COM error objects on this platform: the description always comes from the tables.
    if (m_description.empty()) m_description = Exception::DescribeErrorCode(m_code);
    m_hasSource = !m_source.empty();
}

COrvException& COrvException::SetSource(const std::wstring& source) {
    if (m_source.empty()) {
        m_source = source;
        m_hasSource = true;
    }
    return *this;
}

COrvException& COrvException::SetArguments(const std::wstring& a1) {
    m_message = Text::FormatMessageString(m_description, a1);
    m_arguments = Text::FormatString(L"\nArg1: '%s'", a1);
    return *this;
}

COrvException& COrvException::SetArguments(const std::wstring& a1, const std::wstring& a2, const std::wstring& a3,
                                           const std::wstring& a4, const std::wstring& a5, const std::wstring& a6,
                                           const std::wstring& a7, const std::wstring& a8, const std::wstring& a9) {
    m_message = Text::FormatMessageString(m_description, a1, a2, a3, a4, a5, a6, a7, a8, a9);
    m_arguments.clear();
    const std::wstring* const arguments[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9};
    int position = 1;
    for (const std::wstring* argument : arguments) {
        if (*argument != Text::FormatString(L"%%%d", position))
            m_arguments += Text::FormatString(L"\nArg%d: '%s'", position, *argument);
        ++position;
    }
    return *this;
}

COrvException& COrvException::SetArguments(const wchar_t* a1, const wchar_t* a2, const wchar_t* a3, const wchar_t* a4,
                                           const wchar_t* a5) {
    auto text = [](const wchar_t* argument) { return argument ? std::wstring(argument) : std::wstring(); };
    return SetArguments(text(a1), text(a2), text(a3), text(a4), text(a5), L"%6", L"%7", L"%8", L"%9");
}

std::wstring COrvException::FormatLocation(const char* function, const char* file, int line) {
    const Platform::LastErrorPreserver preserveLastError;
    return Text::FormatString(L"Function: '%s()'   \nFile: '%s'   \nLine: %d", Text::Widen(function), Text::Widen(file),
                              line);
}

void COrvException::Throw() const {
    if (m_code < 0) throw COrvException(*this);
    COrvException replacement(
        std::wstring(L"An API call failed but returned success (S_OK, S_FALSE, ERROR_SUCCESS) or did not call "
                     L"SetLastError or SetErrorInfo to clarify the problem cause."));
    replacement.SetSource(ORV_LOCATION("Orvane::COrvException::Throw"));
    replacement.Throw();
}

}  // namespace Orvane
