// Exception conversion. The framework, ATL and COM exception types have no counterpart on
// this platform, so their clauses are absent.
#include "tools/common/diagnostics/exceptionconversion.h"

#include <boost/system/system_error.hpp>
#include <new>

#include "tools/common/diagnostics/outofmemory.h"

namespace Orvane::Exception {
namespace {

constexpr int kBoostOutOfMemory = 12;

void DropCopyOf(OutOfMemoryKind kind) {
    const COrvException copy(GetOutOfMemoryException(kind));
    static_cast<void>(copy);
}

// Every clause returns a prvalue, so that no intermediate copy reaches the exception hook.
COrvException ConvertCurrentException(bool& takesLocation) {
    takesLocation = true;
    try {
        throw;
    } catch (const COrvException& exception) {
        takesLocation = false;
        return exception;
    } catch (long code) {
        // An HRESULT thrown as a number; long is wider here than the 32-bit HRESULT.
        takesLocation = false;
        return COrvException(ErrorCode{static_cast<std::int32_t>(code)});
    } catch (const wchar_t* text) {
        return COrvException(std::wstring(text ? text : L""));
    } catch (int stringId) {
        return COrvException(StringId{static_cast<std::uint32_t>(stringId)});
    } catch (const boost::system::system_error& error) {
        return COrvException(error);
    } catch (const std::exception& error) {
        return COrvException(error);
    }
}

}  // namespace

COrvException FromCurrentException(const std::wstring& location) {
    bool takesLocation = false;
    COrvException result = ConvertCurrentException(takesLocation);
    if (takesLocation) result.SetSource(location);
    return result;
}

void ReportCurrentException(const std::wstring& location) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        DropCopyOf(OutOfMemoryKind::BadAlloc);
    } catch (const boost::system::system_error& error) {
        if (error.code().value() == kBoostOutOfMemory)
            DropCopyOf(OutOfMemoryKind::Boost);
        else
            FromCurrentException(location);
    } catch (...) {
        FromCurrentException(location);
    }
}

}  // namespace Orvane::Exception
