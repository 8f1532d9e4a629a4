// SPDX-License-Identifier: GPL-3.0-or-later
#include "designoutcome.h"

#include "collectedrun.h"
#include "designreport.h"
#include "exitstatus.h"
#include "faults.h"
#include "jsondocument.h"
#include "latin1text.h"

#include <nlohmann/json.hpp>

#include <cmath>

// Runs one design and sorts its end into the three statuses: a fault is tested first, then a
// refusal, and only a completed run can get a value file. The state, report and message filled
// here are what outcomeValues, outcomeMessage and the JSON functions read later. The outcome keeps
// a pointer to `design`, not a copy, so those names must outlive it.
DesignOutcome runDesign(const DesignNames &design, const DesignInputs &inputs,
                        const ValueFileDestination &destination)
{
    DesignOutcome outcome;
    outcome.design = &design;
    outcome.inputs = inputs;
    CollectedRun run = runCollected(design.kind, outcome.state, inputs.texts, destination);
    outcome.report = std::move(run.lines);
    if (!run.fault.empty()) {
        outcome.status = DesignStatus::Fault;
        outcome.message = std::move(run.fault);
        // The only file a design run writes is its value file.
        if (!run.floatingPointFault && destination.write)
            outcome.faultFile = destination.path.empty() ? design.valueFileName : destination.path;
    } else if (!run.completed) {
        outcome.status = DesignStatus::Refused;
        // The refusal is the last line logged; it moves from the report to the message, so it is
        // not given twice. This needs a refused run to have logged at least one line, as back()
        // and pop_back() on an empty vector are undefined.
        outcome.message = outcome.report.back();
        outcome.report.pop_back();
    } else if (destination.write) {
        // An empty path means the design's own file name, here as in the fault branch, so the
        // outcome names the file even when no path was given.
        outcome.valueFile = destination.path.empty() ? design.valueFileName : destination.path;
    }
    return outcome;
}

namespace {

// Says for which runs a row of valueFields applies; inScope decides. Whole applies as widely as
// Always, but also marks the value as an integer for JSON.
enum class Scope { Whole, Always, Normalized, Capacitive, EnergyInC1, EnergyInL1 };

struct ValueField
{
    const char *name;
    Scope scope;
    long double (*get)(const DesignState &);
};

// One row for a state member that is reported as it stands, read through its value(). Rows that
// need a cast or arithmetic are written out in the table.
#define TAV4_FIELD(key, name, scope)                                                               \
    {                                                                                              \
        key, scope, [](const DesignState &s) { return s.name.value(); }                            \
    }

// In JSON order, the inputs first. Element values by their symbols in F and H, the other
// dimensioned values with their unit after the name.
const ValueField valueFields[] = {
    { "k", Scope::Whole, [](const DesignState &s) { return (long double)s.k; } },
    { "l", Scope::Whole, [](const DesignState &s) { return (long double)s.l; } },
    TAV4_FIELD("L2", L2, Scope::Always),
    TAV4_FIELD("C1", C1, Scope::Always),
    TAV4_FIELD("a", a, Scope::Always),
    TAV4_FIELD("v1_V", v1Initial, Scope::Always),
    TAV4_FIELD("i1_A", i1Initial, Scope::Always),
    TAV4_FIELD("C1n", C1n, Scope::Normalized),
    TAV4_FIELD("L1n", L1n, Scope::Normalized),
    TAV4_FIELD("C2n", C2n, Scope::Normalized),
    TAV4_FIELD("L2n", L2n, Scope::Normalized),
    TAV4_FIELD("C3n", C3n, Scope::Capacitive),
    TAV4_FIELD("C2", C2, Scope::Always),
    TAV4_FIELD("L1", L1, Scope::Always),
    TAV4_FIELD("C3", C3, Scope::Always),
    TAV4_FIELD("k12", k12, Scope::Always),
    TAV4_FIELD("w0_rad_per_s", w0, Scope::Always),
    // Hz, in plain 80-bit arithmetic: beyond the range they are infinite, a fault in JSON.
    { "f0_Hz", Scope::Always,
      [](const DesignState &s) { return s.w0.value() * constants::invTwoPi; } },
    { "f1_Hz", Scope::Always,
      [](const DesignState &s) { return s.w0.value() * constants::invTwoPi * s.k; } },
    { "f2_Hz", Scope::Always,
      [](const DesignState &s) { return s.w0.value() * constants::invTwoPi * s.l; } },
    TAV4_FIELD("voltage_gain", voltageGain, Scope::EnergyInC1),
    TAV4_FIELD("transresistance_gain_ohm", transresistanceGain, Scope::EnergyInL1),
    { "transfer_time_s", Scope::Always,
      [](const DesignState &s) { return energyTransferTime(s).value(); } },
    // The waveform coefficients per volt of the v2 peak: voltages in V/V, currents in A/V.
    TAV4_FIELD("A21", A21, Scope::Always),
    TAV4_FIELD("A22", A22, Scope::Always),
    TAV4_FIELD("B21_A_per_V", B21, Scope::Always),
    TAV4_FIELD("B22_A_per_V", B22, Scope::Always),
    TAV4_FIELD("A11", A11, Scope::Always),
    TAV4_FIELD("A12", A12, Scope::Always),
    TAV4_FIELD("B11_A_per_V", B11, Scope::Always),
    TAV4_FIELD("B12_A_per_V", B12, Scope::Always),
};

#undef TAV4_FIELD

bool inScope(Scope scope, DesignKind kind, bool energyInL1)
{
    switch (scope) {
    case Scope::Whole:
    case Scope::Always:
        return true;
    case Scope::Normalized:
        return kind != DesignKind::Transformer;
    case Scope::Capacitive:
        return kind == DesignKind::Asymmetrical || kind == DesignKind::Symmetrical;
    // The two gains exclude each other, so a run gives one of them. Of the table's 31 rows a
    // transformer design with its energy in C1 gives 25: the four normalized values, C3n and
    // transresistance_gain_ohm drop out.
    case Scope::EnergyInC1:
        return !energyInL1;
    case Scope::EnergyInL1:
        return energyInL1;
    }
    return false;
}

const char *statusName(DesignStatus status)
{
    switch (status) {
    case DesignStatus::Ok:
        return "ok";
    case DesignStatus::Refused:
        return "refused";
    case DesignStatus::Fault:
        return "fault";
    }
    return "fault";
}

} // namespace

std::vector<OutcomeValue> outcomeValues(const DesignOutcome &outcome)
{
    std::vector<OutcomeValue> values;
    // A run that was refused or faulted may leave the state half computed, so none of it is given
    // out.
    if (outcome.status != DesignStatus::Ok)
        return values;
    values.reserve(std::size(valueFields));
    for (const ValueField &field : valueFields) {
        if (inScope(field.scope, outcome.design->kind, outcome.state.energyInL1))
            values.push_back({ field.name, field.get(outcome.state), field.scope == Scope::Whole });
    }
    return values;
}

const std::vector<const char *> &outcomeValueNames()
{
    // Built once, on the first call. The names are string literals, so the pointers stay valid,
    // and the list holds both gains although one run gives only one.
    static const std::vector<const char *> names = [] {
        std::vector<const char *> all;
        for (const ValueField &field : valueFields)
            all.push_back(field.name);
        return all;
    }();
    return names;
}

// Tests the values after narrowing to double: 1e400 fits an 80-bit long double but becomes
// infinite here. Only status and message change; the report and the name of a value file already
// written stay. For a run that is not Ok outcomeValues is empty, so an earlier refusal or fault is
// kept.
void requireDoubleRange(DesignOutcome &outcome)
{
    for (const OutcomeValue &value : outcomeValues(outcome)) {
        const double number = double(value.value);
        if (!std::isfinite(number)) {
            outcome.status = DesignStatus::Fault;
            outcome.message = withFullStop(floatFaultMessage(
                std::isnan(number) ? FloatFaultKind::InvalidOperation : FloatFaultKind::Overflow));
            // The first such value settles the message; a later NaN does not change an overflow.
            return;
        }
    }
}

void addOutcomeJson(nlohmann::ordered_json &document, const DesignOutcome &outcome, bool withReport)
{
    using nlohmann::ordered_json;
    // Members go straight to the end of each object: the names are unique, and a batch
    // builds thousands of these.
    if (!document.is_object())
        document = jsonDocument();
    // emplace_back on the underlying vector does not look for an existing key, so a second call on
    // the same document would repeat the members.
    ordered_json::object_t &members = document.get_ref<ordered_json::object_t &>();
    members.reserve(members.size() + 9);
    const InputTexts &texts = outcome.inputs.texts;
    members.emplace_back("design", outcome.design->name);
    members.emplace_back("mode", transferModeName(texts.transferMode));
    members.emplace_back("currents", currentUnitName(outcome.inputs.currents));
    ordered_json inputs = ordered_json::object();
    ordered_json::object_t &inputMembers = inputs.get_ref<ordered_json::object_t &>();
    inputMembers.reserve(inputFields.size());
    for (const InputField &field : inputFields)
        inputMembers.emplace_back(field.name, latin1ToUtf8(texts.*field.text));
    members.emplace_back("inputs", std::move(inputs));
    members.emplace_back("status", statusName(outcome.status));
    members.emplace_back("message",
                         outcome.status == DesignStatus::Ok
                             ? ordered_json(nullptr)
                             : ordered_json(outcomeMessage(outcome)));
    // Stays null unless the run completed, so the key is there for each status and in the same
    // place.
    ordered_json values(nullptr);
    if (outcome.status == DesignStatus::Ok) {
        values = ordered_json::object();
        ordered_json::object_t &valueMembers = values.get_ref<ordered_json::object_t &>();
        valueMembers.reserve(std::size(valueFields));
        for (const OutcomeValue &value : outcomeValues(outcome)) {
            // k and l become JSON integers, 1 and not 1.0. This also fixes the number types that
            // refreshOutcomeJson later writes through.
            valueMembers.emplace_back(value.name,
                                      value.whole ? ordered_json(int32_t(value.value))
                                                  : ordered_json(double(value.value)));
        }
    }
    members.emplace_back("values", std::move(values));
    if (withReport) {
        ordered_json report = ordered_json::array();
        for (const std::string &line : outcome.report)
            report.push_back(latin1ToUtf8(line));
        members.emplace_back("report", std::move(report));
    }
    members.emplace_back(
        "value_file", outcome.valueFile ? ordered_json(*outcome.valueFile) : ordered_json(nullptr));
}

// Assigns into the nodes that are there, so the document must have the same shape: get_ref throws
// when a member has another JSON type, such as a null message that should take a text. The design,
// mode and status members are left alone because they belong to the shape.
void refreshOutcomeJson(nlohmann::ordered_json &document, const DesignOutcome &outcome)
{
    using nlohmann::ordered_json;
    const auto text = [](ordered_json &member, std::string value) {
        member.get_ref<ordered_json::string_t &>() = std::move(value);
    };
    text(document["currents"], currentUnitName(outcome.inputs.currents));
    // Walks the inputs by position, not by name; it relies on addOutcomeJson having added them in
    // the order of inputFields.
    auto input = document["inputs"].get_ref<ordered_json::object_t &>().begin();
    for (const InputField &field : inputFields)
        text((input++)->second, latin1ToUtf8(outcome.inputs.texts.*field.text));
    if (outcome.status != DesignStatus::Ok)
        text(document["message"], outcomeMessage(outcome));
    if (outcome.status == DesignStatus::Ok) {
        // By position again. Both gains fall in the same place, so a document made for energy in
        // C1 would take a transresistance under voltage_gain.
        auto member = document["values"].get_ref<ordered_json::object_t &>().begin();
        for (const OutcomeValue &value : outcomeValues(outcome)) {
            ordered_json &number = (member++)->second;
            if (value.whole)
                number.get_ref<ordered_json::number_integer_t &>() = int32_t(value.value);
            else
                number.get_ref<ordered_json::number_float_t &>() = double(value.value);
        }
    }
    // The array is rebuilt because the number of lines can change from run to run. The contains()
    // test matters, since operator[] would add the member.
    if (document.contains("report")) {
        ordered_json &report = document["report"];
        report = ordered_json::array();
        for (const std::string &line : outcome.report)
            report.push_back(latin1ToUtf8(line));
    }
    if (outcome.valueFile)
        text(document["value_file"], *outcome.valueFile);
}

std::string outcomeMessage(const DesignOutcome &outcome)
{
    // Only the message is converted from Latin-1; the path is joined as it is.
    const std::string message = latin1ToUtf8(outcome.message);
    return outcome.faultFile ? *outcome.faultFile + ": " + message : message;
}

int exitStatus(DesignStatus status)
{
    switch (status) {
    case DesignStatus::Ok:
        return exitstatus::ok;
    case DesignStatus::Refused:
        return exitstatus::refused;
    case DesignStatus::Fault:
        return exitstatus::fault;
    }
    return exitstatus::fault;
}
