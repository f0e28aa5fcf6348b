// The zip layout: the end record, the central directory's first entry, that entry's local
// header and its data; zlib inflates raw deflate data into a buffer of the stated size.
#include "runtime/transport/gigevision/descriptionzip.h"

#include <zlib.h>

#include <cstdint>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/descriptionurl.h"

namespace OrvSdk::GigEVision {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncrypted = 0x0001;

[[noreturn]] void Refuse(const std::string& why) {
    ORV_SDK_THROW(RuntimeException, "its zipped description " + why);
}

// Little-endian fields at an offset that the caller checked lies within the bytes.
std::uint16_t Get16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

std::uint32_t Get32(std::string_view bytes, std::size_t offset) {
    return Get16(bytes, offset) | std::uint32_t{Get16(bytes, offset + 2)} << 16;
}

// True when [offset, offset + size) lies within the bytes.
bool Within(std::string_view bytes, std::uint64_t offset, std::uint64_t size) {
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

std::size_t FindEndRecord(std::string_view archive) {
    if (archive.size() < kEndSize) Refuse("is shorter than a zip archive");
    const std::size_t last = archive.size() - kEndSize;
    const std::size_t first = last > kLongestComment ? last - kLongestComment : 0;
    for (std::size_t offset = last + 1; offset-- > first;) {
        if (Get32(archive, offset) == kEndSignature) return offset;
    }
    Refuse("is not a zip archive (no end record)");
}

std::string Inflate(std::string_view data, std::uint32_t size) {
    std::string output(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) Refuse("cannot be unpacked (zlib cannot start)");
    // zlib's interface is not const-correct; it only reads the input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));  // NOLINT(cppcoreguidelines-pro-type-const-cast): zlib reads next_in only
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = size;
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        Refuse(result == Z_BUF_ERROR || result == Z_OK ? "unpacks to more or less than its stated size"
                                                       : "has damaged deflate data");
    }
    if (produced != size) Refuse("unpacks to more or less than its stated size");
    return output;
}

}  // namespace

std::string UnzipDescription(std::string_view archive) {
    const std::size_t end = FindEndRecord(archive);
    if (Get16(archive, end + 10) == 0) Refuse("holds no file");
    const std::uint32_t directory = Get32(archive, end + 16);
    if (!Within(archive, directory, kDirectoryEntrySize) || Get32(archive, directory) != kDirectorySignature) {
        Refuse("has its directory outside the data read");
    }
    const std::uint16_t flags = Get16(archive, directory + 8);
    const std::uint16_t method = Get16(archive, directory + 10);
    const std::uint32_t crc = Get32(archive, directory + 16);
    const std::uint32_t packedSize = Get32(archive, directory + 20);
    const std::uint32_t size = Get32(archive, directory + 24);
    const std::uint32_t local = Get32(archive, directory + 42);
    if ((flags & kEncrypted) != 0) Refuse("is encrypted");
    if (method != kStored && method != kDeflated) {
        Refuse("uses compression method " + std::to_string(method) + " (only stored and deflated are read)");
    }
    if (size > kMaxDescriptionSize) {
        Refuse("claims " + std::to_string(size) + " bytes unpacked, more than the " +
               std::to_string(kMaxDescriptionSize) + " a description may have");
    }
    if (!Within(archive, local, kLocalHeaderSize) || Get32(archive, local) != kLocalSignature) {
        Refuse("has its file header outside the data read");
    }
    const std::uint64_t data = std::uint64_t{local} + kLocalHeaderSize + Get16(archive, local + 26) +
                               Get16(archive, local + 28);
    if (!Within(archive, data, packedSize)) {
        Refuse("claims " + std::to_string(packedSize) + " packed bytes, more than the " +
               std::to_string(archive.size()) + " read");
    }
    const std::string_view packed = archive.substr(static_cast<std::size_t>(data), packedSize);
    std::string description;
    if (method == kStored) {
        if (packedSize != size) Refuse("states different sizes for a stored file");
        description = std::string(packed);
    } else {
        description = Inflate(packed, size);
    }
    const auto actual = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(description.data()), static_cast<uInt>(description.size())));
    if (actual != crc) Refuse("fails its CRC check");
    if (description.empty()) Refuse("holds an empty file");
    return description;
}

}  // namespace OrvSdk::GigEVision
