// SPDX-License-Identifier: GPL-3.0-or-later
#include "itemtexts.h"

#include "argumenttexts.h"

#include <string>

namespace py = pybind11;

namespace {

std::string itemName(std::string name)
{
    for (char &c : name) {
        if (c == '_')
            c = '-';
    }
    return name;
}

// A name or value that holds a separator would add or cut items of the text.
const std::string &checkedPart(const char *option, const std::string &part)
{
    // Names and values are both checked before the separators are added. A text value "1,5" is
    // refused here, as it would otherwise read as two items.
    if (const size_t at = part.find_first_of(",:="); at != std::string::npos)
        throw py::value_error(std::string(option) + ": \"" + part + "\" holds '" + part[at]
                              + "', which separates the items");
    return part;
}

// The head is gathered apart from the items, so "kind" may stand anywhere in the dict: {"turns":
// 5, "kind": "spiral"} gives "spiral:turns=5", and "kind" alone gives "spiral:".
std::string itemsText(const char *option, const py::dict &items)
{
    std::string head;
    std::string text;
    for (const auto &[key, value] : items) {
        if (value.is_none())
            continue; // left out, as a keyword None is
        const std::string name = checkedPart(option, py::str(key).cast<std::string>());
        const std::string item = checkedPart(option, argumentText(option, value).value_or(""));
        if (name == "kind") {
            head = item + ":";
            continue;
        }
        text += (text.empty() ? "" : ",") + itemName(name) + "=" + item;
    }
    return head + text;
}

} // namespace

// Works on a new kwargs object, because writing the texts into `options` would change the dict
// that the caller still holds. A dict under a keyword outside `names` stays a dict.
py::kwargs withItemTexts(const py::kwargs &options, std::initializer_list<const char *> names)
{
    py::kwargs texts;
    for (const auto &[key, value] : options)
        texts[key] = value;
    for (const char *name : names) {
        if (texts.contains(name) && py::isinstance<py::dict>(texts[name]))
            texts[name] = py::str(itemsText(name, texts[name].cast<py::dict>()));
    }
    return texts;
}
