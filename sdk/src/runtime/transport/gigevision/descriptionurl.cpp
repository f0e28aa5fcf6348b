// The URL text up to its first NUL: "Local:" (also "Local:///"), the file name, then address
// and size in hex with an optional 0x, and an optional "?query" that is dropped.
#include "runtime/transport/gigevision/descriptionurl.h"

#include <cctype>

#include <GenICam/GenericException.h>

namespace OrvSdk::GigEVision {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a byte of 0x80 or more gives where char is signed.
        if (std::tolower(static_cast<unsigned char>(text[index])) !=
            std::tolower(static_cast<unsigned char>(prefix[index])))
            return false;
    }
    return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size comparison must come first: with a text shorter than the suffix the subtraction
    // would wrap and substr would throw std::out_of_range.
    return text.size() >= suffix.size() && StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Printable ASCII, control characters as \xNN: the URL comes from the device.
std::string Quoted(std::string_view text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string quoted = "\"";
    // At most 80 input bytes are shown, though escaping can make each of them four characters
    // long.
    for (const char character : text.substr(0, 80)) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 0x20 && byte < 0x7F) {
            quoted += character;
        } else {
            quoted += "\\x";
            // High half first, so a line feed (0x0A) becomes \x0a.
            quoted += kDigits[byte >> 4];
            quoted += kDigits[byte & 0xF];
        }
    }
    return quoted + (text.size() > 80 ? "...\"" : "\"");
}

[[noreturn]] void Refuse(std::string_view url, const std::string& why) {
    ORV_SDK_THROW(RuntimeException, "its description URL " + Quoted(url) + " " + why);
}

// Hex digits, with an optional 0x; nothing else, at most 16 significant digits.
bool ParseHex(std::string_view text, std::uint64_t& value) {
    if (StartsWithNoCase(text, "0x")) text.remove_prefix(2);
    // Also refuses a bare "0x", which is empty once the prefix is gone.
    if (text.empty()) return false;
    value = 0;
    for (const char character : text) {
        if (std::isxdigit(static_cast<unsigned char>(character)) == 0) return false;
        // If any of the top four bits is set, the next shift would push it out. Leading zeros
        // leave the value at 0, so they do not count towards the limit.
        if (value >> 60 != 0) return false;
        const int digit = std::isdigit(static_cast<unsigned char>(character)) != 0
                              ? character - '0'
                              : std::tolower(static_cast<unsigned char>(character)) - 'a' + 10;
        // For "1F" the value goes from 0 to 1, then to 1 << 4 | 15 = 31.
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

}  // namespace

DescriptionLocation ParseDescriptionUrl(std::string_view url) {
    // Without a NUL, find returns npos and substr keeps the whole text.
    url = url.substr(0, url.find('\0'));
    if (StartsWithNoCase(url, "file:")) {
        Refuse(url, "names a file of this computer, which a device may not choose");
    }
    if (!StartsWithNoCase(url, "local:")) Refuse(url, "is not in the device's memory (only Local: URLs are read)");
    std::string_view rest = url.substr(6);
    if (StartsWithNoCase(rest, "///")) rest.remove_prefix(3);
    // The query goes before the separators are searched, so a ';' inside it is not taken for one.
    rest = rest.substr(0, rest.find('?'));
    const std::size_t firstSeparator = rest.find(';');
    // The npos case is kept apart because npos + 1 wraps to 0, which would restart the search at
    // the beginning.
    const std::size_t secondSeparator =
        firstSeparator == std::string_view::npos ? std::string_view::npos : rest.find(';', firstSeparator + 1);
    if (secondSeparator == std::string_view::npos) Refuse(url, "lacks the address or size");
    DescriptionLocation location;
    location.fileName = std::string(rest.substr(0, firstSeparator));
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    // "camera.xml;10000;2F00" gives address 0x10000 and size 0x2F00. A third ';' would stay in the
    // size text, where ParseHex refuses it.
    if (!ParseHex(rest.substr(firstSeparator + 1, secondSeparator - firstSeparator - 1), address) ||
        !ParseHex(rest.substr(secondSeparator + 1), size)) {
        Refuse(url, "has no hexadecimal address and size");
    }
    if (size == 0) Refuse(url, "names an empty description");
    if (size > kMaxDescriptionSize) {
        Refuse(url, "claims " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxDescriptionSize) +
                        " a description may have");
    }
    if (address + size > (1ULL << 32)) Refuse(url, "lies beyond the device's 32-bit address space");
    location.address = static_cast<std::uint32_t>(address);
    location.size = static_cast<std::uint32_t>(size);
    // Tested on the file name alone, so "Camera.ZIP;10000;2F00?x=1" still counts as zipped.
    location.zipped = EndsWithNoCase(location.fileName, ".zip");
    return location;
}

}  // namespace OrvSdk::GigEVision
