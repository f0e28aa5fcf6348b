// Test helpers for the module exception: a code written as its hexadecimal HRESULT, and the
// exception a call raises (a test failure when it raises none).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "orvpylonwrapper3x/orvexception.h"

namespace OrvTest {

constexpr std::int32_t Hresult(std::uint32_t code) { return static_cast<std::int32_t>(code); }

template <typename Call>
Orvane::COrvException Raised(Call&& call) {
    try {
        call();
    } catch (const Orvane::COrvException& exception) {
        return exception;
    }
    ADD_FAILURE() << "no exception";
    return Orvane::COrvException(std::wstring(L"none"));
}

}  // namespace OrvTest
