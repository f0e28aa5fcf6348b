// The zip format's local header, data, central directory and end record, little-endian, with
// the data deflated raw by zlib.
#include "server/descriptionarchive.h"

#include <zlib.h>

#include <cstdint>

#include <GenICam/GenericException.h>

namespace OrvSdk::Server {

namespace {

// Builds a one-entry zip archive in memory. The document is compressed first, because the local
// header states the compressed size and checksum ahead of the data and the directory entry repeats
// them. The writers append to a string, so a part's offset is the string's length at the moment
// that part begins.
constexpr std::uint16_t kVersionNeeded = 20;  // deflate
constexpr std::uint16_t kMethodDeflate = 8;

void Put16(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so the signature 0x04034B50 comes out as the bytes 50 4B 03 04.
void Put32(std::string& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

std::string Deflated(const std::string& document) {
    z_stream stream{};
    // Negative window bits make zlib leave out its own header and trailer; a zip entry holds the
    // bare deflate stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        ORV_SDK_THROW(RuntimeException, "The served camera's description cannot be zipped");
    // The bound is the worst case for these settings, so one deflate call with Z_FINISH has room
    // to take all the input and end the stream.
    std::string deflated(deflateBound(&stream, static_cast<uLong>(document.size())), '\0');
    // zlib takes its input through a non-const pointer and does not write to it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(document.data()));
    stream.avail_in = static_cast<uInt>(document.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = static_cast<uInt>(deflated.size());
    const int result = deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    // Runs before the result is looked at, so that the throw below does not leak zlib's state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) ORV_SDK_THROW(RuntimeException, "The served camera's description cannot be zipped");
    return deflated;
}

}  // namespace

std::string ZipDescription(const std::string& fileName, const std::string& document) {
    const std::string deflated = Deflated(document);
    // The checksum covers the document as it was before compression.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(document.data()), static_cast<uInt>(document.size())));
    const auto compressedSize = static_cast<std::uint32_t>(deflated.size());
    const auto size = static_cast<std::uint32_t>(document.size());
    const auto nameSize = static_cast<std::uint32_t>(fileName.size());
    // The local header and the directory entry share this run of fields in the same order; writing
    // both from one place keeps them equal.
    const auto fileFields = [&](std::string& bytes) {
        Put16(bytes, kMethodDeflate);
        Put32(bytes, 0);  // time and date
        Put32(bytes, crc);
        Put32(bytes, compressedSize);
        Put32(bytes, size);
        Put16(bytes, nameSize);
        Put16(bytes, 0);  // no extra field
    };
    std::string archive;
    Put32(archive, 0x04034B50);
    Put16(archive, kVersionNeeded);
    Put16(archive, 0);  // flags
    fileFields(archive);
    archive += fileName;
    archive += deflated;
    // Must be taken before the directory is appended. The local header is 30 bytes, so a
    // 10-character name and 500 deflated bytes give 540.
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    std::string directory;
    Put32(directory, 0x02014B50);
    Put16(directory, kVersionNeeded);
    Put16(directory, kVersionNeeded);
    Put16(directory, 0);
    fileFields(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, 0);  // the local header's offset
    directory += fileName;
    archive += directory;
    Put32(archive, 0x06054B50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, 1);
    Put16(archive, 1);
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

}  // namespace OrvSdk::Server
