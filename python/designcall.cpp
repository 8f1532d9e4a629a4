// SPDX-License-Identifier: GPL-3.0-or-later
#include "designcall.h"

#include "argumenttexts.h"
#include "designoptions.h"
#include "designoutcome.h"
#include "designs.h"
#include "higherorder.h"
#include "jsonobjects.h"
#include "latin1text.h"
#include "lossoptions.h"
#include "moduleerrors.h"
#include "networkexports.h"
#include "synthesis.h"

#include <nlohmann/json.hpp>
#include <pybind11/numpy.h>

#include <map>
#include <utility>

namespace py = pybind11;

namespace {

const DesignNames &knownDesign(const std::string &name)
{
    if (const DesignNames *design = designNamed(name))
        return *design;
    std::string names;
    for (const DesignNames &known : designKinds)
        names += std::string(names.empty() ? "" : ", ") + known.name;
    for (const HigherOrderNetworkFacts &network : higherOrderNetworks)
        names += std::string(", ") + network.name;
    throw py::value_error("design \"" + shown(name) + "\": not one of " + names);
}

DesignInputs inputsOf(const DesignInputTexts &given, bool asTyped)
{
    try {
        return designInputs(given, asTyped, "");
    } catch (const DesignInputError &error) {
        throw py::value_error(shown(error.what()));
    }
}

// A member of a design's document, for the error of a document that is not one.
py::object member(const py::dict &result, const char *name)
{
    if (!result.contains(name))
        throw py::value_error(std::string("the result has no \"") + name + "\"");
    return result[name];
}

// The run's document: one for each shape of outcome and thread, made by the command line's
// builder and rewritten in place run after run, as a batch keeps its records, with the names
// of its members as Python texts. The report lines are not in it: they go to Python from
// their Latin-1 texts directly.
struct ShapedDocument
{
    nlohmann::ordered_json document;
    std::vector<PyObject *> names; // taken at the first conversion, with the GIL
    // While it is turned into Python objects, whose making may run Python code (a finalizer)
    // that designs again in this thread: that run takes `spare` instead.
    bool converting = false;
};

ShapedDocument &documentOf(const DesignOutcome &outcome, ShapedDocument &spare)
{
    thread_local std::map<std::pair<int, bool>, ShapedDocument> documents;
    const int shape = (int(outcome.design->kind) * 2 + int(outcome.inputs.texts.transferMode)) * 3
        + int(outcome.status);
    ShapedDocument &kept = documents[{ shape, outcome.valueFile.has_value() }];
    ShapedDocument &shaped = kept.converting ? spare : kept;
    if (shaped.document.is_null())
        addOutcomeJson(shaped.document, outcome, false);
    else
        refreshOutcomeJson(shaped.document, outcome);
    return shaped;
}

py::list reportOf(const DesignOutcome &outcome)
{
    py::list report(outcome.report.size());
    for (size_t i = 0; i < outcome.report.size(); ++i) {
        const std::string &line = outcome.report[i];
        PyObject *text = PyUnicode_DecodeLatin1(line.data(), py::ssize_t(line.size()), nullptr);
        if (!text)
            throw py::error_already_set();
        PyList_SET_ITEM(report.ptr(), py::ssize_t(i), text);
    }
    return report;
}

// The document as a dict, with the report lines where the command line puts them: before
// value_file.
py::dict resultOf(ShapedDocument &shaped, const DesignOutcome &outcome)
{
    if (shaped.names.empty())
        shaped.names = memberNames(shaped.document);
    static PyObject *const reportName = memberName("report");
    shaped.converting = true;
    struct Converting
    {
        bool &flag;
        ~Converting() { flag = false; }
    } converting { shaped.converting };
    return pythonObject(shaped.document, shaped.names, "value_file", reportName, reportOf(outcome));
}

} // namespace

py::object designFunction(const std::string &design, const std::string &mode,
                          const DesignNumbers &numbers, const std::string &currents, bool asTyped,
                          const py::object &valueFile)
{
    const DesignNames &chosen = knownDesign(design);
    DesignInputTexts given;
    const py::object *values[] = { &numbers.k, &numbers.l,  &numbers.L2, &numbers.C1,
                                   &numbers.a, &numbers.C2, &numbers.v1, &numbers.i1 };
    for (size_t i = 0; i < inputFields.size(); ++i)
        given.numbers[i] = argumentText(inputFields[i].name, *values[i]);
    given.mode = mode;
    given.currents = currents;
    ValueFileDestination destination { false, {} };
    if (!valueFile.is_none()) {
        destination.write = true;
        destination.path = py::str(py::module_::import("os").attr("fspath")(valueFile));
        if (destination.path.empty())
            throw py::value_error("value_file: the path is empty");
    }

    const DesignInputs inputs = inputsOf(given, asTyped);
    ShapedDocument spare;
    ShapedDocument *document = nullptr;
    const DesignOutcome outcome = [&] {
        // The core keeps no state between runs: other Python threads run meanwhile.
        py::gil_scoped_release release;
        DesignOutcome run = runDesign(chosen, inputs, destination);
        // Values beyond a double fault, as in the command line's JSON.
        requireDoubleRange(run);
        document = &documentOf(run, spare);
        return run;
    }();
    py::object result = resultOf(*document, outcome);
    if (outcome.status == DesignStatus::Refused)
        raiseModuleError(ModuleError::Refused, outcome.message, result);
    if (outcome.status == DesignStatus::Fault)
        raiseModuleError(ModuleError::Fault, outcomeMessage(outcome), result);
    return result;
}

namespace {

// The design a completed document describes: its design, mode and input texts as read, and
// its losses when it has them.
DesignDescription describedDesign(const py::dict &result)
{
    const std::string design = py::str(member(result, "design"));
    const std::optional<NetworkKind> network = networkNamed(design);
    if (!network)
        knownDesign(design); // raises the error naming the designs
    DesignDescription d;
    d.network = *network;
    const py::dict inputs = member(result, "inputs").cast<py::dict>();
    const auto text = [&inputs](const std::string &name) {
        return utf8ToLatin1(py::str(member(inputs, name.c_str())).cast<std::string>());
    };
    const std::optional<TransferMode> mode
        = transferModeNamed(py::str(member(result, "mode")).cast<std::string>());
    if (!mode)
        throw py::value_error("the result's mode is neither \"c1\" nor \"l1\"");
    if (const std::optional<HigherOrderNetwork> higher = higherOrderNetwork(*network)) {
        d.higherOrder.mode = *mode;
        for (const HigherOrderTextField &field : higherOrderTextFields(*higher))
            d.higherOrder.*field.text = text(field.name);
    } else {
        d.texts.transferMode = *mode;
        for (const InputField &field : inputFields)
            d.texts.*field.text = text(field.name);
    }
    if (result.contains("losses") && !result["losses"].is_none()) {
        for (const auto &[key, value] : result["losses"].cast<py::dict>()) {
            const std::string name = py::str(key);
            const std::string number = py::str(value);
            const size_t coil = name.size() == 2 ? size_t(name[1] - '1') : largestCoilCount;
            if (name == "rload")
                d.losses.rload = number;
            else if (name == "streamer")
                d.losses.streamer = number;
            else if ((name[0] == 'R' || name[0] == 'Q') && coil < largestCoilCount)
                (name[0] == 'R' ? d.losses.R : d.losses.Q)[coil] = number;
            else
                throw py::value_error("the result's losses hold \"" + shown(name)
                                      + "\", which is no loss");
        }
    }
    return d;
}

} // namespace

py::object waveformsFunction(const py::dict &result, int intervals)
{
    if (intervals < 1 || intervals > maxTableIntervals)
        throw py::value_error("samples " + std::to_string(intervals) + ": not between 1 and "
                              + std::to_string(maxTableIntervals));
    if (py::str(member(result, "status")).cast<std::string>() != "ok")
        throw py::value_error("the result is not of a completed design (status \"ok\")");
    // The run again from its own inputs, as read, and its losses: the 80-bit values that the
    // CSV export samples.
    const DesignDescription description = describedDesign(result);
    NetworkLossInputs losses;
    try {
        losses = readLossTexts(description.losses, coilCount(description.network));
    } catch (const DesignInputError &error) {
        throw py::value_error(shown(error.what()));
    } catch (const LossError &error) {
        throw py::value_error(error.what());
    }
    NetworkTable table;
    std::string fault;
    {
        py::gil_scoped_release release;
        try {
            table = networkTable(designNetwork(description), losses, intervals);
        } catch (const LossError &error) {
            fault = error.what();
        } catch (const Fault &error) {
            fault = withFullStop(error.message());
        }
    }
    if (!fault.empty())
        raiseModuleError(ModuleError::Fault, fault, py::none());
    const py::ssize_t columns = py::ssize_t(table.columns.size());
    py::array_t<double> cells({ py::ssize_t(intervals) + 1, columns });
    auto at = cells.mutable_unchecked<2>();
    for (py::ssize_t row = 0; row <= intervals; ++row) {
        for (py::ssize_t column = 0; column < columns; ++column)
            at(row, column) = double(table.columns[size_t(column)][size_t(row)].value());
    }
    return cells;
}
