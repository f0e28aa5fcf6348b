#include "image.h"

#include <pybind11/numpy.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>

namespace py = pybind11;

namespace OrvPython {
namespace {

constexpr const char* kReleasedText =
    "the image was valid only during the callback that received it; keep image.copy() instead";

// The image's bytes as a uint8 array of the layout's shape, or of one dimension when the
// size does not match it.
py::array_t<std::uint8_t> MakeArray(const ImageLayout& layout, void* data, std::uint64_t size, py::handle base) {
    const auto elements = static_cast<std::uint64_t>(
        std::accumulate(layout.shape.begin(), layout.shape.end(), py::ssize_t{1}, std::multiplies<>()));
    std::vector<py::ssize_t> shape = layout.shape;
    if (shape.empty() || elements != size) shape = {static_cast<py::ssize_t>(size)};
    return py::array_t<std::uint8_t>(shape, static_cast<std::uint8_t*>(data), base);
}

constexpr const char* kViewBaseName = "orvpylonwrapper3x.image_buffer";

// The view base's destructor: lets go of the buffer's ownership, if the base took it.
void ReleaseKeptBuffer(PyObject* base) noexcept {
    delete static_cast<std::shared_ptr<void>*>(PyCapsule_GetContext(base));
}

}  // namespace

Image::Image(GrabResultWrapper& result, ImageLayout layout)
    : m_result(&result), m_borrowed(true), m_layout(std::move(layout)) {}

Image::Image(std::unique_ptr<Frame> frame, const ImageLayout& layout)
    : m_borrowed(false),
      m_succeeded(frame->succeeded),
      m_errorDescription(std::move(frame->errorDescription)),
      m_size(frame->bytes.size()),
      m_facts(std::move(frame->facts)) {
    void* data = frame->bytes.data();
    // The array owns the frame: its bytes are handed out where the grab thread copied them.
    const py::capsule owner(frame.release(), [](void* owned) { delete static_cast<Frame*>(owned); });
    m_array = MakeArray(layout, data, m_size, owner);
}

GrabResultWrapper& Image::Borrowed() {
    if (m_result == nullptr) throw py::value_error(kReleasedText);
    return *m_result;
}

py::object Image::Array() {
    if (!m_borrowed) return m_array;
    GrabResultWrapper& result = Borrowed();
    if (!m_array) {
        // Every view of the buffer, slices included, has this object as its base: its
        // reference count tells at the end of the callback whether a view survives.
        void* const buffer = result.GetBuffer();
        m_viewBase = py::capsule(buffer, kViewBaseName, ReleaseKeptBuffer);
        m_array = MakeArray(m_layout, buffer, result.GetImageSize(), m_viewBase);
    }
    return m_array;
}

py::object Image::Copy() {
    const py::object array = Array();
    return array.attr("copy")();
}

bool Image::Succeeded() { return m_borrowed ? Borrowed().GrabSucceeded() : m_succeeded; }

std::wstring Image::ErrorDescription() { return m_borrowed ? Borrowed().GetErrorDescription() : m_errorDescription; }

std::uint64_t Image::Size() { return m_borrowed ? Borrowed().GetImageSize() : m_size; }

Orvane::ImageFacts Image::Facts() { return m_borrowed ? Orvane::GetImageFacts(Borrowed()) : m_facts; }

void Image::Release() {
    GrabResultWrapper* const result = std::exchange(m_result, nullptr);
    const py::object base = std::exchange(m_viewBase, py::object());
    if (!base) return;
    m_array = py::object();
    if (base.ref_count() > 1) {
        // A view outlives the callback: its base keeps the buffer. Only then, so that the
        // images nobody keeps cost no allocation.
        auto kept = std::make_unique<std::shared_ptr<void>>(result->GetSharedBuffer());
        if (PyCapsule_SetContext(base.ptr(), kept.get()) != 0) throw py::error_already_set();
        [[maybe_unused]] const std::shared_ptr<void>* const baseOwns = kept.release();
    }
}

}  // namespace OrvPython
