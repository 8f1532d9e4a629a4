// SPDX-License-Identifier: GPL-3.0-or-later
#include "jsonobjects.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace py = pybind11;
using Json = nlohmann::ordered_json;

namespace {

// The names of the documents' members are a few dozen words that come back in every
// document: each is made an interned Python text once.
std::unordered_map<std::string, PyObject *> &keptNames()
{
    // Allocated once and never deleted, so the borrowed pointers handed out stay valid and no
    // destructor runs at exit.
    static auto *names = new std::unordered_map<std::string, PyObject *>();
    return *names;
}

// These two limits bound the table's growth. A name over 40 bytes, or a new one once 4096 are
// held, gets null from memberName and a new text at each use.
constexpr size_t longestKeptName = 40;
constexpr size_t mostKeptNames = 4096;

// The names of a walk, with a new text for each name beyond the table.
struct NameSource
{
    const std::vector<PyObject *> *names = nullptr; // null: look each name up
    size_t next = 0;

    py::object operator()(const std::string &name)
    {
        // `next` moves on even when the entry is null, which keeps the list in step with the walk.
        // Without a list, or past its end, the name is looked up.
        PyObject *kept = names && next < names->size() ? (*names)[next++] : memberName(name);
        if (kept)
            return py::reinterpret_borrow<py::object>(kept);
        return py::str(name);
    }
};

// PyDict_SetItem takes its own references to name and value, so callers may pass temporaries.
void setItem(py::dict &dict, PyObject *name, PyObject *value)
{
    if (PyDict_SetItem(dict.ptr(), name, value) != 0)
        throw py::error_already_set();
}

py::object converted(const Json &value, NameSource &names)
{
    using Type = Json::value_t;
    switch (value.type()) {
    case Type::null:
    case Type::discarded:
        return py::none();
    case Type::boolean:
        return py::bool_(value.get<bool>());
    case Type::number_integer:
        return py::int_(value.get<int64_t>());
    // Kept apart from the signed case because values above the int64 maximum would not survive a
    // cast to int64_t.
    case Type::number_unsigned:
        return py::int_(value.get<uint64_t>());
    case Type::number_float:
        return py::float_(value.get<double>());
    case Type::string:
        return py::str(value.get_ref<const std::string &>());
    case Type::binary:
        return py::bytes(reinterpret_cast<const char *>(value.get_binary().data()),
                         value.get_binary().size());
    case Type::array: {
        py::list list(value.size());
        size_t i = 0;
        for (const Json &item : value)
            list[i++] = converted(item, names);
        return list;
    }
    case Type::object: {
        py::dict dict;
        for (const auto &[name, member] : value.get_ref<const Json::object_t &>()) {
            // The name is taken before the member's value is converted, the same order in which
            // collectNames pushes them. Changing one walk without the other would put values under
            // wrong keys.
            const py::object key = names(name);
            setItem(dict, key.ptr(), converted(member, names).ptr());
        }
        return dict;
    }
    }
    return py::none();
}

void collectNames(const Json &value, std::vector<PyObject *> &names)
{
    if (value.is_array()) {
        for (const Json &item : value)
            collectNames(item, names);
    } else if (value.is_object()) {
        for (const auto &[name, member] : value.get_ref<const Json::object_t &>()) {
            // A null for a name that is not kept is pushed too: it holds the place, and NameSource
            // then makes the text from the document's own name.
            names.push_back(memberName(name));
            collectNames(member, names);
        }
    }
}

} // namespace

PyObject *memberName(const std::string &name)
{
    std::unordered_map<std::string, PyObject *> &names = keptNames();
    // The lookup precedes the limits, so names already held are still found when the table is
    // full.
    if (const auto found = names.find(name); found != names.end())
        return found->second;
    if (name.size() > longestKeptName || names.size() >= mostKeptNames)
        return nullptr;
    PyObject *text = PyUnicode_FromStringAndSize(name.data(), py::ssize_t(name.size()));
    if (!text)
        throw py::error_already_set();
    // Interning may swap `text` for an equal string that already exists, so the pointer is stored
    // only afterwards. The table keeps the reference and never gives it up.
    PyUnicode_InternInPlace(&text);
    names.emplace(name, text);
    return text;
}

py::object pythonObject(const Json &value)
{
    NameSource names;
    return converted(value, names);
}

std::vector<PyObject *> memberNames(const Json &value)
{
    std::vector<PyObject *> names;
    collectNames(value, names);
    return names;
}

// Names are matched by position and not compared with the document's, so a document of another
// shape would get wrong keys.
py::object pythonObject(const Json &value, const std::vector<PyObject *> &names)
{
    NameSource source { &names, 0 };
    return converted(value, source);
}

// The extra member takes nothing from `names`, which must come from the document without it. With
// members a and c and `before` = c, the dict's order is a, extra, c.
py::dict pythonObject(const Json &object, const std::vector<PyObject *> &names,
                      const std::string &before, PyObject *extraName, const py::object &extraValue)
{
    NameSource source { &names, 0 };
    py::dict dict;
    bool placed = false;
    for (const auto &[name, member] : object.get_ref<const Json::object_t &>()) {
        if (name == before) {
            setItem(dict, extraName, extraValue.ptr());
            placed = true;
        }
        const py::object key = source(name);
        setItem(dict, key.ptr(), converted(member, source).ptr());
    }
    if (!placed)
        setItem(dict, extraName, extraValue.ptr());
    return dict;
}
