// The discovery scope's syntax. Names are checked as Linux takes interface names; whether the
// interface exists is a question for each discovery, since interfaces come and go.
#include "runtime/transport/gigevision/discoveryscope.h"

#include <algorithm>
#include <string_view>

#include <GenICam/GenericException.h>

namespace OrvSdk::GigEVision {
namespace {

// Turns a comma-separated setting into a discovery scope of interface names and IPv4 addresses,
// and formats addresses back to text. ParseDiscoveryScope handles the settings that stand alone
// first, then trims each entry and sends it to ParseAddress or CheckInterfaceName. AddOnce stores
// the result with its place in the setting. Bad input throws through Refuse, so no partly filled
// scope is returned.
constexpr std::size_t kMaxInterfaceNameLength = 15;  // IFNAMSIZ less its terminating zero

[[noreturn]] void Refuse(std::string_view entry, const std::string& why) {
    ORV_SDK_THROW(InvalidArgumentException,
                  std::string(kDiscoveryVariable) + ": \"" + std::string(entry) + "\" " + why);
}

// The result is a view into the caller's text and is valid no longer than that text.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Only text is folded, and only A to Z, so word must be given in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

// Only digits and dots: meant as an address, so a bad one is an error, not an interface name.
bool LooksLikeAddress(std::string_view entry) {
    // An empty entry would pass too, so the caller refuses those first. "10.0.0" counts as an
    // address and then fails, while "1eth" is taken as a name.
    return entry.find_first_not_of("0123456789.") == std::string_view::npos;
}

// Expects digits and dots only, as LooksLikeAddress ensures; the digit arithmetic relies on it.
std::uint32_t ParseAddress(std::string_view entry) {
    std::uint32_t address = 0;
    int parts = 0;
    std::size_t position = 0;
    // The bound is inclusive so that a trailing dot, as in "1.2.3.", yields one more empty part
    // and is refused.
    while (position <= entry.size()) {
        const std::size_t dot = std::min(entry.find('.', position), entry.size());
        const std::string_view part = entry.substr(position, dot - position);
        // At most three digits keep value at 999 or less. A leading zero is refused because some
        // parsers read "010" as octal 8.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0') || ++parts > 4) {
            Refuse(entry, "is not an IPv4 address (four numbers 0 to 255 joined by dots)");
        }
        unsigned value = 0;
        for (const char digit : part) value = value * 10 + static_cast<unsigned>(digit - '0');
        if (value > 255) Refuse(entry, "is not an IPv4 address (four numbers 0 to 255 joined by dots)");
        address = (address << 8) | value;
        position = dot + 1;
    }
    if (parts != 4) Refuse(entry, "is not an IPv4 address (four numbers 0 to 255 joined by dots)");
    // A camera has none of these; asking one would be a broadcast or reach no camera.
    if (address == 0 || address == 0xFFFFFFFFu || (address >> 28) == 0xE) {
        Refuse(entry, "cannot be a camera's address; name an interface for a broadcast");
    }
    return address;
}

void CheckInterfaceName(std::string_view entry) {
    if (entry.size() > kMaxInterfaceNameLength) {
        Refuse(entry, "is no interface name: longer than " + std::to_string(kMaxInterfaceNameLength) + " characters");
    }
    for (const char ch : entry) {
        // The cast keeps bytes from 0x80 up from comparing as negative, and so as control
        // characters, where char is signed.
        if (ch == '/' || ch == ':' || static_cast<unsigned char>(ch) <= ' ' || ch == 0x7F) {
            Refuse(entry, "is no interface name: it contains '" + std::string(1, ch) + "'");
        }
    }
}

// An entry given twice keeps its first position.
template <class Item>
void AddOnce(std::vector<Item>& items, std::vector<std::size_t>& positions, Item item, std::size_t position) {
    // Both vectors grow together, so an item and its position share one index; Discover looks
    // positions up that way.
    if (std::find(items.begin(), items.end(), item) != items.end()) return;
    items.push_back(std::move(item));
    positions.push_back(position);
}

}  // namespace

DiscoveryScope ParseDiscoveryScope(const char* setting) {
    DiscoveryScope scope;
    if (setting == nullptr) return scope;
    const std::string_view text = setting;
    if (Trimmed(text).empty()) return scope;
    if (EqualsIgnoringCase(Trimmed(text), "off")) return scope;
    if (EqualsIgnoringCase(Trimmed(text), "all")) {
        scope.all = true;
        return scope;
    }
    std::size_t position = 0;
    for (std::size_t entryPosition = 0; position <= text.size(); ++entryPosition) {
        const std::size_t comma = std::min(text.find(',', position), text.size());
        const std::string_view entry = Trimmed(text.substr(position, comma - position));
        position = comma + 1;
        if (entry.empty()) Refuse(text, "has an empty entry");
        if (EqualsIgnoringCase(entry, "off") || EqualsIgnoringCase(entry, "all")) {
            Refuse(entry, "stands alone: it cannot be combined with interfaces or addresses");
        }
        if (LooksLikeAddress(entry)) {
            AddOnce(scope.addresses, scope.addressPositions, ParseAddress(entry), entryPosition);
        } else {
            CheckInterfaceName(entry);
            AddOnce(scope.interfaces, scope.interfacePositions, std::string(entry), entryPosition);
        }
    }
    return scope;
}

std::string FormatAddress(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace OrvSdk::GigEVision
