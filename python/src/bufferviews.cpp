#include "bufferviews.h"

#include <Python.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace py = pybind11;

namespace OrvPython {
namespace {

bool SameKey(const ViewKey& a, const ViewKey& b) {
    return a.buffer == b.buffer && a.size == b.size && a.pixelFormatValue == b.pixelFormatValue && a.width == b.width &&
           a.height == b.height;
}

// A weak reference would reach a parked view after its callback.
bool HasWeakReferences(PyObject* object) {
    const Py_ssize_t offset = Py_TYPE(object)->tp_weaklistoffset;
    return offset > 0 && *reinterpret_cast<PyObject**>(reinterpret_cast<char*>(object) + offset) != nullptr;
}

}  // namespace

BufferView::BufferView(const ViewKey& key, py::object array, py::object base)
    : m_key(key), m_array(std::move(array)), m_base(std::move(base)), m_made(LayoutOf(m_array)) {}

BufferView::Layout BufferView::LayoutOf(py::handle array) {
    const py::detail::PyArray_Proxy* const fields = py::detail::array_proxy(array.ptr());
    Layout layout;
    layout.data = fields->data;
    layout.type = fields->descr;
    layout.flags = fields->flags;
    layout.rank = fields->nd;
    std::copy_n(fields->dimensions, std::min(fields->nd, 3), layout.shape);
    std::copy_n(fields->strides, std::min(fields->nd, 3), layout.strides);
    return layout;
}

bool BufferView::Layout::operator==(const Layout& other) const {
    return data == other.data && type == other.type && flags == other.flags && rank == other.rank &&
           std::equal(shape, shape + 3, other.shape) && std::equal(strides, strides + 3, other.strides);
}

bool BufferView::Unreferenced() const {
    // The base's references: this view's and the array's.
    return m_array.ref_count() == 1 && m_base.ref_count() == 2 && !HasWeakReferences(m_array.ptr()) &&
           LayoutOf(m_array) == m_made;
}

BufferView BufferViews::Take(const ViewKey& key) {
    // An image without a buffer (null marks an empty slot) has no view to park.
    if (key.buffer == nullptr) return {};
    const auto slot = std::find(m_buffers.begin(), m_buffers.end(), key.buffer);
    if (slot == m_buffers.end()) return {};
    *slot = nullptr;
    BufferView view = std::exchange(m_views[static_cast<std::size_t>(slot - m_buffers.begin())], BufferView());
    // The same buffer with another image size or format: that view is of no more use.
    if (!SameKey(view.Key(), key)) return {};
    return view;
}

void BufferViews::Park(BufferView view) {
    if (view.Key().buffer == nullptr) return;
    auto slot = std::find(m_buffers.begin(), m_buffers.end(), nullptr);
    if (slot == m_buffers.end()) {
        slot = m_buffers.begin() + static_cast<std::ptrdiff_t>(m_nextEvicted);
        m_nextEvicted = (m_nextEvicted + 1) % kSlots;
    }
    *slot = view.Key().buffer;
    m_views[static_cast<std::size_t>(slot - m_buffers.begin())] = std::move(view);
}

void BufferViews::Clear() {
    m_buffers.fill(nullptr);
    m_views.fill(BufferView());
}

}  // namespace OrvPython
