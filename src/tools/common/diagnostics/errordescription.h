// Readable descriptions of system error numbers, HRESULTs and NTSTATUS values.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Exception {

// Tries the message sources in a fixed order; never empty ("Unable to retrieve any
// information about error code 0x%X" when no source has a text).
std::wstring DescribeErrorCode(std::int32_t code);

// The system's text of the code without its trailing CR/LF run, or empty.
std::wstring FormatSystemMessage(std::int32_t code);

// The fixed text for an access violation; the platform has no other NTSTATUS texts.
std::wstring DescribeNtStatus(std::int32_t code);

}  // namespace Orvane::Exception
