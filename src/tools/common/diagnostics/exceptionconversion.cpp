// Exception conversion. The framework, ATL and COM exception types have no counterpart on
// this platform, so their clauses are absent.
#include "tools/common/diagnostics/exceptionconversion.h"

#include <boost/system/system_error.hpp>
#include <new>

#include "tools/common/diagnostics/outofmemory.h"

namespace Orvane::Exception {
namespace {

constexpr int kBoostOutOfMemory = 12;

COrvException WithLocation(COrvException result, const std::wstring& location) {
    result.SetSource(location);
    return result;
}

void DropCopyOf(OutOfMemoryKind kind) {
    const COrvException copy(GetOutOfMemoryException(kind));
    static_cast<void>(copy);
}

}  // namespace

COrvException FromCurrentException(const std::wstring& location) {
    try {
        throw;
    } catch (const COrvException& exception) {
        return exception;
    } catch (long code) {
        // An HRESULT thrown as a number; long is wider here than the 32-bit HRESULT.
        return COrvException(ErrorCode{static_cast<std::int32_t>(code)});
    } catch (const wchar_t* text) {
        return WithLocation(COrvException(std::wstring(text ? text : L"")), location);
    } catch (int stringId) {
        return WithLocation(COrvException(StringId{static_cast<std::uint32_t>(stringId)}), location);
    } catch (const boost::system::system_error& error) {
        return WithLocation(COrvException(error), location);
    } catch (const std::exception& error) {
        return WithLocation(COrvException(error), location);
    }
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
