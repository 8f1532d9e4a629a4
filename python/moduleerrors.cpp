// SPDX-License-Identifier: GPL-3.0-or-later
#include "moduleerrors.h"

namespace py = pybind11;

namespace {

// The classes live as long as the interpreter; the module holds the other reference.
PyObject *refusedClass = nullptr;
PyObject *faultClass = nullptr;

// Creates a subclass of Python's Exception, registers it in the module under its short name and
// returns the pointer that raiseModuleError later calls to build instances.
PyObject *newClass(py::module_ &module, const char *name, const char *doc)
{
    // Python needs the dotted form here: the part before the last dot becomes the class's
    // __module__, so tracebacks show tav4.Refused.
    const std::string qualified = std::string("tav4.") + name;
    PyObject *type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, PyExc_Exception, nullptr);
    // A null type means Python has already set its error; error_already_set picks that up and
    // carries it through the C++ frames.
    if (!type)
        throw py::error_already_set();
    module.add_object(name, py::handle(type));
    return type;
}

} // namespace

void addModuleErrors(py::module_ &module)
{
    refusedClass = newClass(
        module, "Refused",
        "The program refused the inputs: multipliers that cannot transfer the energy in the "
        "chosen mode (\"The difference between the multipliers must be odd\"), measurements "
        "that no network gives, or a design that no primary of the coil fit realises. str() is the "
        "program's message; `result` holds the command "
        "line's document of the run (or None).");
    faultClass = newClass(
        module, "Fault",
        "A floating-point fault of a design (\"Floating point division by zero.\") or a file "
        "error of its value file (\"File access denied.\"), with the message of the window's "
        "fault box; `result` holds the command line's document of the run, its report lines "
        "up to the fault (or None).");
    // These references are never given back, so the static pointers stay valid even if a script
    // deletes the names from the module.
    Py_INCREF(refusedClass);
    Py_INCREF(faultClass);
}

void raiseModuleError(ModuleError error, const std::string &message, const py::object &result)
{
    const py::handle type(error == ModuleError::Refused ? refusedClass : faultClass);
    // The class is called to get a real instance, because `result` must be attached before the
    // error is set.
    py::object instance = type(message);
    instance.attr("result") = result;
    PyErr_SetObject(type.ptr(), instance.ptr());
    // The constructor of error_already_set fetches the pending Python error, so PyErr_SetObject
    // has to come first. The caller must hold the GIL.
    throw py::error_already_set();
}
