/*
 * Exposes the camera library to Python through pybind11. BindCamera is the entry point: it
 * registers the image, device information, feature and iterator types, then Camera with its
 * members, then the detection functions that hand out Camera objects. Calls from Python reach the
 * library through CameraObject, whose Run and RunFeature release the GIL, so the lambdas passed to
 * them must not touch Python objects. The parameter attributes are not written out but expanded
 * from ORV_PARAMETER_LIST, with names derived by AttributeName. Image and Camera also hook into
 * their type objects while these are being built, for the quick array getter and for garbage
 * collection.
 */
#include "camerabinding.h"

#include <pybind11/stl.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <orvpylonwrapper3x/orvdevicelist.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>
#include <orvpylonwrapper3x/parameterlist.h>

#include "cameraobject.h"
#include "errors.h"
#include "features.h"
#include "grabiterator.h"
#include "image.h"
#include "parameters.h"

namespace py = pybind11;

namespace OrvPython {
namespace {

using CameraPointer = std::shared_ptr<CameraObject>;
using CameraClass = py::class_<CameraObject, CameraPointer>;

// The device's texts are one byte per UTF-16 code unit (its low 8 bits): Latin-1 gives the
// characters up to U+00FF back.
py::str FromNarrow(const std::string& text) {
    // The decoder returns a new reference, which reinterpret_steal takes over without counting it
    // again. The byte 0xE9 becomes U+00E9 here, while pybind11's own std::string conversion
    // expects UTF-8 and would raise on such a byte standing alone. Needs the GIL.
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeLatin1(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr));
}

// A handle without data of its own: each property asks the camera again, under the feature lock.
// After the camera's release the properties therefore raise RuntimeError instead of giving old
// texts.
class DeviceInfo {
public:
    explicit DeviceInfo(CameraPointer camera) : m_camera(std::move(camera)) {}
    py::str ModelName() const {
        // RunFeature releases the GIL for the lambda only and has it back when it returns, so
        // FromNarrow may create the Python string. Calling FromNarrow inside the lambda would use
        // the Python API without the GIL.
        return FromNarrow(
            m_camera->RunFeature([](InstantCameraWrapperBase& c) { return c.GetDeviceInfo().GetModelName(); }));
    }
    py::str FriendlyName() const {
        return FromNarrow(
            m_camera->RunFeature([](InstantCameraWrapperBase& c) { return c.GetDeviceInfo().GetFriendlyName(); }));
    }

private:
    // Shared ownership: the camera lives on while Python keeps the device information, even if the
    // Camera object itself is gone.
    CameraPointer m_camera;
};

// Takes ownership of the detected camera. Call it with the GIL held, as the CameraObject made here
// has Python objects as members and the cast creates another.
py::object Wrap(std::unique_ptr<InstantCameraWrapperBase> camera) {
    if (!camera) return py::none();
    // The shared_ptr is also the class's holder, so Python shares the ownership that Create set
    // up, including its deleter. The last reference, from Python or C++, thus goes through
    // CameraObject::Destroy.
    return py::cast(CameraObject::Create(std::move(camera)));
}

// One read-only attribute per fact; each reads the facts of the image anew.
template <typename Value>
void BindFact(py::class_<Image>& image, const char* name, Value Orvane::ImageFacts::*member, const char* doc) {
    // The lambda captures only the member pointer and returns the fact by value, so Python gets a
    // copy that does not depend on the Image afterwards.
    image.def_property_readonly(
        name, [member](Image& self) { return self.Facts().*member; }, doc);
}

void BindImageFacts(py::class_<Image>& image) {
    using Orvane::ImageFacts;
    BindFact(image, "width", &ImageFacts::width, "The image's width in pixels.");
    BindFact(image, "height", &ImageFacts::height, "The image's height in pixels.");
    BindFact(image, "offset_x", &ImageFacts::offsetX, "The image's left edge on the sensor, in pixels.");
    BindFact(image, "offset_y", &ImageFacts::offsetY, "The image's top edge on the sensor, in pixels.");
    BindFact(image, "pixel_format", &ImageFacts::pixelFormat,
             "The pixel format's GenICam name, e.g. 'Mono8'; empty when the camera names none.");
    BindFact(image, "pixel_format_value", &ImageFacts::pixelFormatValue,
             "The pixel format's GenICam (PFNC) number, e.g. 0x01080001 for Mono8.");
    BindFact(image, "image_number", &ImageFacts::imageNumber, "1 for the first image after start_grabbing.");
    BindFact(image, "block_id", &ImageFacts::blockId, "The camera's number of the frame.");
    BindFact(image, "camera_timestamp", &ImageFacts::cameraTimeStamp, "The camera's clock, in its ticks.");
    BindFact(image, "camera_tick_frequency", &ImageFacts::cameraTickFrequency,
             "The camera's clock ticks per second; 0 when the camera does not say.");
    BindFact(image, "camera_timestamp_ns", &ImageFacts::cameraTimeStampNanoseconds,
             "The camera's clock in nanoseconds; None when its tick frequency is unknown.");
    BindFact(image, "host_timestamp_ns", &ImageFacts::hostTimeStamp,
             "The host's arrival time: nanoseconds of its monotonic clock (time.monotonic_ns).");
}

// The attribute table below stores this pointer and the type object goes on using it, so the text
// needs static storage.
constexpr const char* kArrayDoc =
    "The image as a NumPy array of the shape and type its pixel format means: uint8 (height, width) for 8-bit mono "
    "and Bayer formats, uint16 (height, width) for Mono10, Mono12, Mono14 and Mono16, uint8 (height, width, 3) for "
    "RGB8 and BGR8, uint8 (height, width, 2) for YUV422Packed; the bytes in one uint8 dimension for packed formats "
    "(see unpacked()) and formats the module does not know.";

// `array` is read image by image, mostly by callbacks that do little else: as an attribute of
// the type's own it is one C call, where a property bound through pybind11 would build an
// argument tuple and look the types up, which costs as much as the rest of such a callback.
PyObject* GetArray(PyObject* self, void* /*closure*/) {
    // No type check is needed for the cast: Python's attribute descriptor has already refused a
    // `self` that is not an Image. The default arguments pick the instance's first C++ value, the
    // Image.
    const py::detail::value_and_holder value = reinterpret_cast<py::detail::instance*>(self)->get_value_and_holder();
    // The interpreter calls this function directly, without pybind11's exception translation
    // around it. A C++ exception must not leave it through the interpreter's C frames.
    try {
        // release() gives up the reference without decrementing it, as the interpreter expects a
        // new reference from a getter and will drop it itself.
        return value.value_ptr<Image>()->Array().release().ptr();
    } catch (...) {
        // Works on the exception in flight, so it has to be called inside the catch block. The
        // null result then tells the interpreter that an error is set.
        SetErrorFromCurrentException();
        return nullptr;
    }
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays): the type object takes a C array
PyGetSetDef g_imageAttributes[] = {
    {"array", &GetArray, nullptr, kArrayDoc, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

void BindImage(py::module_& module) {
    py::class_<Image> image(
        module, "Image",
        "One grabbed image. In the image callback it is borrowed from the SDK: `array` is a view of the "
        "SDK's buffer without a copy, and every member raises ValueError after the callback. A view "
        "kept past the callback (or a slice of it) stays valid with its own image's bytes: that buffer "
        "is no longer reused and stays allocated until the last view of it goes. From Camera.grab() it "
        "keeps its own buffer in the same way, without a copy.",
        py::custom_type_setup([](PyHeapTypeObject* type) {
            // pybind11 runs this setup before it readies the type, which is when Python turns the
            // table into attributes; set later, `array` would not appear. The type keeps using the
            // table, hence its static storage. Its null setter makes `array` read-only and the
            // all-null entry ends it.
            type->ht_type.tp_getset = g_imageAttributes;
            // Only the module makes images (pybind11 without the type's constructor): one made from
            // Python would have no image behind its members.
            type->ht_type.tp_flags |= Py_TPFLAGS_DISALLOW_INSTANTIATION;
        }));
    image
        .def("unpacked", &Image::Unpacked,
             "The values of a packed mono format (Mono10p, Mono12p, Mono10Packed, Mono12Packed) as a new uint16 "
             "(height, width) array; the array itself for a format that is not packed. ValueError for a format "
             "the module does not know.")
        .def("copy", &Image::Copy, "A copy of the array that stays valid.")
        .def_property_readonly("succeeded", &Image::Succeeded, "Whether the image was grabbed without error.")
        .def_property_readonly("error_description", &Image::ErrorDescription,
                               "The SDK's text for a failed image (empty otherwise).")
        .def_property_readonly("size", &Image::Size, "The image's size in bytes.");
    BindImageFacts(image);
    PrepareArrayTypes();
}

void BindDeviceInfo(py::module_& module) {
    // No constructor is bound, so calling DeviceInfo from Python raises TypeError; instances come
    // from Camera.device_info.
    py::class_<DeviceInfo>(module, "DeviceInfo", "The camera's device information.")
        .def_property_readonly("model_name", &DeviceInfo::ModelName, "The camera's model name.")
        .def_property_readonly("friendly_name", &DeviceInfo::FriendlyName, "The camera's display name.");
}

void BindLifecycle(CameraClass& cls) {
    cls.def(
           "open", [](CameraObject& c) { c.Run([](InstantCameraWrapperBase& camera) { camera.Open(); }); },
           "Opens the camera (registers the notifications, then opens the device).")
        .def("close", &CameraObject::Close, "Closes the camera; grabbing stops first.")
        .def_property_readonly(
            "is_open",
            [](CameraObject& c) { return c.Run([](InstantCameraWrapperBase& camera) { return camera.IsOpen(); }); },
            "Whether the camera is open.")
        .def_property_readonly(
            "is_removed",
            [](CameraObject& c) {
                return c.Run([](InstantCameraWrapperBase& camera) { return camera.IsCameraDeviceRemoved(); });
            },
            "Whether the device was removed.")
        .def_property_readonly(
            "device_info", [](const CameraPointer& c) { return DeviceInfo(c); }, "The camera's device information.")
        .def_property_readonly(
            "features", &FeaturesOf,
            "Every feature of the camera by the camera's name: features[\"GevSCPSPacketSize\"].value.")
        .def(
            "__enter__",
            [](const CameraPointer& c) {
                // A camera opened before the `with` block is taken as it is, but __exit__ closes
                // it all the same.
                if (!c->Run([](InstantCameraWrapperBase& camera) { return camera.IsOpen(); }))
                    c->Run([](InstantCameraWrapperBase& camera) { camera.Open(); });
                // pybind11 finds the Python object already registered for this camera, so `with
                // cam as c` binds `c` to the same object as `cam`.
                return c;
            },
            "Opens the camera unless it is open.")
        .def(
            "__exit__",
            [](CameraObject& c, const py::args& /*exception*/) {
                // Both calls close the grab iterator's queue before they enter the library, so a
                // grab thread waiting for room there cannot block them. Nothing is returned, so
                // Python gets None and an exception from the `with` body goes on.
                if (c.IsGrabbing()) c.StopGrabbing();
                c.Close();
            },
            "Stops grabbing and closes the camera.");
}

void BindGrabbing(CameraClass& cls) {
    // The CameraObject methods bound here release the GIL themselves where they need to. A
    // call_guard that releases it as well would make Run release a GIL the thread no longer holds,
    // which is fatal. `count` None becomes an empty optional and selects the call without a limit;
    // 0 is a value and is passed on as 0.
    cls.def("start_grabbing", &CameraObject::StartGrabbing, py::arg("count") = py::none(),
            "Starts grabbing, `count` images or until stop_grabbing(); images go to on_image on the SDK's grab "
            "thread.")
        .def("stop_grabbing", &CameraObject::StopGrabbing, "Stops grabbing (also from inside the image callback).")
        .def_property_readonly("is_grabbing", &CameraObject::IsGrabbing, "Whether the camera is grabbing.")
        .def_property("on_image", &CameraObject::GetOnImage, &CameraObject::SetOnImage,
                      "The image callback fn(image) or None; called on the SDK's grab thread with the GIL taken. An "
                      "exception it raises is reported through sys.unraisablehook and grabbing goes on.")
        .def_property("on_removed", &CameraObject::GetOnRemoved, &CameraObject::SetOnRemoved,
                      "The removal callback fn() or None; called on an SDK thread when the device is removed.")
        .def(
            "grab",
            [](const CameraPointer& c, std::optional<std::uint64_t> count, std::optional<double> timeout,
               std::size_t queueSize) { return std::make_unique<GrabIterator>(c, count, timeout, queueSize); },
            py::arg("count") = py::none(), py::arg("timeout") = 5.0, py::arg("queue_size") = 16,
            "Starts grabbing and iterates over the images, each keeping its own buffer. `timeout` is the wait "
            "for each image in seconds (None: no limit); at most `queue_size` images wait to be taken, the grab "
            "thread waits for room beyond that.")
        .def(
            "apply_camera_interface_settings",
            [](CameraObject& c, std::int32_t packetSize, std::int32_t interPacketDelay) {
                const CameraInterfaceSettings settings{0, packetSize, interPacketDelay};
                // Capturing the local by reference is fine because Run calls the lambda before it
                // returns.
                c.Run([&settings](InstantCameraWrapperBase& camera) { camera.ApplyCameraInterfaceSettings(settings); });
            },
            py::arg("packet_size"), py::arg("inter_packet_delay"),
            "GigE cameras: writes the stream channel's packet size and inter-packet delay (nothing on IEEE 1394).")
        .def(
            "remove_factory_limit_gain",
            [](CameraObject& c, bool remove) {
                c.Run([remove](InstantCameraWrapperBase& camera) { camera.RemoveFactoryLimitGain(remove); });
            },
            py::arg("remove"), "GigE cameras: lifts (True) or restores (False) the factory limits of the gain range.");
}

// The attribute of a getter: its name without "Get" in snake case, an abbreviation kept as
// one word (GetAutoFunctionAOIOffsetX gives auto_function_aoi_offset_x).
std::string AttributeName(const std::string& getter) {
    // Drops three characters without checking that they are "Get", so the getters in the parameter
    // list must keep that prefix. A name shorter than three characters makes substr throw.
    const std::string name = getter.substr(3);
    // The cast matters where char is signed: std::isupper is undefined for negative values other
    // than EOF.
    const auto upper = [&name](std::size_t i) { return std::isupper(static_cast<unsigned char>(name[i])) != 0; };
    std::string attribute;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool wordStarts = i > 0 && upper(i) && (!upper(i - 1) || (i + 1 < name.size() && !upper(i + 1)));
        if (wordStarts) attribute += '_';
        attribute += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return attribute;
}

// The read-only attribute of a getter; its feature text names it in the docstring and repr.
template <typename Wrapper>
void BindGetter(CameraClass& cls, const char* getterName, Wrapper& (InstantCameraWrapperBase::*getter)(),
                const char* feature, const char* doc) {
    // Reading the attribute returns a parameter object that refers to the feature, not the
    // feature's value. `feature` is captured as a bare pointer, so it must be a string literal or
    // live as long; the temporary attribute name is only needed during this call.
    cls.def_property_readonly(
        AttributeName(getterName).c_str(),
        [getter, feature](const CameraPointer& c) { return Parameter<Wrapper>(c, getter, feature); }, doc);
}

// What each kind of getter names as its feature.
#define ORV_PY_FEATURE_Integer(Name) #Name
// The suffix is the Kind given in ORV_PARAMETER_LIST: a new kind needs its own macro here or
// BindGetters does not compile. Each must expand to a string literal, because ORV_PY_GETTER joins
// it with its neighbours into the docstring.
#define ORV_PY_FEATURE_Float(Name) #Name
#define ORV_PY_FEATURE_Boolean(Name) #Name
#define ORV_PY_FEATURE_Enumeration(Name) #Name
// This kind and the next ignore Name and give a fixed description instead.
#define ORV_PY_FEATURE_TestImage(Name) "TestImageSelector (0 = off, n = Testimage n)"
#define ORV_PY_FEATURE_MaxTestImage(Name) "the highest test image number (a constant)"

void BindGetters(CameraClass& cls) {
// Expanded once per list entry. An entry with kind Integer, getter GetWidth and name Width would
// bind the attribute `width` with the docstring "The camera feature Width."
#define ORV_PY_GETTER(Kind, Getter, Interface, Name)                                                    \
    BindGetter<Interface>(cls, #Getter, &InstantCameraWrapperBase::Getter, ORV_PY_FEATURE_##Kind(Name), \
                          "The camera feature " ORV_PY_FEATURE_##Kind(Name) ".");
    ORV_PARAMETER_LIST(ORV_PY_GETTER)
#undef ORV_PY_GETTER
}

#undef ORV_PY_FEATURE_MaxTestImage
#undef ORV_PY_FEATURE_TestImage
#undef ORV_PY_FEATURE_Enumeration
#undef ORV_PY_FEATURE_Boolean
#undef ORV_PY_FEATURE_Float
#undef ORV_PY_FEATURE_Integer

// The callbacks often refer to their camera (cam.on_image = lambda image: cam.stop_grabbing()):
// the collector must see them to free such a cycle.
void SetUpGarbageCollection(PyHeapTypeObject* heapType) {
    PyTypeObject* type = &heapType->ht_type;
    // The flag decides whether instances are allocated with the collector's header, so it has to
    // be set here, before the type is readied and any instance exists.
    type->tp_flags |= Py_TPFLAGS_HAVE_GC;
    type->tp_traverse = [](PyObject* self, visitproc visit, void* arg) {
        // An instance of a heap type owns a reference to its type, which the collector must count
        // too.
        Py_VISIT(Py_TYPE(self));
        // The collector may meet an instance that is allocated but has no C++ camera yet; casting
        // that one would fail.
        if (reinterpret_cast<py::detail::instance*>(self)->get_value_and_holder().holder_constructed()) {
            const auto& camera = py::cast<const CameraObject&>(py::handle(self));
            // GetOnImage returns a reference to the member, so the visit sees the pointer without
            // changing a reference count. Traversal must not create or drop references.
            Py_VISIT(camera.GetOnImage().ptr());
            Py_VISIT(camera.GetOnRemoved().ptr());
        }
        return 0;
    };
    type->tp_clear = [](PyObject* self) {
        if (reinterpret_cast<py::detail::instance*>(self)->get_value_and_holder().holder_constructed()) {
            auto& camera = py::cast<CameraObject&>(py::handle(self));
            // SetOnImage also clears the flag that DeliverImage tests, so later images no longer
            // take the GIL for a callback. None rather than an empty object keeps the is_none()
            // tests in CallPython and DeliverRemoval valid.
            camera.SetOnImage(py::none());
            camera.SetOnRemoved(py::none());
        }
        return 0;
    };
}

}  // namespace

// Call once per module, with the GIL held. DeviceInfo is registered before Camera so that pybind11
// can show its Python name, not the C++ one, in the signature of the getter that returns it.
void BindCamera(py::module_& module) {
    BindImage(module);
    BindDeviceInfo(module);
    BindFeatures(module);
    BindGrabIterator(module);
    CameraClass cls(module, "Camera",
                    "A camera found by detect_camera() or detect_camera_ex(). Use it as a context manager to open and "
                    "close it; the parameter attributes (width, exposure_time_abs, pixel_format, ...) keep it alive.",
                    py::custom_type_setup(SetUpGarbageCollection));
    BindLifecycle(cls);
    BindGrabbing(cls);
    BindGetters(cls);

    module.def(
        "detect_camera",
        [](const std::string& name) {
            std::unique_ptr<InstantCameraWrapperBase> camera;
            {
                // The inner block ends the release before Wrap, which needs the GIL. `name` is
                // already a C++ string, so the search touches no Python object. If the search
                // throws, unwinding takes the GIL back before pybind11 turns the exception into a
                // Python one.
                const py::gil_scoped_release release;
                camera = DetectCamera(name);
            }
            return Wrap(std::move(camera));
        },
        py::arg("name"),
        "A GigE camera whose user-defined name begins with `name`, else the first GigE camera, else the first IEEE "
        "1394 camera; None when there is none.");
    module.def(
        "detect_camera_ex",
        [](const std::string& name, const std::string& main, const std::string& aux) {
            std::unique_ptr<InstantCameraWrapperBase> camera;
            {
                // The three strings are C++ copies, so other Python threads can run during the
                // search. A configuration error leaves this block as an exception and never
                // reaches Wrap, whereas a null result does and becomes None.
                const py::gil_scoped_release release;
                camera = DetectCameraEx(name, main, aux);
            }
            return Wrap(std::move(camera));
        },
        py::arg("name"), py::arg("main"), py::arg("aux"),
        "The main and auxiliary camera rules (names compared without regard to case); None when there is no suitable "
        "camera, OrvError 0x80436008 or 0x80436009 for the two configuration errors.");
    module.def(
        "detect_camera_by_serial_number",
        [](const std::string& serialNumber) {
            std::unique_ptr<InstantCameraWrapperBase> camera;
            {
                const py::gil_scoped_release release;
                // A null result is passed to Wrap unchanged and gives None, so the caller must
                // test for it before using the camera.
                camera = Orvane::DetectCameraBySerialNumber(serialNumber);
            }
            return Wrap(std::move(camera));
        },
        py::arg("serial_number"),
        "The camera with exactly this serial number; None when no device has it (never another camera).");
}

}  // namespace OrvPython
