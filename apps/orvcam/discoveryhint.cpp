/*
 * Checks the text given to --gige and words the hint for a run that found no camera. The check
 * cuts the text at its commas and stops at the first entry it has to refuse, so a message names
 * one entry at a time. The hint reads its two environment variables anew on each call and joins a
 * part on discovery with a part on emulation.
 */
#include "discoveryhint.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "system/system.h"

namespace OrvCam {
namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // For " eth0 " first is 1 and the last match is 4, so the length is 4 - 1 + 1 = 4.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsWord(const std::string& entry, const std::string& word) {
    // The form of equal with both ends also compares lengths, so "of" does not match "off".
    return std::equal(entry.begin(), entry.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The reason an entry of a list cannot be used, or "".
std::string RefusedEntry(const std::string& entry) {
    if (entry.empty()) return "an empty entry";
    if (IsWord(entry, "off") || IsWord(entry, "all")) return "'" + entry + "' stands alone, not in a list";
    // Text of digits and dots alone is judged as an address, so "1.2.3" gets the message about
    // addresses and not the one about interfaces.
    if (entry.find_first_not_of("0123456789.") == std::string::npos) {
        if (!System::IsIPv4Address(entry))
            return "'" + entry + "' is no IPv4 address (four numbers 0 to 255 joined by dots)";
        return {};
    }
    if (!System::IsNetworkInterface(entry)) return "'" + entry + "' is no network interface of this machine";
    return {};
}

// Gives null for a variable that is unset or blank, so callers test one case; the text comes back
// untrimmed.
const char* Setting(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): the tool's one thread so far
    return value != nullptr && !Trimmed(value).empty() ? value : nullptr;
}

std::string Looked(const std::string& scope) { return IsWord(scope, "all") ? "every interface" : scope; }

}  // namespace

CLI::Validator GigEScopeValidator() {
    return CLI::Validator(
        [](std::string& input) -> std::string {
            const std::string scope = Trimmed(input);
            if (IsWord(scope, "off") || IsWord(scope, "all")) return {};
            std::size_t position = 0;
            // The <= lets the loop run once more after a trailing comma: "eth0," has size 5 and
            // position becomes 5, which yields an empty entry and a refusal. Empty input is
            // refused the same way.
            while (position <= input.size()) {
                // Without a comma find gives npos; min turns that into the end of the input, so
                // the last entry is cut there.
                const std::size_t comma = std::min(input.find(',', position), input.size());
                const std::string refused = RefusedEntry(Trimmed(input.substr(position, comma - position)));
                if (!refused.empty())
                    return refused +
                           "; --gige takes off, all, or interface names and camera addresses separated by commas";
                position = comma + 1;
            }
            // An empty string tells CLI11 that the value is accepted.
            return {};
        },
        "SCOPE");
}

std::string NoCameraHint() {
    const char* scope = Setting("ORV_GIGE_DISCOVERY");
    std::string hint = scope == nullptr || IsWord(Trimmed(scope), "off")
                           ? "GigE Vision discovery is off: --gige=INTERFACE, --gige=ADDRESS or --gige=all (or "
                             "ORV_GIGE_DISCOVERY) says where to look"
                           : "GigE Vision discovery looked at " + Looked(Trimmed(scope)) + " and no camera answered";
    const char* emulation = Setting("ORV_CAMERA_EMULATION");
    if (emulation == nullptr) {
        hint += "; --emulate gives emulated cameras";
    } else {
        hint += "; the description of emulated cameras (" + std::string(emulation) + ") lists none";
    }
    return hint;
}

}  // namespace OrvCam
