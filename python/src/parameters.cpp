#include "parameters.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <orvpylonwrapper3x/parameterlist.h>

namespace py = pybind11;

namespace OrvPython {
namespace {

// An entry of a vocabulary: its name without the prefix ("Mono8" for PixelFormat_Mono8) and
// its number.
struct VocabularyEntry {
    const char* name;
    std::int32_t value;
};

template <typename Wrapper>
using ParameterClass = py::class_<Parameter<Wrapper>>;

// Shared by the parameter classes of all kinds. The tests ask the wrapper anew on each access, as
// nothing is cached here.
template <typename Wrapper>
void BindAccessTests(ParameterClass<Wrapper>& cls) {
    cls.def_property_readonly(
           "is_implemented",
           [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.IsImplemented(); }); },
           "Whether the camera has the feature.")
        .def_property_readonly(
            "is_readable", [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.IsReadable(); }); },
            "Whether the feature can be read now.")
        .def_property_readonly(
            "is_writable", [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.IsWritable(); }); },
            "Whether the feature can be written now.")
        .def("__repr__", [name = std::string(py::str(cls.attr("__name__")))](const Parameter<Wrapper>& p) {
            // The class name was read once at binding; the feature comes from the object. An
            // IntegerParameter for the feature Width shows as <IntegerParameter Width>.
            return "<" + name + " " + p.Feature() + ">";
        });
}

// Integer and float parameters: the value and its range.
template <typename Wrapper, typename Value>
void BindNumber(py::module_& module, const char* name, const char* doc) {
    ParameterClass<Wrapper> cls(module, name, doc);
    BindAccessTests(cls);
    // pybind11 converts the assigned object to Value before the setter runs, so an unsuitable type
    // raises TypeError without reaching the camera.
    cls.def_property(
           "value", [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.GetValue(); }); },
           [](const Parameter<Wrapper>& p, Value value) { p.Run([value](Wrapper& w) { w.PutValue(value); }); },
           "The feature's value; a write is verified by the camera (OrvError when it refuses).")
        .def_property_readonly(
            "min", [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.GetMinValue(); }); },
            "The smallest value the camera accepts now.")
        .def_property_readonly(
            "max", [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.GetMaxValue(); }); },
            "The largest value the camera accepts now.")
        .def_property_readonly(
            "inc", [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.GetIncrement(); }); },
            "The step between accepted values (0.0 for a float feature without one).");
    // The branch is discarded at compile time for the integer wrapper, so only the float wrapper
    // needs a HasIncrement method.
    if constexpr (std::is_same_v<Wrapper, FloatWrapper>) {
        cls.def_property_readonly(
            "has_inc", [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.HasIncrement(); }); },
            "Whether the feature has a step between accepted values.");
    }
}

void BindBoolean(py::module_& module) {
    ParameterClass<BooleanWrapper> cls(module, "BooleanParameter", "A boolean camera feature.");
    BindAccessTests(cls);
    cls.def_property(
        "value",
        [](const Parameter<BooleanWrapper>& p) { return p.Run([](BooleanWrapper& w) { return w.GetValue(); }); },
        [](const Parameter<BooleanWrapper>& p, bool value) {
            p.Run([value](BooleanWrapper& w) { w.PutValue(value); });
        },
        "The feature's value.");
}

// The Python class of a vocabulary, made at import and kept for the process.
template <typename Vocabulary>
py::handle& EnumClass() {
    // One handle exists per vocabulary type. It is a plain handle rather than an owning object,
    // because an owner with static lifetime would drop its reference after the interpreter has
    // gone. It is null until BindVocabulary fills it.
    static py::handle cls;
    return cls;
}

template <typename Vocabulary>
py::object ToPython(Vocabulary value) {
    try {
        // Calling an IntEnum class with a number looks up the member of that value and raises
        // ValueError when there is none, which leads to the plain int below. This needs the GIL.
        return EnumClass<Vocabulary>()(static_cast<std::int32_t>(value));
    } catch (const py::error_already_set&) {
        // A number outside the vocabulary stays a number.
        return py::int_(static_cast<std::int32_t>(value));
    }
}

// A member of the vocabulary's own class or a plain int; a member of another vocabulary is a
// mistake, not a number.
template <typename Vocabulary>
Vocabulary FromPython(const py::handle& value) {
    const py::handle cls = EnumClass<Vocabulary>();
    const bool own = py::isinstance(value, cls);
    // The exact check refuses subclasses of int, and with them True, False and members of other
    // IntEnum classes, which an ordinary int check would let through. The class's own members pass
    // by the first test.
    if (!own && (!PyLong_CheckExact(value.ptr()))) {
        throw py::type_error("expected " + std::string(py::str(cls.attr("__name__"))) + " or int, not " +
                             std::string(py::str(value.get_type().attr("__name__"))));
    }
    const auto number = value.cast<long long>();
    // Checked before the conversion, which could otherwise silently turn the number into another
    // one: 2147483647 passes, 2147483648 raises ValueError. A number in range that belongs to no
    // member is passed on, and the decision is left to the wrapper.
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
        throw py::value_error("the value " + std::to_string(number) + " is outside the 32-bit range of the vocabulary");
    }
    return static_cast<Vocabulary>(number);
}

// The enumeration class `name` of the vocabulary and the parameter class `name`Parameter of
// the interface Wrapper.
template <typename Wrapper, std::size_t N>
void BindVocabulary(py::module_& module, const char* name, const VocabularyEntry (&entries)[N]) {
    using Vocabulary = decltype(std::declval<Wrapper&>().GetValue());
    py::list members;
    for (const VocabularyEntry& entry : entries) members.append(py::make_tuple(entry.name, entry.value));
    const py::object cls =
        py::module_::import("enum").attr("IntEnum")(name, members, py::arg("module") = "orvpylonwrapper3x");
    cls.attr("__doc__") = "The library's vocabulary of the camera feature " + std::string(name) + ".";
    EnumClass<Vocabulary>() = cls.inc_ref();
    module.attr(name) = cls;

    const std::string className = std::string(name) + "Parameter";
    const std::string doc = "The camera feature " + std::string(name) + " in the vocabulary " + name + ".";
    ParameterClass<Wrapper> parameter(module, className.c_str(), doc.c_str());
    BindAccessTests(parameter);
    parameter.def_property(
        "value", [](const Parameter<Wrapper>& p) { return ToPython(p.Run([](Wrapper& w) { return w.GetValue(); })); },
        [](const Parameter<Wrapper>& p, const py::object& value) {
            const Vocabulary converted = FromPython<Vocabulary>(value);
            p.Run([converted](Wrapper& w) { w.PutValue(converted); });
        },
        ("The feature's value as a " + std::string(name) + " member; OrvError for a value the camera family refuses.")
            .c_str());
    if constexpr (std::is_base_of_v<SelectableEnumerationWrapper<Vocabulary>, Wrapper>) {
        parameter
            .def(
                "has_value",
                [](const Parameter<Wrapper>& p, const py::object& value) {
                    const Vocabulary converted = FromPython<Vocabulary>(value);
                    return p.Run([converted](Wrapper& w) { return w.HasValue(converted); });
                },
                py::arg("value"), "Whether the camera offers the value now.")
            .def_property_readonly(
                "is_settable",
                [](const Parameter<Wrapper>& p) { return p.Run([](Wrapper& w) { return w.IsSettable(); }); },
                "Whether the feature exists and can be written now.");
    }
}

}  // namespace

void BindParameters(py::module_& module) {
    BindNumber<IntegerWrapper, std::int64_t>(module, "IntegerParameter", "An integer camera feature.");
    BindNumber<FloatWrapper, double>(module, "FloatParameter", "A floating-point camera feature.");
    BindBoolean(module);
#define ORV_PY_ENTRY(Name, Entry) VocabularyEntry{#Entry, Name##_##Entry},
#define ORV_PY_BIND_Enumeration(Interface, Name)                                             \
    {                                                                                        \
        static constexpr VocabularyEntry kEntries[] = {ORV_VOCABULARY_##Name(ORV_PY_ENTRY)}; \
        BindVocabulary<Interface>(module, #Name, kEntries);                                  \
    }
#define ORV_PY_BIND_Integer(Interface, Name)
#define ORV_PY_BIND_Float(Interface, Name)
#define ORV_PY_BIND_Boolean(Interface, Name)
#define ORV_PY_BIND_TestImage(Interface, Name)
#define ORV_PY_BIND_MaxTestImage(Interface, Name)
#define ORV_PY_BIND(Kind, Getter, Interface, Name) ORV_PY_BIND_##Kind(Interface, Name)
    ORV_PARAMETER_LIST(ORV_PY_BIND)
#undef ORV_PY_BIND
#undef ORV_PY_BIND_MaxTestImage
#undef ORV_PY_BIND_TestImage
#undef ORV_PY_BIND_Boolean
#undef ORV_PY_BIND_Float
#undef ORV_PY_BIND_Integer
#undef ORV_PY_BIND_Enumeration
#undef ORV_PY_ENTRY
}

}  // namespace OrvPython
