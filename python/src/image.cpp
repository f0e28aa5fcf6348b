#include "image.h"

#include <pybind11/numpy.h>

#include <orvpylonwrapper3x/orvpixelformats.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace OrvPython {
namespace {

constexpr const char* kReleasedText =
    "the image was valid only during the callback that received it; keep image.copy() instead";

// The format of the facts, when its array can be the image's shape: null for a format the
// module does not know and for bytes that do not fit the image's size in it.
const Orvane::PixelFormatInfo* FittingFormat(const Orvane::ImageFacts& facts, std::uint64_t size) {
    const Orvane::PixelFormatInfo* format = Orvane::FindPixelFormat(facts.pixelFormatValue);
    const std::uint64_t pixelCount = std::uint64_t{facts.width} * facts.height;
    if (format == nullptr || pixelCount == 0 || size != Orvane::PixelFormatBytes(*format, pixelCount)) return nullptr;
    return format;
}

struct Types {
    py::dtype bytes{"u1"};
    py::dtype littleEndian16{"<u2"};
};

// Made once: a type parsed from its name for each image would cost more than the array. Never
// freed: the interpreter may be gone when the process ends.
const Types& ArrayTypes() {
    static const Types* const types = new Types();
    return *types;
}

// The array the image's pixel format means: (height, width) of uint8 or little-endian
// uint16 values for one channel, (height, width, channels) of uint8 for more; the bytes in
// one dimension for a packed format, an unknown one, or bytes that do not fit.
py::array MakeArray(const Orvane::ImageFacts& facts, void* data, std::uint64_t size, py::handle base) {
    const Orvane::PixelFormatInfo* format = FittingFormat(facts, size);
    if (format == nullptr || format->packing != Orvane::PixelPacking::None)
        return py::array_t<std::uint8_t>(static_cast<py::ssize_t>(size), static_cast<std::uint8_t*>(data), base);
    std::vector<py::ssize_t> shape = {static_cast<py::ssize_t>(facts.height), static_cast<py::ssize_t>(facts.width)};
    if (format->channels > 1) shape.push_back(format->channels);
    const bool wide = format->bitsPerPixel / format->channels == 16;
    return py::array(wide ? ArrayTypes().littleEndian16 : ArrayTypes().bytes, shape, data, base);
}

std::string FormatName(const Orvane::ImageFacts& facts) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08X", facts.pixelFormatValue);
    return (facts.pixelFormat.empty() ? std::string("unnamed") : facts.pixelFormat) + " (" + number + ")";
}

constexpr const char* kViewBaseName = "orvpylonwrapper3x.image_buffer";

// The view base's destructor: lets go of the buffer's ownership, if the base took it.
void ReleaseKeptBuffer(PyObject* base) noexcept {
    delete static_cast<std::shared_ptr<void>*>(PyCapsule_GetContext(base));
}

}  // namespace

void PrepareArrayTypes() { ArrayTypes(); }

Image::Image(GrabResultWrapper& result, BufferViews& views) : m_result(&result), m_views(&views), m_borrowed(true) {}

Image::Image(HandedOutFrame frame) : m_borrowed(false), m_frame(frame.get()) {
    // The array owns the frame and with it the image's kept buffer; the frame goes back to its
    // queue with the array.
    const py::capsule owner(frame.release(), [](void* owned) { FrameReturn{}(static_cast<Frame*>(owned)); });
    m_array = MakeArray(m_frame->facts, m_frame->buffer.get(), m_frame->size, owner);
}

GrabResultWrapper& Image::Borrowed() {
    if (m_result == nullptr) throw py::value_error(kReleasedText);
    return *m_result;
}

py::object Image::Array() {
    if (!m_borrowed) return m_array;
    GrabResultWrapper& result = Borrowed();
    if (!m_view) {
        void* const buffer = result.GetBuffer();
        const Orvane::ImageFacts facts = Orvane::GetImageFacts(result);
        const ViewKey key{buffer, facts.payloadSize, facts.pixelFormatValue, facts.width, facts.height};
        m_view = m_views->Take(key);
        if (!m_view) {
            // Every view of the buffer, slices included, chains to this object: its reference
            // count tells at the end of the callback whether a view survives.
            py::capsule base(buffer, kViewBaseName, ReleaseKeptBuffer);
            py::array array = MakeArray(facts, buffer, key.size, base);
            m_view = BufferView(key, std::move(array), std::move(base));
        }
    }
    return m_view.Array();
}

py::object Image::Unpacked() {
    py::array array = Array();  // returned as it is for a format that is not packed
    const Orvane::ImageFacts facts = Facts();
    const Orvane::PixelFormatInfo* format = FittingFormat(facts, static_cast<std::uint64_t>(array.nbytes()));
    if (format == nullptr) {
        throw py::value_error("the pixel format " + FormatName(facts) + " is unknown, or an image of " +
                              std::to_string(array.nbytes()) + " bytes does not fit " + std::to_string(facts.width) +
                              " x " + std::to_string(facts.height) + " pixels of it");
    }
    if (format->packing == Orvane::PixelPacking::None) return array;
    py::array_t<std::uint16_t> values({static_cast<py::ssize_t>(facts.height), static_cast<py::ssize_t>(facts.width)});
    Orvane::UnpackPixels(*format, static_cast<const std::uint8_t*>(array.data()),
                         static_cast<std::uint64_t>(array.nbytes()), std::uint64_t{facts.width} * facts.height,
                         values.mutable_data());
    return values;
}

py::object Image::Copy() {
    const py::object array = Array();
    return array.attr("copy")();
}

bool Image::Succeeded() { return m_borrowed ? Borrowed().GrabSucceeded() : m_frame->succeeded; }

std::wstring Image::ErrorDescription() {
    return m_borrowed ? Borrowed().GetErrorDescription() : m_frame->errorDescription;
}

std::uint64_t Image::Size() { return m_borrowed ? Borrowed().GetImageSize() : m_frame->size; }

Orvane::ImageFacts Image::Facts() { return m_borrowed ? Orvane::GetImageFacts(Borrowed()) : m_frame->facts; }

void Image::Release() {
    GrabResultWrapper* const result = std::exchange(m_result, nullptr);
    BufferViews* const views = std::exchange(m_views, nullptr);
    BufferView view = std::exchange(m_view, BufferView());
    if (!view) return;
    if (view.Unreferenced()) {
        views->Park(std::move(view));
        return;
    }
    const py::object base = view.Base();
    view = BufferView();
    if (base.ref_count() > 1) {
        // A view outlives the callback: its base keeps the buffer. Only then, so that the
        // images nobody keeps cost no allocation.
        auto kept = std::make_unique<std::shared_ptr<void>>(result->GetSharedBuffer());
        if (PyCapsule_SetContext(base.ptr(), kept.get()) != 0) throw py::error_already_set();
        [[maybe_unused]] const std::shared_ptr<void>* const baseOwns = kept.release();
    }
}

}  // namespace OrvPython
