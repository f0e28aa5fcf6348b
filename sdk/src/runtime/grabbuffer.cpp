// Grab buffers: page-aligned (copies from and into them run at full speed), on transparent
// huge pages from 2 MiB on (a frame then meets one TLB entry per 2 MiB, and faulting the
// buffer in takes one fault per huge page), faulted in at allocation.
#include "runtime/grabbuffer.h"

#include <limits>

#include "runtime/os/os.h"

namespace OrvSdk {
namespace {

constexpr std::size_t kPageSize = 4096;
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

}  // namespace

GrabBuffer AllocateGrabBuffer(std::size_t size) {
    if (size > std::numeric_limits<std::size_t>::max() - kPageSize) return nullptr;
    // Whole pages; a huge page's alignment, but not its size (a tail past the last huge page
    // stays on small pages rather than wasting up to 2 MiB per buffer).
    const std::size_t rounded = (size + kPageSize - 1) / kPageSize * kPageSize;
    const std::size_t alignment = size >= kHugePageSize ? kHugePageSize : kPageSize;
    std::byte* memory = Os::AllocateBufferMemory(alignment, rounded);
    if (memory == nullptr) return nullptr;
    GrabBuffer buffer(memory);
    // Advice only: where the system offers no huge pages the buffer stays on small ones.
    if (alignment == kHugePageSize) Os::AdviseHugePages(memory, rounded);
    // One write per page faults it in (a huge page at its first); the frames overwrite it.
    for (std::size_t offset = 0; offset < rounded; offset += kPageSize) buffer.get()[offset] = std::byte{0};
    return buffer;
}

}  // namespace OrvSdk
