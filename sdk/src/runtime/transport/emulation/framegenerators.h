// The test images of the emulated cameras: one pattern generator per TestImageSelector entry,
// behind one small interface. The table of patterns heads framepatterns.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/transport.h"

namespace OrvSdk::Emulation {

// Every frame starts with its frame number, little endian, in this many bytes (fewer when the
// frame is smaller), written over the pattern.
inline constexpr std::size_t kFrameCounterBytes = 8;

class IFrameGenerator {
public:
    virtual ~IFrameGenerator() = default;
    // Writes frame `frameNumber` of the pattern into the buffer, which holds at least
    // layout.imageSize bytes; the layout has passed CheckFrameLayout. One thread at a time:
    // the generator keeps what it encoded for the frames that follow, and allocates only for
    // a layout larger than any before.
    virtual void Generate(void* buffer, const FrameLayout& layout, std::uint64_t frameNumber) const = 0;
};

// The generator of a TestImageSelector entry; RuntimeException for an entry without a pattern.
std::unique_ptr<IFrameGenerator> MakeFrameGenerator(const std::string& testImage);

// RuntimeException when the generators cannot write frames of this layout: a pixel format
// they do not encode, a packed format's width that is not whole groups of pixels, no pixels,
// or an image size too small for them.
void CheckFrameLayout(const FrameLayout& layout);

}  // namespace OrvSdk::Emulation
