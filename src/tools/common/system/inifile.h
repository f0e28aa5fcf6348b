// Integers from INI files, read by the rules of the system's private-profile reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane::Registry {

// The integer of key in section of the file. A missing file, section or key, or an empty
// value, gives the default. Section and key names compare without regard to ASCII case;
// names and values are trimmed of blanks, and a value in matching quotes ("..." or '...') is
// unquoted. The file is UTF-8 (a leading byte-order mark is skipped), lines starting with ";"
// are comments.
std::int32_t ReadIniInt(const std::wstring& fileName, const std::wstring& section, const std::wstring& key,
                        std::int32_t defaultValue);

// The number at the start of a value: an optional sign, then "0x" and hex digits or decimal
// digits; the rest is ignored, no digits give 0, and the number wraps at 32 bits.
std::int32_t IniIntFromText(std::wstring_view text);

}  // namespace Orvane::Registry
