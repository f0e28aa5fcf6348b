#include "errors.h"

#include <pybind11/stl.h>

#include <cstdint>
#include <exception>

#include <orvpylonwrapper3x/orvexception.h>

namespace py = pybind11;

namespace OrvPython {
namespace {

// The class lives as long as the process: translations may come at any time.
py::handle g_orvError;

void RaiseOrvError(const Orvane::COrvException& error) {
    const py::object exception = g_orvError(static_cast<std::uint32_t>(error.GetCode()), error.GetDescription(),
                                            error.GetMessage(), error.GetSource(), error.GetArguments());
    PyErr_SetObject(g_orvError.ptr(), exception.ptr());
}

}  // namespace

void BindErrors(py::module_& module) {
    const py::object cls = py::module_::import("orvpylonwrapper3x._errors").attr("OrvError");
    g_orvError = cls.inc_ref();
    module.attr("OrvError") = g_orvError;
    // NOLINTNEXTLINE(performance-unnecessary-value-param): pybind11's translator type takes it by value
    py::register_exception_translator([](std::exception_ptr pending) {
        try {
            if (pending) std::rethrow_exception(pending);
        } catch (const Orvane::COrvException& error) {
            RaiseOrvError(error);
        }
    });
}

void SetErrorFromCurrentException() {
    // The translators in the order pybind11's own dispatch tries them.
    if (py::detail::apply_exception_translators(py::detail::get_local_internals().registered_exception_translators))
        return;
    if (py::detail::apply_exception_translators(py::detail::get_internals().registered_exception_translators)) return;
    PyErr_SetString(PyExc_SystemError, "an exception escaped every exception translator");
}

}  // namespace OrvPython
