#include "imagewriter.h"

#include <png.h>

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

namespace OrvCam {
namespace {

std::size_t BytesPerPixel(PixelLayout pixels) { return pixels == PixelLayout::Mono8 ? 1 : 2; }

bool IsGrey(PixelLayout pixels) { return pixels != PixelLayout::YUV422Packed; }

// Full-range BT.601, as the cameras encode it.
std::uint8_t Clamp(double value) { return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); }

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
    for (; x + 1 < width; x += 2, in += 4, out += 6) {
        YuvToRgb(in[1], in[0], in[2], out);
        YuvToRgb(in[3], in[0], in[2], out + 3);
    }
    if (x < width) YuvToRgb(in[1], in[0], 128, out);
}

// The bytes of one row as the file holds them: 16-bit grey big-endian, colour as RGB.
std::size_t FileRowSize(PixelLayout pixels, std::uint32_t width) {
    return std::size_t{width} * (IsGrey(pixels) ? BytesPerPixel(pixels) : 3);
}

void ConvertRow(PixelLayout pixels, const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    switch (pixels) {
    case PixelLayout::Mono16:
        for (std::size_t x = 0; x < width; ++x) {
            out[2 * x] = in[2 * x + 1];
            out[2 * x + 1] = in[2 * x];
        }
        return;
    case PixelLayout::YUV422Packed:
        UyvyRowToRgb(in, width, out);
        return;
    default:
        std::copy(in, in + width, out);
        return;
    }
}

void WriteNetpbm(const std::filesystem::path& path, const std::string& name, PixelLayout pixels,
                 const ImageLayout& layout, const std::uint8_t* bytes) {
    File file = OpenForWriting(path, name);
    errno = 0;
    std::fprintf(file.get(), "%s\n%u %u\n%u\n", IsGrey(pixels) ? "P5" : "P6", layout.width, layout.height,
                 pixels == PixelLayout::Mono16 ? 65535u : 255u);
    const std::size_t stride = std::size_t{layout.width} * BytesPerPixel(pixels);
    std::vector<std::uint8_t> row(FileRowSize(pixels, layout.width));
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        ConvertRow(pixels, bytes + y * stride, layout.width, row.data());
        std::fwrite(row.data(), 1, row.size(), file.get());
    }
    FinishWriting(std::move(file), name);
}

// A PNG text chunk: its keyword and its text.
using TextChunk = std::pair<std::string, std::string>;

// The libpng part, which reports its errors by longjmp: nothing with a destructor lives in it
// (the caller makes the text chunks and the row buffer), so the jump skips no destructor and
// clobbers nothing the caller needs. Returns 0, errno of the failed write, -1 for a failure
// without one, or -2 when libpng has no memory.
int WritePngStream(std::FILE* file, PixelLayout pixels, const ImageLayout& layout, png_text* chunks, int chunkCount,
                   std::uint8_t* row, const std::uint8_t* bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return -2;
    }
    const std::size_t stride = std::size_t{layout.width} * BytesPerPixel(pixels);
    errno = 0;
    if (setjmp(png_jmpbuf(png))) {
        const int error = errno;  // libpng fails on a failed fwrite, which set it
        png_destroy_write_struct(&png, &info);
        return error != 0 ? error : -1;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, layout.width, layout.height, pixels == PixelLayout::Mono16 ? 16 : 8,
                 IsGrey(pixels) ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Speed over size: the grab must not wait for the disk writer for long.
    png_set_compression_level(png, 1);
    png_set_text(png, info, chunks, chunkCount);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        ConvertRow(pixels, bytes + y * stride, layout.width, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

void WritePng(const std::filesystem::path& path, const std::string& name, PixelLayout pixels, const ImageLayout& layout,
              const std::vector<TextChunk>& texts, const std::uint8_t* bytes) {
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
    std::vector<std::uint8_t> row(FileRowSize(pixels, layout.width));
    const int result =
        WritePngStream(file.get(), pixels, layout, chunks.data(), static_cast<int>(chunks.size()), row.data(), bytes);
    if (result == -2) throw CommandFailed("cannot write " + name + ": out of memory");
    if (result != 0) throw CommandFailed("cannot write " + name + (result > 0 ? ": " + SystemReason(result) : ""));
    FinishWriting(std::move(file), name);
}

}  // namespace

std::string FileExtension(ImageFormat format, PixelLayout pixels) {
    switch (format) {
    case ImageFormat::Png:
        return "png";
    case ImageFormat::Pgm:
        return pixels == PixelLayout::YUV422Packed ? "ppm" : "pgm";
    case ImageFormat::Raw:
        break;
    }
    return "raw";
}

PixelLayout ResolveLayout(const ImageLayout& layout, std::size_t size) {
    const std::size_t pixelCount = std::size_t{layout.width} * layout.height;
    PixelLayout pixels = layout.pixels;
    if (pixels == PixelLayout::FromImageSize && pixelCount != 0)
        pixels = size == pixelCount * 2 ? PixelLayout::Mono16 : PixelLayout::Mono8;
    if (pixelCount == 0 || size != pixelCount * BytesPerPixel(pixels)) {
        throw CommandFailed("an image of " + std::to_string(size) + " bytes does not fit " +
                            std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                            " pixels; use --format raw");
    }
    return pixels;
}

namespace {

const char* PixelFormatName(PixelLayout pixels) {
    switch (pixels) {
    case PixelLayout::Mono8:
        return "Mono8";
    case PixelLayout::Mono16:
        return "Mono16";
    case PixelLayout::YUV422Packed:
        return "YUV422Packed";
    case PixelLayout::FromImageSize:
        break;
    }
    return "unknown";
}

// ISO 8601 in UTC with microseconds: "2024-05-01T12:00:00.123456Z".
std::string TimeStamp(std::chrono::system_clock::time_point time) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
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
std::vector<TextChunk> TextChunks(const ImageRecord& record) {
    std::vector<TextChunk> texts;
    const nlohmann::json entries = RecordEntries(record);  // items() refers to it
    for (const auto& [key, value] : entries.items())
        texts.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    return texts;
}

std::string Sidecar(const ImageLayout& layout, const ImageRecord& record, std::size_t size) {
    PixelLayout pixels = layout.pixels;
    try {
        pixels = ResolveLayout(layout, size);
    } catch (const CommandFailed&) {
        pixels = PixelLayout::FromImageSize;  // bytes the layout cannot explain: say so
    }
    nlohmann::json sidecar = {
        {"width", layout.width}, {"height", layout.height}, {"pixelFormat", PixelFormatName(pixels)}, {"bytes", size}};
    sidecar.update(RecordEntries(record));
    return sidecar.dump(2) + "\n";
}

}  // namespace

std::filesystem::path WriteImage(const std::filesystem::path& path, ImageFormat format, const ImageLayout& layout,
                                 const ImageRecord& record, const std::uint8_t* bytes, std::size_t size) {
    std::filesystem::path file = path;
    if (format == ImageFormat::Raw) {
        file += ".raw";
        std::filesystem::path sidecar = path;
        sidecar += ".json";
        const std::string text = Sidecar(layout, record, size);
        WriteAtomically(file, [&](const auto& to, const auto& name) { WriteBytes(to, name, bytes, size); });
        WriteAtomically(sidecar,
                        [&](const auto& to, const auto& name) { WriteBytes(to, name, text.data(), text.size()); });
        return file;
    }
    const PixelLayout pixels = ResolveLayout(layout, size);
    file += "." + FileExtension(format, pixels);
    WriteAtomically(file, [&](const auto& to, const auto& name) {
        if (format == ImageFormat::Png)
            WritePng(to, name, pixels, layout, TextChunks(record), bytes);
        else
            WriteNetpbm(to, name, pixels, layout, bytes);
    });
    return file;
}

}  // namespace OrvCam
