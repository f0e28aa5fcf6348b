// The URL register (the bootstrap register at 0x0200), then the description in the device's
// memory, then the checks.
#include "runtime/transport/gigevision/checkeddescription.h"

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/descriptiongraph.h"
#include "runtime/transport/gigevision/descriptionzip.h"

namespace OrvSdk::GigEVision {
namespace {

constexpr std::uint32_t kFirstUrlRegister = 0x0200;
constexpr std::uint32_t kUrlRegisterSize = 512;

}  // namespace

std::string CheckedPlainDescription(const DescriptionLocation& location, std::string_view bytes) {
    // Bounds the bytes as read, so for a zipped description this is the archive's size and not
    // that of the unpacked text. A description of exactly the maximum size passes.
    if (bytes.size() > kMaxDescriptionSize) {
        ORV_SDK_THROW(RuntimeException, "its description has more than the " + std::to_string(kMaxDescriptionSize) +
                                            " bytes a description may have");
    }
    // The file name alone decides whether to unzip; the bytes are not inspected for an archive
    // signature.
    std::string xml = location.zipped ? UnzipDescription(bytes) : std::string(bytes);
    CheckDescriptionGraph(xml);
    return xml;
}

std::string ReadCheckedDescription(GvcpChannel& channel) {
    const std::string url = channel.ReadMemory(kFirstUrlRegister, kUrlRegisterSize);
    // Parsing comes before the second read because it refuses a size of zero or above the maximum,
    // so a bad URL raises before any description memory is requested.
    const DescriptionLocation location = ParseDescriptionUrl(url);
    return CheckedPlainDescription(location, channel.ReadMemory(location.address, location.size));
}

}  // namespace OrvSdk::GigEVision
