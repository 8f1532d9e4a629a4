// SPDX-License-Identifier: GPL-3.0-or-later
#include "jsonobjects.h"

#include <nlohmann/json.hpp>

namespace py = pybind11;

py::object pythonObject(const nlohmann::ordered_json &value)
{
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
    case Type::null:
    case Type::discarded:
        return py::none();
    case Type::boolean:
        return py::bool_(value.get<bool>());
    case Type::number_integer:
        return py::int_(value.get<int64_t>());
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
        for (const nlohmann::ordered_json &item : value)
            list[i++] = pythonObject(item);
        return list;
    }
    case Type::object: {
        py::dict dict;
        for (const auto &[name, member] : value.items())
            dict[py::str(name)] = pythonObject(member);
        return dict;
    }
    }
    return py::none();
}
