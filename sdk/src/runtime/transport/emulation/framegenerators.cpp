// Frames as a pure write pass: each row is a copy of a slice of an encoded strip (patterns of
// shifted rows) or a fill of one encoded colour (patterns of uniform rows). The strips and the
// colours of the rows are encoded before the rows are written, where the patterns' colour
// functions and the encoders are called; patterns that stand still or slide keep their strips
// from frame to frame, so a frame of theirs calls neither.
//
// Where a pattern's rows repeat down the frame and its frames stand still or slide by a row's
// shift, a frame is a window of one block of encoded rows, repeated: it is then written in a few
// long copies of the block's rows instead of one copy per row. A long copy writes whole cache
// lines without first reading them (the processor's string copy), which row-sized copies do not:
// at 640 x 480 Mono8 a frame took 3.9 microseconds in rows and takes 2.5 in runs on the machine
// this was measured on, where a memcpy of the frame takes 2.4.
#include "runtime/transport/emulation/framegenerators.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include <GenICam/GenericException.h>

#include "runtime/transport/emulation/framepatterns.h"

namespace OrvSdk::Emulation {
namespace {

// The block of repeated rows is kept no larger than this, so that it stays in the core's cache
// from frame to frame (an encoded row is taken whole, however long).
constexpr std::size_t kRowBlockBytes = std::size_t{256} << 10;
constexpr std::size_t kCacheLineBytes = 64;

std::uint64_t LargestShift(const RowShift& shift, std::uint32_t height) {
    return std::min<std::uint64_t>(shift.cycle - 1, (height - 1) / shift.band) * shift.step;
}

// After how many rows a frame's encoded rows repeat, where its frames are windows of those
// repeating rows; 0 where they are not, or repeat only further down than the frame reaches.
// Standing still, row y repeats at the end of the shift's cycle and of the encoding's period
// (a Bayer mosaic's two rows); a pattern that slides by one pixel a frame and shifts its rows by
// one pixel a row repeats after its period, frame f starting at row f mod period (not for a
// mosaic, whose rows would then swap their colours).
std::uint64_t RowsRepeatEvery(const Pattern& pattern, const PixelEncoding& encoding, std::uint32_t height) {
    if (pattern.structure != RowStructure::ShiftedRows) return 0;
    const RowShift& shift = pattern.shift;
    std::uint64_t rows = 0;
    if (pattern.motion == Motion::Still) {
        const std::uint64_t cycleRows = std::uint64_t{shift.band} * shift.cycle;
        if (cycleRows > height) return 0;
        rows = std::lcm(cycleRows, std::uint64_t{encoding.rowPeriod});
    } else if (pattern.motion == Motion::Slides && shift.band == 1 && shift.step == 1 && shift.cycle >= height &&
               encoding.rowPeriod == 1) {
        rows = pattern.period;
    }
    return rows <= height ? rows : 0;
}

// Encodes `count` pixels, from pattern pixel `first` of row 0 on, as row y of the encoding.
void EncodePixels(std::uint8_t* out, const PixelEncoding& encoding, const Pattern& pattern,
                  const PatternContext& context, std::uint64_t first, std::uint64_t count, std::uint32_t y) {
    Colour group[kMaxPixelsPerGroup];
    const std::uint32_t perGroup = encoding.pixelsPerGroup;
    for (std::uint64_t done = 0; done < count; done += perGroup) {
        const auto inGroup = static_cast<std::uint32_t>(std::min<std::uint64_t>(perGroup, count - done));
        for (std::uint32_t i = 0; i < inGroup; ++i) group[i] = pattern.at(context, first + done + i, 0);
        encoding.encodeGroup(out + BytesBefore(encoding, done), group, inGroup, y);
    }
}

void WriteFrameCounter(std::uint8_t* frame, std::uint64_t imageSize, std::uint64_t frameNumber) {
    const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(kFrameCounterBytes, imageSize));
    for (std::size_t i = 0; i < bytes; ++i) frame[i] = static_cast<std::uint8_t>(frameNumber >> (8 * i));
}

// What the encoded strips or row colours were made for; a frame of another layout, or any
// frame of a pattern that changes, makes them anew.
struct Prepared {
    const PixelEncoding* encoding = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Prepared& other) const {
        return encoding == other.encoding && width == other.width && height == other.height;
    }
};

class PatternGenerator final : public IFrameGenerator {
public:
    explicit PatternGenerator(const Pattern& pattern) : m_pattern(pattern) {}

    // The strips and row colours grow only for a larger layout than any before.
    void Generate(void* buffer, const FrameLayout& layout, std::uint64_t frameNumber) const override {
        const PixelEncoding& encoding = EncodingOf(layout.pixelFormatName);
        const Prepared wanted{&encoding, layout.width, layout.height};
        const bool keep = m_pattern.motion != Motion::Changes && wanted == m_prepared;
        m_prepared = wanted;
        // Still and sliding patterns are made from frame 0, shifted per frame.
        const PatternContext context{layout.width, layout.height,
                                     m_pattern.motion == Motion::Changes ? frameNumber : 0};
        auto* frame = static_cast<std::uint8_t*>(buffer);
        if (m_pattern.structure == RowStructure::UniformRows) {
            if (!keep) EncodeRowColours(encoding, context);
            FillRows(frame, encoding, layout);
        } else {
            if (!keep) {
                EncodeStrips(encoding, context);
                EncodeRowBlock(encoding, layout);
            }
            if (m_blockRows != 0) {
                CopyBlockRuns(frame, RowBytes(encoding, layout.width), layout, frameNumber);
                return;
            }
            CopyRows(frame, encoding, layout.width, layout.height, frameNumber);
        }
        WriteFrameCounter(frame, layout.imageSize, frameNumber);
    }

private:
    std::uint64_t LargestFrameShift() const { return m_pattern.motion == Motion::Slides ? m_pattern.period - 1 : 0; }

    // Strip (r, a) holds the pattern pixels from a on, encoded as row r of a Bayer period and in
    // groups from a on: a row whose first pixel is pattern pixel s is its slice from s on. The
    // last pixels of a width that is not whole groups are encoded alone, as a row ends: they
    // come from the tails, one per first pixel s and row of the period.
    void EncodeStrips(const PixelEncoding& encoding, const PatternContext& context) const {
        const std::uint32_t perGroup = encoding.pixelsPerGroup;
        const std::uint32_t period = encoding.rowPeriod;
        const std::uint64_t largestStart = LargestFrameShift() + LargestShift(m_pattern.shift, context.height);
        m_stripPixels = largestStart + context.width;
        // Whole groups: an encoder writes a lone last pixel's whole group.
        m_stripBytes = BytesBefore(encoding, (m_stripPixels + perGroup - 1) / perGroup * perGroup);
        m_strips.resize(m_stripBytes * period * perGroup);
        // Rows start only at whole groups unless the rows or the frames shift by single pixels.
        const bool anyAlignment = m_pattern.shift.step % perGroup != 0 || m_pattern.motion == Motion::Slides;
        const std::uint32_t alignments = anyAlignment ? perGroup : 1;
        for (std::uint32_t row = 0; row < period; ++row) {
            for (std::uint32_t alignment = 0; alignment < alignments; ++alignment) {
                EncodePixels(StripAt(row, alignment, perGroup), encoding, m_pattern, context, alignment,
                             m_stripPixels - alignment, row);
            }
        }
        const std::uint32_t lone = context.width % perGroup;
        m_tailBytes = RowBytes(encoding, context.width) - BytesBefore(encoding, context.width - lone);
        m_tailStarts = largestStart + 1;
        m_tails.resize(m_tailBytes * m_tailStarts * period);
        if (lone == 0) return;
        for (std::uint32_t row = 0; row < period; ++row) {
            for (std::uint64_t start = 0; start < m_tailStarts; ++start) {
                EncodePixels(&m_tails[(row * m_tailStarts + start) * m_tailBytes], encoding, m_pattern, context,
                             start + context.width - lone, lone, row);
            }
        }
    }

    std::uint8_t* StripAt(std::uint32_t row, std::uint32_t alignment, std::uint32_t perGroup) const {
        return &m_strips[(row * perGroup + alignment) * m_stripBytes];
    }

    // The row's place (shift, band, row of the period) advances by counting: no division per
    // row. Everything the loop reads is local: a member would be read again after each copy.
    void CopyRows(std::uint8_t* frame, const PixelEncoding& encoding, std::uint32_t width, std::uint32_t height,
                  std::uint64_t frameNumber) const {
        const PixelEncoding local = encoding;
        const std::uint32_t perGroup = local.pixelsPerGroup;
        const std::uint32_t period = local.rowPeriod;
        const RowShift shift = m_pattern.shift;
        const std::uint8_t* const strips = m_strips.data();
        const std::size_t stripBytes = m_stripBytes;
        const std::uint8_t* const tails = m_tails.data();
        const std::size_t tailBytes = m_tailBytes;
        const std::uint64_t tailStarts = m_tailStarts;
        const std::size_t rowBytes = RowBytes(local, width);
        const std::size_t sliceBytes = rowBytes - tailBytes;
        const std::uint64_t frameShift = m_pattern.motion == Motion::Slides ? frameNumber % m_pattern.period : 0;
        std::uint64_t rowShift = 0;
        std::uint32_t rowInBand = 0;
        std::uint32_t bandInCycle = 0;
        std::uint32_t rowInPeriod = 0;
        std::uint8_t* row = frame;
        for (std::uint32_t y = 0; y < height; ++y, row += rowBytes) {
            const std::uint64_t start = frameShift + rowShift;
            const auto alignment = static_cast<std::uint32_t>(start & (perGroup - 1));
            const std::uint8_t* const strip = strips + (rowInPeriod * perGroup + alignment) * stripBytes;
            std::memcpy(row, strip + BytesBefore(local, start - alignment), sliceBytes);
            if (tailBytes != 0) {
                std::memcpy(row + sliceBytes, tails + (rowInPeriod * tailStarts + start) * tailBytes, tailBytes);
            }
            rowInPeriod = rowInPeriod + 1 == period ? 0 : rowInPeriod + 1;
            if (++rowInBand < shift.band) continue;
            rowInBand = 0;
            if (++bandInCycle == shift.cycle) {
                bandInCycle = 0;
                rowShift = 0;
            } else {
                rowShift += shift.step;
            }
        }
    }

    // The repeating rows of frame 0, as many whole repeats as fit the block's bytes and the
    // frame (at least one); none where the rows do not repeat within the frame.
    void EncodeRowBlock(const PixelEncoding& encoding, const FrameLayout& layout) const {
        const std::uint64_t repeat = RowsRepeatEvery(m_pattern, encoding, layout.height);
        m_blockRows = 0;
        if (repeat == 0) return;
        const std::size_t rowBytes = RowBytes(encoding, layout.width);
        const std::uint64_t repeats = std::max<std::uint64_t>(
            1, std::min<std::uint64_t>(layout.height / repeat, kRowBlockBytes / (repeat * rowBytes)));
        m_blockRows = static_cast<std::uint32_t>(repeat * repeats);
        m_rowBlock.resize(rowBytes * m_blockRows);
        CopyRows(m_rowBlock.data(), encoding, layout.width, m_blockRows, 0);
    }

    // Frame f is the block's rows from f mod period on (from its first row for a pattern that
    // stands still), the block repeated down the frame. The frame counter goes into the first
    // cache line right after it: written after the whole frame, it would find the line gone to
    // a farther cache and wait for it.
    void CopyBlockRuns(std::uint8_t* frame, std::size_t rowBytes, const FrameLayout& layout,
                       std::uint64_t frameNumber) const {
        const std::size_t blockBytes = rowBytes * m_blockRows;
        const std::size_t frameBytes = rowBytes * layout.height;
        const std::uint64_t firstRow = m_pattern.motion == Motion::Slides ? frameNumber % m_pattern.period : 0;
        std::size_t from = static_cast<std::size_t>(firstRow) * rowBytes;
        const auto copy = [&](std::size_t begin, std::size_t end) {
            for (std::size_t at = begin; at < end;) {
                const std::size_t bytes = std::min(blockBytes - from, end - at);
                std::memcpy(frame + at, m_rowBlock.data() + from, bytes);
                at += bytes;
                from = from + bytes == blockBytes ? 0 : from + bytes;
            }
        };
        const std::size_t head = std::min(kCacheLineBytes, frameBytes);
        copy(0, head);
        WriteFrameCounter(frame, layout.imageSize, frameNumber);
        copy(head, frameBytes);
    }

    // One group per row, as many of its pixels as the row has: the row's colour encoded.
    void EncodeRowColours(const PixelEncoding& encoding, const PatternContext& context) const {
        const std::uint32_t count = std::min(encoding.pixelsPerGroup, context.width);
        m_colourBytes = BytesBefore(encoding, count);
        m_rowColours.resize(m_colourBytes * context.height);
        for (std::uint32_t y = 0; y < context.height; ++y) {
            std::array<Colour, kMaxPixelsPerGroup> group;
            group.fill(m_pattern.at(context, 0, y));
            encoding.encodeGroup(&m_rowColours[m_colourBytes * y], group.data(), count, y);
        }
    }

    // The row's colour, then copies in doubling runs (a memset for colours of one byte).
    void FillRows(std::uint8_t* frame, const PixelEncoding& encoding, const FrameLayout& layout) const {
        const std::size_t rowBytes = RowBytes(encoding, layout.width);
        for (std::uint32_t y = 0; y < layout.height; ++y) {
            std::uint8_t* row = frame + rowBytes * y;
            const std::uint8_t* colour = &m_rowColours[m_colourBytes * y];
            if (m_colourBytes == 1) {
                std::memset(row, colour[0], rowBytes);
                continue;
            }
            std::memcpy(row, colour, m_colourBytes);
            for (std::size_t filled = m_colourBytes; filled < rowBytes;) {
                const std::size_t run = std::min(filled, rowBytes - filled);
                std::memcpy(row + filled, row, run);
                filled += run;
            }
        }
    }

    const Pattern& m_pattern;
    mutable Prepared m_prepared;
    mutable std::vector<std::uint8_t> m_strips;
    mutable std::uint64_t m_stripPixels = 0;
    mutable std::size_t m_stripBytes = 0;
    mutable std::vector<std::uint8_t> m_tails;
    mutable std::size_t m_tailBytes = 0;
    mutable std::uint64_t m_tailStarts = 0;
    mutable std::vector<std::uint8_t> m_rowBlock;
    mutable std::uint32_t m_blockRows = 0;  // 0: the rows are copied one by one
    mutable std::vector<std::uint8_t> m_rowColours;
    mutable std::size_t m_colourBytes = 0;
};

}  // namespace

std::unique_ptr<IFrameGenerator> MakeFrameGenerator(const std::string& testImage) {
    return std::make_unique<PatternGenerator>(PatternOf(testImage));
}

void CheckFrameLayout(const FrameLayout& layout) {
    const PixelEncoding& encoding = EncodingOf(layout.pixelFormatName);
    if (layout.width == 0 || layout.height == 0) {
        ORV_SDK_THROW(RuntimeException, "The emulated camera cannot produce an image of " +
                                            std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                                            " pixels");
    }
    // A packed row that ended inside a byte would make the frame a different bit stream than
    // the packed image the format means.
    if (encoding.bitsPerPixel % 8 != 0 && layout.width % encoding.pixelsPerGroup != 0) {
        ORV_SDK_THROW(RuntimeException, "The emulated camera produces " + layout.pixelFormatName +
                                            " only in widths divisible by " + std::to_string(encoding.pixelsPerGroup) +
                                            ", not " + std::to_string(layout.width));
    }
    // The row size fits 64 bits; the row count is compared by division.
    const std::uint64_t rowBytes = RowBytes(encoding, layout.width);
    if (layout.imageSize / rowBytes < layout.height) {
        ORV_SDK_THROW(RuntimeException, "An image size of " + std::to_string(layout.imageSize) +
                                            " bytes is too small for " + std::to_string(layout.width) + " x " +
                                            std::to_string(layout.height) + " pixels of " + layout.pixelFormatName);
    }
}

}  // namespace OrvSdk::Emulation
