// The library's exception, Orvane::COrvException, as the Python exception OrvError.
#pragma once

#include <pybind11/pybind11.h>

namespace OrvPython {

// Installs the translation of Orvane::COrvException into OrvError (orvpylonwrapper3x._errors).
void BindErrors(pybind11::module_& module);

// Inside a catch block of a function the CPython API calls directly: sets the Python error
// for the exception being handled as a function bound through pybind11 would raise it.
void SetErrorFromCurrentException();

}  // namespace OrvPython
