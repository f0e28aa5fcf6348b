// Where the module exceptions of this layer say they were raised: the operation, our file
// below com\orvpylonwrapperbase and a line of it.
#pragma once

#include <gmock/gmock.h>

#include <string>

namespace WrapperBaseTesting {

inline ::testing::Matcher<const std::wstring&> LocatedAt(const std::wstring& function, const std::wstring& file) {
    return ::testing::AllOf(
        ::testing::StartsWith(L"Function: '" + function + L"()'   \nFile: 'com\\orvpylonwrapperbase\\" + file +
                              L"'   \nLine: "),
        ::testing::Not(::testing::EndsWith(L"Line: 0")));
}

// The same for names in ASCII.
inline ::testing::Matcher<const std::wstring&> LocatedAt(const std::string& function, const std::string& file) {
    return LocatedAt(std::wstring(function.begin(), function.end()), std::wstring(file.begin(), file.end()));
}

}  // namespace WrapperBaseTesting
