// Writing one grabbed image to a file: PNG (through libpng), PGM/PPM or the raw bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "orvpylonwrapper3x/orvimagefacts.h"

namespace OrvCam {

enum class ImageFormat { Png, Pgm, Raw };

// Mono8 and YUV422Packed are the formats of the library's vocabulary. A camera set to another
// format (Mono16, say) cannot tell its format through the library; the image size then decides
// between 8-bit and 16-bit grey.
enum class PixelLayout { Mono8, Mono16, YUV422Packed, FromImageSize };

struct ImageLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelLayout pixels = PixelLayout::FromImageSize;
};

// What an image's file tells besides the layout: a raw image's sidecar, a PNG file's text.
struct ImageRecord {
    std::uint64_t number = 0;
    std::chrono::system_clock::time_point arrival{};  // when the tool received it
    Orvane::ImageFacts facts;                         // what the camera said of the frame
};

// The extension of the file for the format and layout: "png", "pgm" (grey), "ppm" (colour,
// which PGM cannot hold) or "raw".
std::string FileExtension(ImageFormat format, PixelLayout pixels);

// The layout the bytes of one image have: FromImageSize resolved, the size checked against the
// width and height (CommandFailed when it does not fit).
PixelLayout ResolveLayout(const ImageLayout& layout, std::size_t size);

// Writes the image under a temporary name and renames it, so that a file under the final
// name is always complete; a file of that name is replaced. A raw image also gets a JSON
// sidecar (<name>.json: width, height, pixel format, the record), a PNG file the record as
// text chunks of the same keys. CommandFailed
// when the bytes do not fit the layout or the file cannot be written (with the system's
// reason); nothing incomplete is left behind. `path` has no extension yet: the function adds
// it and returns the full name.
std::filesystem::path WriteImage(const std::filesystem::path& path, ImageFormat format, const ImageLayout& layout,
                                 const ImageRecord& record, const std::uint8_t* bytes, std::size_t size);

}  // namespace OrvCam
