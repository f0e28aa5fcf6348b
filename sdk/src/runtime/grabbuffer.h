// The memory of one image buffer of the grab engine: plain heap memory that std::free releases,
// so that a buffer handed over to a receiver needs no code of the runtime to go.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace OrvSdk {

struct FreeGrabBuffer {
    void operator()(std::byte* buffer) const { std::free(buffer); }
};
using GrabBuffer = std::unique_ptr<std::byte, FreeGrabBuffer>;

// A buffer of at least `size` bytes with every page already faulted in, so that the first
// frames written into it cost no more than the later ones; on huge pages where the system
// offers them for buffers of 2 MiB and more. Its contents are unspecified. nullptr without
// memory.
GrabBuffer AllocateGrabBuffer(std::size_t size);

}  // namespace OrvSdk
