// Where a GigE Vision device keeps its GenICam description: the text of its first URL
// register, "Local:name.xml;ADDRESS;SIZE" (hex address and size) in the device's memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace OrvSdk::GigEVision {

// The largest description read from a device, zipped or unpacked. Descriptions of real
// cameras are at most a few MB (a few hundred KB zipped); 32 MiB leaves room for ten times that
// while bounding the memory a device can make us take and the time its 512-byte reads take
// (65,536 of them, seconds on a GigE link).
inline constexpr std::uint64_t kMaxDescriptionSize = 32ULL << 20;

struct DescriptionLocation {
    std::string fileName;  // "camera.xml", "camera.zip"
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    bool zipped = false;  // the file name ends in ".zip", in any letter case
};

// Raises a RuntimeException that says why a URL cannot be used: another scheme than Local
// (File: names a file of this host, which a device must not choose), a malformed address or
// size, an empty or too large description, or one that does not fit the 32-bit address space.
DescriptionLocation ParseDescriptionUrl(std::string_view url);

}  // namespace OrvSdk::GigEVision
