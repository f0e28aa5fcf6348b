// The image a Python program receives: borrowed from the SDK during the image callback (its
// array a view of the SDK's buffer, no copy), or owning the frame of the grab iterator (its
// array a view of the image's kept buffer, no copy either).
//
// What a borrowed image guarantees: while the callback runs, `array` is a writable NumPy view
// of the SDK's buffer. When the callback returns the image is released: every member (`array`,
// `copy()`, `size`, the facts) raises ValueError from then on. A view kept past
// the callback (or a slice of it: every view chains to one base object) stays valid with its
// own image's bytes: at the end of the callback the base takes shared ownership of the buffer
// (GrabResultWrapper::GetSharedBuffer), the SDK grabs on into another buffer, and the memory
// stays the image's until the last view goes, also past close and the camera's deletion. An
// image whose views all went with the callback costs nothing of this: its view waits for the
// next image in the same buffer instead (bufferviews.h).
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>

#include <orvpylonwrapper3x/orvimagefacts.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include "bufferviews.h"
#include "framequeue.h"

namespace OrvPython {

// Imports NumPy and makes the array types, on the importing thread: made first on two grab
// threads at once, the one that imports would wait for the interpreter lock that the other,
// waiting for the same types, holds.
void PrepareArrayTypes();

class Image {
public:
    // Valid until Release; the result belongs to the SDK. The array's shape comes from the
    // image's facts (size, GenICam pixel format number), image by image; its view is taken
    // from the parked views and goes back there when nobody kept it.
    Image(GrabResultWrapper& result, BufferViews& views);
    // The array it hands out owns the frame and its buffer (with the GIL held).
    explicit Image(HandedOutFrame frame);

    // The image in the shape and type its pixel format means (the bytes in one dimension for
    // a packed or unknown format).
    pybind11::object Array();
    // A packed mono format's values as a new uint16 (height, width) array; the array itself
    // for a format that is not packed. ValueError for an unknown format or bytes that do not
    // fit the image.
    pybind11::object Unpacked();
    pybind11::object Copy();
    bool Succeeded();
    std::wstring ErrorDescription();
    std::uint64_t Size();
    // What the image is: its size, place, format, frame number and time stamps.
    Orvane::ImageFacts Facts();

    // The end of the callback, still inside it: the image no longer reaches the grab result,
    // a view of the buffer still referenced keeps the buffer, and one nobody kept is parked.
    void Release();
    // A released borrowed image that nobody holds, lent to the next callback's result.
    void Lend(GrabResultWrapper& result, BufferViews& views) {
        m_result = &result;
        m_views = &views;
    }

private:
    GrabResultWrapper& Borrowed();

    GrabResultWrapper* m_result = nullptr;  // borrowed; null once released and for a frame
    BufferViews* m_views = nullptr;         // borrowed, until released
    bool m_borrowed;
    BufferView m_view;               // borrowed: the view of the buffer, taken or made on first use
    pybind11::object m_array;        // a frame: the view that owns it
    const Frame* m_frame = nullptr;  // a frame: what the grab result said, as long as m_array
};

}  // namespace OrvPython
