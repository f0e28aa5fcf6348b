// libFuzzer harness: a GenICam description as a GigE Vision device offers it, through the
// checks the transport makes before Aravis sees it. The input is the URL register's text, a
// newline, then the bytes read at the URL's address; their count may differ from the URL's
// size, which the checks must not trust. A refusal raises the SDK exception; anything else
// that leaves, a result beyond the bound, and every sanitizer report is a finding.
#include <cstdint>
#include <string>
#include <string_view>

#include <GenICam/GenericException.h>

#include "fuzzcheck.h"
#include "runtime/transport/gigevision/checkeddescription.h"
#include "runtime/transport/gigevision/descriptiongraph.h"
#include "runtime/transport/gigevision/descriptionurl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view bytes = input.substr(newline + 1);
    try {
        const OrvSdk::GigEVision::DescriptionLocation location =
            OrvSdk::GigEVision::ParseDescriptionUrl(input.substr(0, newline));
        OrvFuzz::Check(location.size > 0 && location.size <= OrvSdk::GigEVision::kMaxDescriptionSize,
                       "a URL's size beyond the bound is accepted");
        const std::string xml = OrvSdk::GigEVision::CheckedPlainDescription(location, bytes);
        OrvFuzz::Check(xml.size() <= OrvSdk::GigEVision::kMaxDescriptionSize, "a description beyond the bound");
        OrvFuzz::Check(location.zipped || xml == bytes, "a plain description is changed");
        // What is handed on passes the checks again.
        OrvSdk::GigEVision::CheckDescriptionGraph(xml);
    } catch (const GenICam::GenericException&) {}
    return 0;
}
