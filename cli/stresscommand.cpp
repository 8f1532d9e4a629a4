// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 stress: what each element of one design withstands per bang, and the capacitor banks.
#include "bankplan.h"
#include "capacitorratingtext.h"
#include "commandcontext.h"
#include "designoptions.h"
#include "designoutcome.h"
#include "elementstress.h"
#include "engineering.h"
#include "exitstatus.h"
#include "latin1text.h"
#include "lossoptions.h"
#include "lossystress.h"
#include "numbertext.h"
#include "partstext.h"
#include "stresserror.h"
#include "stressjson.h"
#include "stresstext.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

namespace {

using nlohmann::ordered_json;

struct StressCommandOptions
{
    std::string design;
    DesignOptions inputs;
    LossOptions losses;
    std::optional<std::string> bps;
    std::optional<std::string> quench;
    std::optional<std::string> mmc;
    std::optional<std::string> margin;
    bool json = false;
};

// A bad option value: the message, exit status 2, nothing ran.
class StressUsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

long double number(const std::string &option, const std::string &text, Quantity quantity)
{
    return readQuantityInput(option, text, quantity).value();
}

std::string engineering(double value, const char *unit)
{
    return EngineeringStr(value, unit, 4);
}

// The energy each coil's resistance and the load take per bang (a lossy analysis).
void printLosses(const StressResult &r, std::ostream &out)
{
    bool any = false;
    for (const ElementStress &s : r.elements) {
        if (!s.dissipated)
            continue;
        out << (any ? "" : "\nDissipated per bang:\n") << "  " << elementName(s.element) << " in "
            << engineering(*s.resistance, "\xCE\xA9") << ": " << engineering(*s.dissipated, "J");
        if (r.bps)
            out << ", " << engineering(*s.dissipated * *r.bps, "W");
        out << '\n';
        any = true;
    }
    if (r.loadDissipated) {
        out << "  load: " << engineering(*r.loadDissipated, "J");
        if (r.bps)
            out << ", " << engineering(*r.loadDissipated * *r.bps, "W");
        out << '\n';
    }
}

void printStress(const StressResult &r, const DesignState &state, DesignKind kind,
                 std::ostream &out)
{
    out << "Stress of the " << networkTitle(kind) << " design, energy in "
        << (state.energyInL1 ? "L1, i1 = " + engineering(double(state.i1Initial.value()), "A")
                             : "C1, v1 = " + engineering(double(state.v1Initial.value()), "V"))
        << '\n';
    out << "One bang: " << engineering(r.duration, "s") << ", initial energy "
        << engineering(r.initialEnergy, "J");
    if (r.bps)
        out << "; " << engineering(*r.bps, "bangs/s") << ", " << engineering(*r.power, "W");
    out << "\n\n";
    out << elementStressTable(r.elements, r.bps.has_value());
    printLosses(r, out);
}

void printPlan(const BankPlan &plan, const CapacitorRating &rating, std::ostream &out)
{
    out << "\nCapacitor banks of " << engineering(double(rating.capacitance), "F") << ", "
        << engineering(double(rating.voltage), "V") << ":\n";
    for (const CapacitorBank &b : plan.banks)
        out << bankText(b);
    out << "  Efficiency with the banks " << percentText(plan.efficiency) << " (designed "
        << percentText(plan.designedEfficiency) << ")\n";
}

int runStressCommand(const StressCommandOptions &options, CommandContext &context)
{
    std::ostream &out = context.streams.out;
    std::ostream &err = context.streams.err;
    try {
        const DesignNames &procedure = *designNamed(options.design);
        StressSettings settings;
        if (options.bps)
            settings.bps = number("--bps", *options.bps, Quantity::Frequency);
        if (options.quench)
            settings.quench = number("--quench", *options.quench, Quantity::Time);
        std::optional<CapacitorRatingText> rating;
        BankRequirements requirements;
        if (options.margin)
            requirements.margin = number("--margin", *options.margin, Quantity::Percentage);
        if (options.mmc) {
            rating = capacitorRatingFromDescription("--mmc", *options.mmc);
            requirements.tolerance = rating->tolerance;
            checkRating(rating->rating, requirements);
            if (!settings.bps)
                throw StressUsageError("--mmc needs --bps: the rms current and the heating "
                                       "depend on the repetition rate");
        }
        const LossInputs losses = options.losses.inputs();
        const DesignOutcome outcome
            = runDesign(procedure, options.inputs.inputs(), ValueFileDestination { false, {} });
        if (outcome.status != DesignStatus::Ok) {
            err << "tav4 stress: " << latin1ToUtf8(outcome.message) << '\n';
            return exitStatus(outcome.status);
        }
        const StressResult stress
            = lossyDesignStress(procedure.kind, outcome.state, losses, settings);
        std::optional<BankPlan> plan;
        if (rating)
            plan = planBanks(procedure.kind, outcome.state, stress, rating->rating, requirements);
        if (options.json) {
            ordered_json document { { "design", procedure.name },
                                    { "mode", outcome.state.energyInL1 ? "l1" : "c1" },
                                    { "duration_s", stress.duration },
                                    { "initial_energy_J", stress.initialEnergy } };
            if (stress.bps) {
                document["bps"] = *stress.bps;
                document["power_W"] = *stress.power;
            }
            if (stress.loadDissipated)
                document["load_dissipated_J"] = *stress.loadDissipated;
            document["elements"] = elementsJson(stress.elements, stress.bps);
            if (plan)
                document["mmc"] = planJson(*plan);
            out << document.dump(2) << '\n';
        } else {
            printStress(stress, outcome.state, procedure.kind, out);
            if (plan)
                printPlan(*plan, rating->rating, out);
        }
        return exitstatus::ok;
    } catch (const DesignInputError &error) {
        return reportInputError("tav4 stress", error, err);
    } catch (const RatingDescriptionError &error) {
        err << "tav4 stress: " << shown(error.what()) << '\n';
        return exitstatus::usage;
    } catch (const StressUsageError &error) {
        // It quotes the option's text: its control characters never reach the terminal.
        err << "tav4 stress: " << shown(error.what()) << '\n';
        return exitstatus::usage;
    } catch (const LossError &error) {
        err << "tav4 stress: " << error.what() << '\n';
        return exitstatus::usage;
    } catch (const StressError &error) {
        err << "tav4 stress: " << error.message() << '\n';
        return exitstatus::usage;
    } catch (const Fault &fault) {
        err << "tav4 stress: " << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    }
}

} // namespace

void addStressCommand(CLI::App &program, CommandContext &context)
{
    auto options = std::make_shared<StressCommandOptions>();
    CLI::App *command = program.add_subcommand(
        "stress",
        "What each element of one design withstands in one bang, with or without losses: "
        "peak voltage and current, dv/dt, di/dt, charge, energy and rms current, and the "
        "capacitor banks (--mmc)");
    addDesignArgument(*command, options->design)->required();
    options->inputs.addTo(*command);
    options->losses.addTo(*command);

    const char *const group = "Stress";
    command
        ->add_option("--bps", options->bps,
                     "bangs per second (100 or 100Hz): the rms currents and power")
        ->type_name("N")
        ->group(group);
    command
        ->add_option("--quench", options->quench,
                     "end of the bang in seconds from its start (default: the energy transfer "
                     "time)")
        ->type_name("TIME")
        ->group(group);
    command
        ->add_option(
            "--mmc", options->mmc,
            "one capacitor's data sheet: C in farads, V rated DC volts, Ipk and Irms "
            "in amperes, esr in ohms (or df, the dissipation factor: 0.001 or 0.1%), dvdt in V/s "
            "(2G or 2000V/us for 2000 V/\xC2\xB5s); optional tol, the bank's capacitance "
            "tolerance in percent (default 5, or 5%); needs --bps")
        ->type_name("C=..,V=..,Ipk=..,Irms=..,esr=..,dvdt=..")
        ->group(group);
    command
        ->add_option("--margin", options->margin,
                     "safety margin in percent (10 or 10%): every stress times (1 + margin) "
                     "within the ratings (default 0)")
        ->type_name("PERCENT")
        ->group(group);
    command->add_flag("--json", options->json, "print one JSON document instead of the text");
    command->footer(std::string(numberTextHelp) + "\n" + lossOptionsHelp
                    + "\nCharge: the integral of |i| over the bang; energy: the most the element "
                      "holds.\nBanks: the fewest capacitors within every rating and the "
                      "tolerance, at most 1000.\nExit status: 0 done, 1 a floating-point fault "
                      "of the design, 2 a usage error or a\nrefused rating, rate or bank "
                      "(nothing ran), 3 a refused multiplier pair.");
    command->callback([options, &context] {
        context.run = [options, &context] { return runStressCommand(*options, context); };
    });
}
