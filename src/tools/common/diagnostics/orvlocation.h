// Source locations and assertions of the library's own code.
//
// A location names the operation as the callers give it ("InstantCameraGigE::Open"), the
// source file by its path below the source root with backslashes and without extension
// (the build maps __FILE__ below that root), and the line of the raising statement.
//
// The file is the raising statement's own (ORV_LOCATION) unless the code raises on behalf of
// a class whose errors have always named another file, such as a template written once for
// several classes: then the class gives its file as data, a path below the source root like
// "com/orvpylonwrapperbase/instantcameragige" (ORV_LOCATION_IN), and the line stays the
// raising statement's.
#pragma once

#include <string>

#include "orvpylonwrapper3x/orvexception.h"

namespace Orvane::Diagnostics {

// "tools/common/text/orvtext.cpp" -> "tools\common\text\orvtext"; a path without extension
// such as "tools/common/text/orvtext" gives the same.
std::string SourceFileName(const char* file);

inline constexpr const wchar_t* kConditionFalseTemplate = L"This condition is false:\n\n   '%1'";
inline constexpr const wchar_t* kPointerNullTemplate = L"This pointer is NULL:\n\n   '%1'";

// MakeAssertion with the template, the location as source and the five-argument form
// (expression, null, three empty texts); then Throw.
[[noreturn]] void ThrowAssertion(const wchar_t* descriptionTemplate, const std::wstring& location,
                                 const wchar_t* expression);

}  // namespace Orvane::Diagnostics

#define ORV_LOCATION_IN(file, function) \
    ::Orvane::COrvException::FormatLocation(function, ::Orvane::Diagnostics::SourceFileName(file).c_str(), __LINE__)
#define ORV_LOCATION(function) ORV_LOCATION_IN(__FILE__, function)

// Raises the condition assertion with the expression's own text.
#define ORV_ASSERT(function, condition)                                                           \
    do {                                                                                          \
        if (!(condition))                                                                         \
            ::Orvane::Diagnostics::ThrowAssertion(::Orvane::Diagnostics::kConditionFalseTemplate, \
                                                  ORV_LOCATION(function), L"" #condition);        \
    } while (false)

#define ORV_ASSERT_POINTER(function, pointer)                                                                          \
    do {                                                                                                               \
        if ((pointer) == nullptr)                                                                                      \
            ::Orvane::Diagnostics::ThrowAssertion(::Orvane::Diagnostics::kPointerNullTemplate, ORV_LOCATION(function), \
                                                  L"" #pointer);                                                       \
    } while (false)
