// SPDX-License-Identifier: GPL-3.0-or-later
#include "argumenttexts.h"

#include "commandline.h"
#include "higherorder.h"

namespace py = pybind11;

namespace {

// A str as the UTF-8 text the program reads: every character of it, or ValueError.
std::string utf8Text(const char *name, const py::handle &text)
{
    Py_ssize_t size = 0;
    const char *utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!utf8) {
        PyErr_Clear();
        throw py::value_error(std::string(name)
                              + ": the text is no Unicode text (it holds a lone surrogate)");
    }
    std::string bytes(utf8, size_t(size));
    // An argument of the command line ends at a NUL: the rest would be dropped unread.
    if (bytes.find('\0') != std::string::npos)
        throw py::value_error(std::string(name) + ": the text holds a NUL character");
    return bytes;
}

} // namespace

std::optional<std::string> argumentText(const char *name, const py::handle &value)
{
    if (value.is_none())
        return std::nullopt;
    if (py::isinstance<py::str>(value))
        return utf8Text(name, value);
    // bool is an int to Python, but True is no number of this program.
    if (!py::isinstance<py::bool_>(value)) {
        if (PyLong_Check(value.ptr()))
            return py::str(value).cast<std::string>();
        if (PyFloat_Check(value.ptr()))
            return py::repr(py::float_(value.cast<double>())).cast<std::string>();
        // NumPy's numbers and the like: whole numbers by __index__, others by __float__.
        if (py::hasattr(value, "__index__"))
            return py::str(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())))
                .cast<std::string>();
        if (py::hasattr(value, "__float__"))
            return py::repr(py::float_(value.cast<double>())).cast<std::string>();
        // A path such as pathlib.Path.
        if (py::hasattr(value, "__fspath__"))
            return py::str(py::module_::import("os").attr("fspath")(value)).cast<std::string>();
    }
    throw py::type_error(
        std::string(name) + " must be a number, a text or a path, not "
        + py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

namespace {

std::string optionOf(std::string keyword)
{
    // with_ for Python's keyword "with"
    while (!keyword.empty() && keyword.back() == '_')
        keyword.pop_back();
    // Runs once the trailing underscores are gone; in the other order with_ would end up as
    // --with-.
    for (char &c : keyword) {
        if (c == '_')
            c = '-';
    }
    return "--" + keyword;
}

// The type's name of a value, for a TypeError.
std::string typeName(const py::handle &value)
{
    return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

// A bool is a flag given or not, and an empty dict or list gives no items: for an option that
// takes one value each would drop the keyword unseen, so it is refused. `words` name the
// command, as the command line reads them.
void checkShape(const std::vector<std::string> &words, const std::string &keyword,
                const std::string &option, const py::handle &value)
{
    const bool flagShaped = py::isinstance<py::bool_>(value);
    const bool empty = (py::isinstance<py::dict>(value) || py::isinstance<py::list>(value)
                        || py::isinstance<py::tuple>(value))
        && py::len(value) == 0;
    if (!flagShaped && !empty)
        return;
    const OptionArity arity = commandLineOptionArity(words, option);
    if (flagShaped && arity != OptionArity::Flag && arity != OptionArity::Unknown)
        throw py::type_error(keyword + "=" + py::repr(value).cast<std::string>() + ": " + option
                             + " takes a value, not a bool");
    if (empty && arity == OptionArity::One)
        throw py::type_error(keyword + "=" + py::repr(value).cast<std::string>() + ": " + option
                             + " takes one value, and an empty " + typeName(value) + " gives none");
}

void addOption(std::vector<std::string> &arguments, const std::vector<std::string> &words,
               const std::string &keyword, const py::handle &value)
{
    const std::string option = optionOf(keyword);
    if (value.is_none())
        return;
    checkShape(words, keyword, option, value);
    if (py::isinstance<py::bool_>(value)) {
        if (value.cast<bool>())
            arguments.push_back(option);
        return;
    }
    if (py::isinstance<py::dict>(value)) {
        for (const auto &[name, item] : value.cast<py::dict>()) {
            arguments.push_back(option);
            arguments.push_back(utf8Text(keyword.c_str(), py::str(name)) + "="
                                + argumentText(keyword.c_str(), item).value_or(""));
        }
        return;
    }
    if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
        for (const py::handle item : value) {
            if (const std::optional<std::string> text = argumentText(keyword.c_str(), item)) {
                arguments.push_back(option);
                arguments.push_back(*text);
            }
        }
        return;
    }
    arguments.push_back(option);
    arguments.push_back(*argumentText(keyword.c_str(), value));
}

} // namespace

std::vector<std::string> subcommandArguments(const std::string &subcommand,
                                             const py::tuple &positionals,
                                             const py::kwargs &options)
{
    std::vector<std::string> arguments { "tav4", subcommand };
    for (const py::handle positional : positionals) {
        if (const std::optional<std::string> text = argumentText(subcommand.c_str(), positional))
            arguments.push_back(*text);
    }
    const std::vector<std::string> words(arguments.begin() + 1, arguments.end());
    for (const auto &[name, value] : options)
        addOption(arguments, words, utf8Text("a keyword", name), value);
    // The module writes a value file only when asked, as tav4.design does; the higher-order
    // networks write none.
    const bool network = arguments.size() > 2 && higherOrderNetworkNamed(arguments[2]);
    if (subcommand == "design" && !network && !options.contains("value_file")
        && !options.contains("no_value_file") && !options.contains("batch"))
        arguments.push_back("--no-value-file");
    arguments.push_back("--json");
    return arguments;
}
