/*
 * Lets Python look up a camera's features by name and read, write or run them. A lookup yields an
 * object that holds the shared camera and the name and kind found then; the kind selects the typed
 * library call for each read or write of the value. Access, limits and the like are described
 * afresh on each request. Every camera access passes through CameraObject::RunFeature, with Python
 * arguments converted before it and results turned into Python objects after it.
 */
#include "features.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <orvpylonwrapper3x/orvfeatures.h>

#include "cameraobject.h"

namespace py = pybind11;

namespace OrvPython {
namespace {

using CameraPointer = std::shared_ptr<CameraObject>;
using Orvane::FeatureKind;

// The value as the feature's type, or Python's TypeError naming the feature.
template <typename Value>
Value ValueAs(const py::object& value, const std::string& name, const char* type) {
    // A text assigned to an integer feature "Width" ends as "Width takes an int, not str". The
    // casts follow pybind11's converting rules: an int passes as a double, but a Python float is
    // refused for an integer, even 3.0. An int that does not fit 64 bits fails the cast as well.
    try {
        return value.cast<Value>();
    } catch (const py::cast_error&) {
        throw py::type_error(name + " takes " + type + ", not " +
                             py::str(py::type::of(value).attr("__name__")).cast<std::string>());
    }
}

// One feature; every attribute asks the camera anew, under the camera's feature lock.
class Feature {
    // Defined first: the members below deduce their types from it.
    template <typename Operation>
    auto Call(Operation&& operation) const {
        // The library's Features object lives only inside the callback, while RunFeature runs it.
        // Both this function and the inner lambda return plain auto, so a result leaves by value
        // and never as a reference into that temporary.
        return m_camera->RunFeature(
            [&operation](InstantCameraWrapperBase& camera) { return operation(Orvane::Features(camera)); });
    }

public:
    Feature(CameraPointer camera, Orvane::FeatureInfo info) : m_camera(std::move(camera)), m_info(std::move(info)) {}

    const std::string& Name() const { return m_info.name; }
    const char* Kind() const { return Orvane::FeatureKindName(m_info.kind); }
    // Asks again instead of returning m_info, whose access, limits and entries date from the
    // lookup. Code that needs anything but the name and kind must come through here.
    Orvane::FeatureInfo Describe() const {
        return m_camera->RunFeature(
            [this](InstantCameraWrapperBase& camera) { return Orvane::Features(camera).Describe(m_info.name); });
    }

    py::object Value() const {
        const std::string& name = m_info.name;
        // There is no default case on purpose of the compiler's switch warning: a kind added later
        // is then reported instead of silently being read as text. String and Command leave the
        // switch for the GetString call below.
        switch (m_info.kind) {
        case FeatureKind::Integer:
            return py::int_(Call([&name](const Orvane::CameraFeatures& f) { return f.GetInteger(name); }));
        case FeatureKind::Float:
            return py::float_(Call([&name](const Orvane::CameraFeatures& f) { return f.GetFloat(name); }));
        case FeatureKind::Boolean:
            return py::bool_(Call([&name](const Orvane::CameraFeatures& f) { return f.GetBoolean(name); }));
        case FeatureKind::Enumeration:
            return py::str(Call([&name](const Orvane::CameraFeatures& f) { return f.GetEnumeration(name); }));
        case FeatureKind::String:
        case FeatureKind::Command:
            break;
        }
        // A command has no value: the library says so.
        return py::str(Call([&name](const Orvane::CameraFeatures& f) { return f.GetString(name); }));
    }

    // Python's own type errors for a value of the wrong type; the camera's refusals as OrvError.
    void SetValue(const py::object& value) const {
        const std::string& name = m_info.name;
        switch (m_info.kind) {
        case FeatureKind::Integer: {
            // Converted before Call, here and in the other cases: a value of the wrong type raises
            // TypeError without the camera being asked, and the callback handles plain C++ values
            // only.
            const auto number = ValueAs<std::int64_t>(value, name, "an int");
            Call([&](const Orvane::CameraFeatures& f) { f.SetInteger(name, number); });
            return;
        }
        case FeatureKind::Float: {
            const auto number = ValueAs<double>(value, name, "a float");
            Call([&](const Orvane::CameraFeatures& f) { f.SetFloat(name, number); });
            return;
        }
        case FeatureKind::Boolean: {
            // pybind11 takes any object with a truth value of its own here, so 1 becomes true and
            // None false. A str such as "On" defines none and raises TypeError.
            const auto flag = ValueAs<bool>(value, name, "a bool");
            Call([&](const Orvane::CameraFeatures& f) { f.SetBoolean(name, flag); });
            return;
        }
        case FeatureKind::Enumeration: {
            const auto entry = ValueAs<std::string>(value, name, "an entry name (str)");
            Call([&](const Orvane::CameraFeatures& f) { f.SetEnumeration(name, entry); });
            return;
        }
        case FeatureKind::String:
        case FeatureKind::Command:
            break;
        }
        // Commands arrive here too. The text check comes first, so an int assigned to a command
        // raises TypeError, while a str goes on to the library's SetString.
        const auto text = ValueAs<std::string>(value, name, "a str");
        Call([&](const Orvane::CameraFeatures& f) { f.SetString(name, text); });
    }

    // The kind is not checked here: the call goes to the library for every kind, and its exception
    // is what the caller sees.
    void Execute() const {
        Call([this](const Orvane::CameraFeatures& f) { f.Execute(m_info.name); });
    }

private:
    CameraPointer m_camera;
    Orvane::FeatureInfo m_info;  // name and kind: fixed for the camera's life
};

// Holds the camera and no cached names, so iteration, length and membership each fetch the list
// anew. The shared pointer keeps the camera object alive as long as this mapping exists, and each
// Feature made from it holds its own.
class Features {
public:
    explicit Features(CameraPointer camera) : m_camera(std::move(camera)) {}

    // Described at once, because the Feature needs the kind to choose its typed calls. A failing
    // lookup therefore shows at features[name] and not at the first use of the value.
    Feature Get(const std::string& name) const {
        return Feature(m_camera, m_camera->RunFeature([&name](InstantCameraWrapperBase& camera) {
            return Orvane::Features(camera).Describe(name);
        }));
    }
    std::vector<std::string> Names() const {
        return m_camera->RunFeature([](InstantCameraWrapperBase& camera) { return Orvane::Features(camera).Names(); });
    }
    bool Contains(const std::string& name) const {
        // Fetches the whole list for one test, and an absent name gives false instead of an
        // exception. To test many names, one list from keys() is cheaper. The linear search relies
        // on no order of the names.
        const std::vector<std::string> names = Names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

private:
    CameraPointer m_camera;
};

// A limit the feature's kind has and the camera reports now; None otherwise.
template <typename Value>
py::object Optional(const std::optional<Value>& value) {
    // Tests whether a value is present, not what it is: a limit of 0 comes out as 0 and not as
    // None.
    return value ? py::cast(*value) : py::none();
}

}  // namespace

void BindFeatures(py::module_& module) {
    // The name, the kind and the repr answer from what the lookup stored. The other descriptive
    // attributes each run a description of their own, so reading min and then max asks twice, and
    // the camera may have changed in between.
    py::class_<Feature>(module, "Feature", "One feature of the camera by its name; each attribute asks the camera.")
        .def_property_readonly("name", &Feature::Name, "The feature's name, as the camera gives it.")
        .def_property_readonly("kind", &Feature::Kind,
                               "\"Integer\", \"Float\", \"Boolean\", \"Enumeration\", \"String\" or \"Command\".")
        .def_property_readonly(
            "access", [](const Feature& f) { return Orvane::FeatureAccessName(f.Describe().access); },
            "\"RW\", \"RO\", \"WO\", \"NA\" (present, not available now) or \"NI\" (not implemented).")
        .def_property("value", &Feature::Value, &Feature::SetValue,
                      "The value: int, float, bool, the entry's name (enumerations) or str. Writes are checked "
                      "against the camera's limits; a command has none (OrvError).")
        .def_property_readonly(
            "min",
            [](const Feature& f) {
                // One description serves both tests, so they cannot see two states of the camera.
                // The integer limit goes first and stays a Python int; without one the float limit
                // is given, and without either None.
                const Orvane::FeatureInfo info = f.Describe();
                return info.integerMin ? Optional(info.integerMin) : Optional(info.floatMin);
            },
            "The smallest value of an integer or float; None for other kinds.")
        .def_property_readonly(
            "max",
            [](const Feature& f) {
                const Orvane::FeatureInfo info = f.Describe();
                return info.integerMax ? Optional(info.integerMax) : Optional(info.floatMax);
            },
            "The largest value of an integer or float; None for other kinds.")
        .def_property_readonly(
            "increment",
            [](const Feature& f) {
                const Orvane::FeatureInfo info = f.Describe();
                return info.integerIncrement ? Optional(info.integerIncrement) : Optional(info.floatIncrement);
            },
            "The step of an integer, or of a float that has one; None otherwise.")
        .def_property_readonly(
            "entries", [](const Feature& f) { return f.Describe().entries; },
            "An enumeration's entry names in the camera's order; empty for other kinds.")
        .def_property_readonly(
            "max_length", [](const Feature& f) { return Optional(f.Describe().maxLength); },
            "The longest value of a string in bytes; None for other kinds.")
        .def_property_readonly(
            "unit", [](const Feature& f) { return f.Describe().unit; },
            "The unit the camera gives an integer or float (\"us\"); empty when none.")
        .def_property_readonly(
            "category", [](const Feature& f) { return f.Describe().category; },
            "The category that shows the feature; empty when none does.")
        .def("execute", &Feature::Execute, "Runs a command (TriggerSoftware); OrvError for other kinds.")
        .def("__repr__", [](const Feature& f) { return py::str("Feature({!r}, {})").format(f.Name(), f.Kind()); });

    // Iteration walks a Python list made when it starts, a snapshot that the iterator keeps alive.
    py::class_<Features>(module, "Features",
                         "Every feature of the camera by name: a read-only mapping of names to Feature objects.")
        .def("__getitem__", &Features::Get, py::arg("name"), "The feature; OrvError when the camera has none.")
        .def(
            "__iter__", [](const Features& f) { return py::iter(py::cast(f.Names())); }, "The names, sorted.")
        .def(
            "__len__", [](const Features& f) { return f.Names().size(); }, "The number of features.")
        .def("__contains__", &Features::Contains, py::arg("name"), "Whether the camera has the feature.")
        .def("keys", &Features::Names, "The names, sorted.");
}

// The cast needs the class that BindFeatures registers, so it must have run before. Each call
// makes a new mapping object.
py::object FeaturesOf(const CameraPointer& camera) { return py::cast(Features(camera)); }

}  // namespace OrvPython
