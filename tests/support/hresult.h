// A module exception's code as the documents write it, a hexadecimal HRESULT (0x80436008).
#pragma once

#include <cstdint>

namespace OrvTest {

constexpr std::int32_t Hresult(std::uint32_t code) { return static_cast<std::int32_t>(code); }

}  // namespace OrvTest
