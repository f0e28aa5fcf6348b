// Writing one grabbed image to a file: PNG (through libpng), PGM/PPM or the raw bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "orvpylonwrapper3x/orvimagefacts.h"

namespace OrvCam {

enum class ImageFormat { Png, Pgm, Raw };
// The names of the formats this build writes, its default first (PNG needs libpng, which the
// Windows build has not).
#if defined(ORVCAM_HAVE_PNG)
inline const std::vector<std::string> kImageFormatNames = {"png", "pgm", "raw"};
#else
inline const std::vector<std::string> kImageFormatNames = {"pgm", "raw"};
#endif

// What an image's file tells besides its pixels: a raw image's sidecar, a PNG file's text.
struct ImageRecord {
    std::uint64_t number = 0;
    std::chrono::system_clock::time_point arrival{};  // when the tool received it
    Orvane::ImageFacts facts;                         // what the camera said of the frame
};

// Writes the image under a temporary name and renames it, so that a file under the final
// name is always complete; a file of that name is replaced. Its size and pixel format are the
// record's facts: 8-bit mono and Bayer formats (the raw mosaic) become 8-bit grey, the deeper
// mono formats (packed ones unpacked) 16-bit grey, RGB8, BGR8 and YUV422Packed RGB ("ppm"
// instead of "pgm", which holds grey only). A raw image also gets a JSON sidecar
// (<name>.json: width, height, pixel format, the record), a PNG file the record as text chunks
// of the same keys. CommandFailed, with no file written, for a pixel format the tool cannot
// write as PNG or PGM (naming it) or bytes that do not fit the image, and when the file cannot
// be written (with the system's reason); nothing incomplete is left behind. `path` has no
// extension yet: the function adds it and returns the full name.
std::filesystem::path WriteImage(const std::filesystem::path& path, ImageFormat format, const ImageRecord& record,
                                 const std::uint8_t* bytes, std::size_t size);

}  // namespace OrvCam
