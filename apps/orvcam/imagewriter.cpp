#include "imagewriter.h"

#if defined(ORVCAM_HAVE_PNG)
#include <png.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "errors.h"
#include "filewriting.h"
#include "orvpylonwrapper3x/orvpixelformats.h"
#include "system/system.h"

namespace OrvCam {
namespace {

// The image as the file holds it: grey (8 or 16 bits) or RGB, row after row; 16-bit values
// in the camera's bit depth.
struct FileImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool colour = false;
    std::uint32_t bitDepth = 8;         // of a grey image; RGB is 8 bits
    std::vector<std::uint8_t> samples;  // 8-bit grey or RGB
    std::vector<std::uint16_t> values;  // 16-bit grey
};

// Full-range BT.601, as the cameras encode it.
std::uint8_t Clamp(double value) { return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); }

// Chroma is centred on 128, so u = v = 128 gives grey. For y 100, u 128, v 228, cr is 100 and the
// result is 240, 29, 100.
void YuvToRgb(std::uint8_t y, std::uint8_t u, std::uint8_t v, std::uint8_t* rgb) {
    const double cb = u - 128.0;
    const double cr = v - 128.0;
    rgb[0] = Clamp(y + 1.402 * cr);
    rgb[1] = Clamp(y - 0.344136 * cb - 0.714136 * cr);
    rgb[2] = Clamp(y + 1.772 * cb);
}

// One UYVY row (U0 Y0 V0 Y1 per pixel pair; a lone last pixel is U Y) as RGB.
void UyvyRowToRgb(const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    std::uint32_t x = 0;
    // Two pixels share one U and V. A width of 5 takes two turns here, and x stops at 4 for the
    // lone pixel below.
    for (; x + 1 < width; x += 2, in += 4, out += 6) {
        YuvToRgb(in[1], in[0], in[2], out);
        YuvToRgb(in[3], in[0], in[2], out + 3);
    }
    // The lone pixel has no V byte; 128 stands for no red difference and avoids reading past the
    // row.
    if (x < width) YuvToRgb(in[1], in[0], 128, out);
}

std::string FormatName(const Orvane::ImageFacts& facts) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08X", facts.pixelFormatValue);
    return (facts.pixelFormat.empty() ? std::string("unnamed") : facts.pixelFormat) + " (" + number + ")";
}

// The one place that decides what the file holds from the image's pixel format.
FileImage ToFileImage(const Orvane::ImageFacts& facts, const std::uint8_t* bytes, std::size_t size) {
    const Orvane::PixelFormatInfo* format = Orvane::FindPixelFormat(facts.pixelFormatValue);
    if (format == nullptr) {
        throw CommandFailed("cannot write images of the pixel format " + FormatName(facts) +
                            " as PNG or PGM; use --format raw");
    }
    const std::uint64_t pixelCount = std::uint64_t{facts.width} * facts.height;
    if (pixelCount == 0 || size != Orvane::PixelFormatBytes(*format, pixelCount)) {
        throw CommandFailed("an image of " + std::to_string(size) + " bytes does not fit " +
                            std::to_string(facts.width) + " x " + std::to_string(facts.height) + " pixels of " +
                            format->name + "; use --format raw");
    }
    FileImage image;
    image.width = facts.width;
    image.height = facts.height;
    const auto count = static_cast<std::size_t>(pixelCount);
    switch (format->kind) {
    case Orvane::PixelKind::Mono:
    case Orvane::PixelKind::Bayer:
        image.bitDepth = format->bitDepth;
        if (format->bitsPerPixel == 8) {
            image.samples.assign(bytes, bytes + count);
        } else {
            image.values.resize(count);
            Orvane::UnpackPixels(*format, bytes, size, pixelCount, image.values.data());
        }
        return image;
    case Orvane::PixelKind::Rgb:
    case Orvane::PixelKind::Bgr:
        image.colour = true;
        image.samples.assign(bytes, bytes + count * 3);
        if (format->kind == Orvane::PixelKind::Bgr) {
            for (std::size_t at = 0; at < image.samples.size(); at += 3)
                std::swap(image.samples[at], image.samples[at + 2]);
        }
        return image;
    case Orvane::PixelKind::Uyvy:
        image.colour = true;
        image.samples.resize(count * 3);
        for (std::uint32_t y = 0; y < image.height; ++y) {
            UyvyRowToRgb(bytes + std::size_t{y} * image.width * 2, image.width,
                         image.samples.data() + std::size_t{y} * image.width * 3);
        }
        return image;
    }
    throw CommandFailed("cannot write images of the pixel format " + FormatName(facts));
}

bool Is16Bit(const FileImage& image) { return !image.values.empty(); }

std::size_t FileRowSize(const FileImage& image) {
    return std::size_t{image.width} * (image.colour ? 3 : Is16Bit(image) ? 2 : 1);
}

// Row y as the file holds it, 16-bit samples big-endian, shifted left by `shift` bits with
// the top bits repeated below (the full range of PNG, which has no maximum value).
void FileRow(const FileImage& image, std::uint32_t y, std::uint32_t shift, std::uint8_t* out) {
    const std::size_t begin = std::size_t{y} * image.width;
    if (!Is16Bit(image)) {
        const std::size_t rowSize = FileRowSize(image);
        std::copy_n(image.samples.data() + begin * (image.colour ? 3 : 1), rowSize, out);
        return;
    }
    for (std::size_t x = 0; x < image.width; ++x) {
        const std::uint32_t value = image.values[begin + x];
        const auto scaled =
            static_cast<std::uint16_t>(shift == 0 ? value : value << shift | value >> (image.bitDepth - shift));
        out[2 * x] = static_cast<std::uint8_t>(scaled >> 8);
        out[2 * x + 1] = static_cast<std::uint8_t>(scaled & 0xFF);
    }
}

// PGM keeps the camera's values: its maximum value is that of the bit depth (4095 for 12
// bits), which tells readers the range.
void WriteNetpbm(const std::filesystem::path& path, const std::string& name, const FileImage& image) {
    File file = OpenForWriting(path, name);
    errno = 0;
    std::fprintf(file.get(), "%s\n%u %u\n%u\n", image.colour ? "P6" : "P5", image.width, image.height,
                 (1u << image.bitDepth) - 1);
    std::vector<std::uint8_t> row(FileRowSize(image));
    for (std::uint32_t y = 0; y < image.height; ++y) {
        FileRow(image, y, 0, row.data());
        std::fwrite(row.data(), 1, row.size(), file.get());
    }
    FinishWriting(std::move(file), name);
}

#if defined(ORVCAM_HAVE_PNG)
// A PNG text chunk: its keyword and its text.
using TextChunk = std::pair<std::string, std::string>;

// The libpng part, which reports its errors by longjmp: nothing with a destructor lives in it
// (the caller makes the text chunks and the row buffer), so the jump skips no destructor and
// clobbers nothing the caller needs. Returns 0, errno of the failed write, -1 for a failure
// without one, or -2 when libpng has no memory.
int WritePngStream(std::FILE* file, const FileImage& image, png_text* chunks, int chunkCount, std::uint8_t* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return -2;
    }
    errno = 0;
    if (setjmp(png_jmpbuf(png))) {
        const int error = errno;  // libpng fails on a failed fwrite, which set it
        png_destroy_write_struct(&png, &info);
        return error != 0 ? error : -1;
    }
    png_init_io(png, file);
    const int depth = Is16Bit(image) ? 16 : 8;
    png_set_IHDR(png, info, image.width, image.height, depth, image.colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PNG has no maximum value: the values are scaled to 16 bits, and sBIT tells the camera's
    // bit depth (a right shift by 16 - sBIT gives its values back).
    const std::uint32_t shift = Is16Bit(image) ? 16 - image.bitDepth : 0;
    if (shift != 0) {
        png_color_8 significant{};
        significant.gray = static_cast<png_byte>(image.bitDepth);
        png_set_sBIT(png, info, &significant);
    }
    // Speed over size: the grab must not wait for the disk writer for long.
    png_set_compression_level(png, 1);
    png_set_text(png, info, chunks, chunkCount);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        FileRow(image, y, shift, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

void WritePng(const std::filesystem::path& path, const std::string& name, const FileImage& image,
              const std::vector<TextChunk>& texts) {
    File file = OpenForWriting(path, name);
    // libpng keeps pointers to the texts until it has written them: they live in `texts`, and
    // its C interface only reads them.
    std::vector<png_text> chunks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>(texts[i].first.c_str());
        chunks[i].text = const_cast<char*>(texts[i].second.c_str());
        chunks[i].text_length = texts[i].second.size();
    }
    std::vector<std::uint8_t> row(FileRowSize(image));
    const int result = WritePngStream(file.get(), image, chunks.data(), static_cast<int>(chunks.size()), row.data());
    if (result == -2) throw CommandFailed("cannot write " + name + ": out of memory");
    if (result != 0) throw CommandFailed("cannot write " + name + (result > 0 ? ": " + SystemReason(result) : ""));
    FinishWriting(std::move(file), name);
}

#endif

// ISO 8601 in UTC with microseconds: "2024-05-01T12:00:00.123456Z".
std::string TimeStamp(std::chrono::system_clock::time_point time) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm utc{};
    System::ToUtc(seconds, utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%06lldZ", static_cast<long long>(micros % 1000000));
    return text;
}

// The record under the keys of the sidecar and of the PNG text chunks; the camera's time stamp
// in nanoseconds is null where its tick frequency is unknown.
nlohmann::json RecordEntries(const ImageRecord& record) {
    const Orvane::ImageFacts& facts = record.facts;
    return {{"imageNumber", record.number},
            {"timeStamp", TimeStamp(record.arrival)},
            {"offsetX", facts.offsetX},
            {"offsetY", facts.offsetY},
            {"cameraPixelFormat", facts.pixelFormat},
            {"pixelFormatValue", facts.pixelFormatValue},
            {"payloadSize", facts.payloadSize},
            {"blockId", facts.blockId},
            {"cameraTimeStamp", facts.cameraTimeStamp},
            {"cameraTickFrequency", facts.cameraTickFrequency},
            {"cameraTimeStampNs", facts.cameraTimeStampNanoseconds ? nlohmann::json(*facts.cameraTimeStampNanoseconds)
                                                                   : nlohmann::json(nullptr)},
            {"hostTimeStampNs", facts.hostTimeStamp}};
}

// The record as PNG text: each key of the sidecar with its value as JSON writes it, texts
// without their quotes.
#if defined(ORVCAM_HAVE_PNG)
std::vector<TextChunk> TextChunks(const ImageRecord& record) {
    std::vector<TextChunk> texts;
    const nlohmann::json entries = RecordEntries(record);  // items() refers to it
    for (const auto& [key, value] : entries.items())
        texts.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    return texts;
}
#endif

// The pixel format is the table's name of the image's format, "unknown" for one outside it.
std::string Sidecar(const ImageRecord& record, std::size_t size) {
    const Orvane::PixelFormatInfo* format = Orvane::FindPixelFormat(record.facts.pixelFormatValue);
    nlohmann::json sidecar = {{"width", record.facts.width},
                              {"height", record.facts.height},
                              {"pixelFormat", format != nullptr ? format->name : "unknown"},
                              {"bytes", size}};
    sidecar.update(RecordEntries(record));
    return sidecar.dump(2) + "\n";
}

}  // namespace

std::filesystem::path WriteImage(const std::filesystem::path& path, ImageFormat format, const ImageRecord& record,
                                 const std::uint8_t* bytes, std::size_t size) {
    std::filesystem::path file = path;
    if (format == ImageFormat::Raw) {
        file += ".raw";
        std::filesystem::path sidecar = path;
        sidecar += ".json";
        const std::string text = Sidecar(record, size);
        WriteAtomically(file, [&](const auto& to, const auto& name) { WriteBytes(to, name, bytes, size); });
        WriteAtomically(sidecar,
                        [&](const auto& to, const auto& name) { WriteBytes(to, name, text.data(), text.size()); });
        return file;
    }
#if !defined(ORVCAM_HAVE_PNG)
    if (format == ImageFormat::Png) throw CommandFailed("this build of orvcam writes no PNG: use pgm or raw");
#endif
    const FileImage image = ToFileImage(record.facts, bytes, size);
    file += format == ImageFormat::Png ? ".png" : image.colour ? ".ppm" : ".pgm";
    WriteAtomically(file, [&](const auto& to, const auto& name) {
#if defined(ORVCAM_HAVE_PNG)
        if (format == ImageFormat::Png) return WritePng(to, name, image, TextChunks(record));
#endif
        WriteNetpbm(to, name, image);
    });
    return file;
}

}  // namespace OrvCam
