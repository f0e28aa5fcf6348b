// The zip layout: the end record, the central directory's first entry, that entry's local
// header and its data; zlib inflates raw deflate data into a buffer of the stated size.
#include "runtime/transport/gigevision/descriptionzip.h"

// zlib then declares the input it only reads as const.
#define ZLIB_CONST
#include <zlib.h>

#include <cstdint>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/descriptionurl.h"

namespace OrvSdk::GigEVision {
namespace {

// Unpacks the first file of a zip archive held in memory. UnzipDescription finds the end record
// from the back, follows it to the directory, and lets ReadEntry walk the entries before the first
// one is copied or passed to Inflate and its CRC compared. Offsets taken from the archive pass
// through Within before Get16 or Get32 reads there, since those two check nothing. A failed check
// ends in Refuse, which throws, so code after a check may rely on it.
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

// Being noreturn lets FindEndRecord end on a call to it without a return value.
[[noreturn]] void Refuse(const std::string& why) { ORV_SDK_THROW(RuntimeException, "its zipped description " + why); }

// Little-endian fields at an offset that the caller checked lies within the bytes.
std::uint16_t Get16(std::string_view bytes, std::size_t offset) {
    // The cast to unsigned char keeps a byte such as 0x80 from being sign-extended where char is
    // signed. Bytes 50 4b give 0x4b50.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

std::uint32_t Get32(std::string_view bytes, std::size_t offset) {
    // The upper half is widened before the shift, as a 16-bit value would be promoted to int and
    // could overflow its sign bit.
    return Get16(bytes, offset) | std::uint32_t{Get16(bytes, offset + 2)} << 16;
}

// True when [offset, offset + size) lies within the bytes.
bool Within(std::string_view bytes, std::uint64_t offset, std::uint64_t size) {
    // Subtracting instead of adding offset and size means huge values cannot wrap round. With 100
    // bytes, offset 90 and size 20, 20 <= 10 fails; the first test keeps the subtraction from
    // going below zero.
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

std::size_t FindEndRecord(std::string_view archive) {
    if (archive.size() < kEndSize) Refuse("is shorter than a zip archive");
    const std::size_t last = archive.size() - kEndSize;
    // The record is followed by a comment whose length has 16 bits, so it can start at most 65535
    // bytes before the last possible place. For 70000 bytes the search runs from 69978 down to
    // 4443.
    const std::size_t first = last > kLongestComment ? last - kLongestComment : 0;
    // The test sees the offset before the decrement, so the body covers last down to first
    // inclusive, and an unsigned offset never wraps below 0 inside it.
    for (std::size_t offset = last + 1; offset-- > first;) {
        if (Get32(archive, offset) == kEndSignature) return offset;
    }
    Refuse("is not a zip archive (no end record)");
}

std::string Inflate(std::string_view data, std::uint32_t size) {
    std::string output(size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate, as zip entries carry no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) Refuse("cannot be unpacked (zlib cannot start)");
    stream.next_in = reinterpret_cast<const Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = size;
    // Input and output are both complete, so one call must reach the end of the stream; any other
    // result is a failure.
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    // Released before the checks below, because Refuse throws and would leak zlib's state.
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        Refuse(result == Z_BUF_ERROR || result == Z_OK ? "unpacks to more or less than its stated size"
                                                       : "has damaged deflate data");
    }
    // A stream may also end early: 90 bytes where 100 were stated would leave ten zeros at the end
    // of the output.
    if (produced != size) Refuse("unpacks to more or less than its stated size");
    return output;
}

// One entry of the central directory, its sizes and where its data lies, all checked
// against the bytes read.
struct Entry {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t size = 0;
    std::uint64_t data = 0;  // offset of the packed data
    std::size_t next = 0;    // offset of the next directory entry
};

Entry ReadEntry(std::string_view archive, std::size_t offset, std::uint64_t directoryEnd) {
    if (!Within(archive, offset, kDirectoryEntrySize) || Get32(archive, offset) != kDirectorySignature) {
        Refuse("has its directory outside the data read");
    }
    Entry entry;
    entry.flags = Get16(archive, offset + 8);
    entry.method = Get16(archive, offset + 10);
    entry.crc = Get32(archive, offset + 16);
    entry.packedSize = Get32(archive, offset + 20);
    entry.size = Get32(archive, offset + 24);
    // The fixed part is followed by name, extra field and comment, whose lengths stand at 28, 30
    // and 32. The sum always exceeds offset, so a walk along next moves forward.
    entry.next = offset + kDirectoryEntrySize + Get16(archive, offset + 28) + Get16(archive, offset + 30) +
                 Get16(archive, offset + 32);
    if (entry.next > directoryEnd) Refuse("has a directory entry longer than its directory");
    // Checked here because Inflate allocates the stated size before it unpacks anything.
    if (entry.size > kMaxDescriptionSize) {
        Refuse("claims " + std::to_string(entry.size) + " bytes unpacked, more than the " +
               std::to_string(kMaxDescriptionSize) + " a description may have");
    }
    const std::uint32_t local = Get32(archive, offset + 42);
    if (!Within(archive, local, kLocalHeaderSize) || Get32(archive, local) != kLocalSignature) {
        Refuse("has a file header outside the data read");
    }
    // The local header's own name and extra lengths are used, since its extra field may differ in
    // length from the directory's. The 64-bit sum cannot wrap, even with local near 4 GiB.
    entry.data = std::uint64_t{local} + kLocalHeaderSize + Get16(archive, local + 26) + Get16(archive, local + 28);
    if (!Within(archive, entry.data, entry.packedSize)) {
        Refuse("claims " + std::to_string(entry.packedSize) + " packed bytes, more than the " +
               std::to_string(archive.size()) + " read");
    }
    return entry;
}

}  // namespace

// Every entry is checked, not only the first: a reader may walk the whole directory.
std::string UnzipDescription(std::string_view archive) {
    const std::size_t end = FindEndRecord(archive);
    // The comment length at 20 must lead exactly to the archive's end: a record at 978 with no
    // comment fits 1000 bytes.
    if (end + kEndSize + Get16(archive, end + 20) != archive.size()) Refuse("has data after its end record");
    const std::uint16_t count = Get16(archive, end + 10);
    if (count == 0) Refuse("holds no file");
    const std::uint32_t directory = Get32(archive, end + 16);
    const std::uint32_t directorySize = Get32(archive, end + 12);
    if (!Within(archive, directory, directorySize)) Refuse("has its directory outside the data read");
    const std::uint64_t directoryEnd = std::uint64_t{directory} + directorySize;
    const Entry first = ReadEntry(archive, directory, directoryEnd);
    // The first entry is already read, so the walk starts at index 1. A count higher than the
    // directory holds is refused by ReadEntry.
    for (std::size_t index = 1, offset = first.next; index < count; ++index) {
        offset = ReadEntry(archive, offset, directoryEnd).next;
    }
    if ((first.flags & kEncrypted) != 0) Refuse("is encrypted");
    if (first.method != kStored && first.method != kDeflated) {
        Refuse("uses compression method " + std::to_string(first.method) + " (only stored and deflated are read)");
    }
    const std::string_view packed = archive.substr(static_cast<std::size_t>(first.data), first.packedSize);
    std::string description;
    if (first.method == kStored) {
        // Stored data is a plain copy, so both sizes must agree; this also holds the copy to the
        // bound checked on size.
        if (first.packedSize != first.size) Refuse("states different sizes for a stored file");
        description = std::string(packed);
    } else {
        description = Inflate(packed, first.size);
    }
    const auto actual = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(description.data()), static_cast<uInt>(description.size())));
    if (actual != first.crc) Refuse("fails its CRC check");
    // Needs its own test, as an empty file has CRC 0 and can pass the one above.
    if (description.empty()) Refuse("holds an empty file");
    return description;
}

}  // namespace OrvSdk::GigEVision
