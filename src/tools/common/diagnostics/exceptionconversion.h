// Turning any caught exception into the module exception, and the catch-all report of work
// that must not let a failure escape (its only trace is the exception hook).
#pragma once

#include <string>

#include "orvpylonwrapper3x/orvexception.h"

namespace Orvane::Exception {

// Call only while an exception is being handled. Module exceptions and thrown HRESULTs keep
// their own source; the others get the location. Other types propagate unchanged.
COrvException FromCurrentException(const std::wstring& location);

// Call inside catch (...): the exception is converted (allocation failures through the
// prepared exceptions) and dropped, which passes it to the exception hook.
void ReportCurrentException(const std::wstring& location);

}  // namespace Orvane::Exception
