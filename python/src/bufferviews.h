// The NumPy views of the SDK's buffers that an image callback made and nobody kept, parked for
// the next image in the same buffer: the grab engine lends the few buffers of its pool over and
// over, and making a view costs more than the rest of a Python callback. Used with the GIL held.
#pragma once

#include <pybind11/numpy.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace OrvPython {

// What a view of a buffer shows: the buffer and the facts its shape and type come from.
struct ViewKey {
    const void* buffer = nullptr;
    std::uint64_t size = 0;
    std::uint32_t pixelFormatValue = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// An array over a buffer and its base, which every view of that array (slices included)
// chains to.
class BufferView {
public:
    BufferView() = default;
    BufferView(const ViewKey& key, pybind11::object array, pybind11::object base);

    explicit operator bool() const { return static_cast<bool>(m_array); }
    const ViewKey& Key() const { return m_key; }
    const pybind11::object& Array() const { return m_array; }
    const pybind11::object& Base() const { return m_base; }
    // Whether nothing but this holds the array or its base, weakly or not, and the array is
    // as it was made (a callback may set its shape, strides, type or flags in place).
    bool Unreferenced() const;

private:
    // What a callback can change of an array in place.
    struct Layout {
        const void* data = nullptr;
        const void* type = nullptr;
        int flags = 0;
        pybind11::ssize_t rank = 0;
        pybind11::ssize_t shape[3] = {};
        pybind11::ssize_t strides[3] = {};
        bool operator==(const Layout& other) const;
    };
    static Layout LayoutOf(pybind11::handle array);

    ViewKey m_key;
    pybind11::object m_array;  // a NumPy array
    pybind11::object m_base;
    Layout m_made;
};

class BufferViews {
public:
    // The view parked for this key, taken out of the park; an empty one when there is none.
    BufferView Take(const ViewKey& key);
    // A view that nothing else references; when the park is full, one of the parked goes.
    void Park(BufferView view);
    void Clear();

private:
    // More than the grab engine's pool holds, so that a pool lent round after round always
    // finds its views; a park that overflows (another pool, image sizes that change) lets one go.
    static constexpr std::size_t kSlots = 16;
    // Each slot's buffer (null for an empty slot) apart from its view: searched image by
    // image, just after the camera wrote a frame through the caches, in two cache lines.
    std::array<const void*, kSlots> m_buffers{};
    std::array<BufferView, kSlots> m_views;
    std::size_t m_nextEvicted = 0;
};

}  // namespace OrvPython
