// SPDX-License-Identifier: GPL-3.0-or-later
// The Python module tav4: the designs, the waveforms and the analyses of the command line, in
// the process, with the command line's field names and messages.
#include "analysisfunctions.h"
#include "commandlinedesign.h"
#include "designcall.h"
#include "moduleerrors.h"
#include "subcommandcall.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace py = pybind11;

namespace {

// Builds the Python module from help texts and thin bindings. The texts are constants that the
// initializer at the end attaches to the functions. There `design` chooses between a direct call
// and the command line's code, `waveforms` is bound straight to its C++ function, and `modes`,
// `coupling`, `parts` and `run` hand their positionals and keywords to subcommandFunction, which
// runs the command line and turns its exit status into a result or an exception. A keyword
// described in a text but absent from the binding's signature travels in the options dict.
const char *const moduleDoc = R"(Design of multiple resonance networks and resonant transformers.

The core of the tav4 program for scripts and notebooks: each function is the face of a
subcommand of the command line and returns what its --json prints, as dicts, lists, floats,
ints and texts with the same names, in SI units.

    >>> import tav4
    >>> tav4.design("lowpass")["values"]["C2"]
    3.6e-10

Numbers are given as float or int, or as texts read as the command line reads its options
(28.2e-3, or with one SI prefix: 28.2m, 1n; M is mega; and the quantity's unit after it:
20nF, 28.2mH, 100.3mm, 90%). A refused multiplier pair raises
tav4.Refused, a floating-point fault tav4.Fault and an unusable text ValueError, each with the
program's message. Nothing is written unless asked (value_file=PATH).

The functions: design (also of the higher-order networks magnifier, ladder6 and ladder8),
waveforms, modes, coupling, parts, losses, stress, coil_secondary, coil_primary,
coil_coupling, coil_topload, coil_fit, and run for any subcommand.)";

// The defaults of mode and currents named here are filled in by the binding below on its direct
// path, so text and binding must change together. The numbers that are left out are passed on as
// None; their default values are not set in the binding.
const char *const designDoc = R"(Run one design, as its button in the main window does.

design: "lowpass", "asymmetrical", "symmetrical" or "transformer", or a higher-order
    network: "magnifier", "ladder6" or "ladder8" (below).
mode: "c1" (energy in C1, the default) or "l1" (energy in L1).
k, l: the multipliers (whole numbers); L2, C1, C2 in henries and farads; a the fraction of
    the output capacitance in C3; v1 (V) or i1 (A) the initial value of the mode. Each one
    left out takes the main window's default (L2=28.2e-3, C1=1e-9, k=1, l=2, a=0.5,
    C2=15e-12, v1=5000, i1=10).
currents: "A", "mA" (the default) or "uA", the unit of the plotted currents.
as_typed: read the texts as the main window reads what is typed (junk rules included:
    "0.5 " reads as 5) instead of checking them strictly.
value_file: a path to write the value file to; None (the default) writes none.
Further keywords are further options of `tav4 design` (file, save_design, csv, samples,
    netlist, ...), run by the command line's code.

Returns the document of `tav4 design --json`: format (2), design, mode, currents, inputs
(the texts read), status "ok", message None, values (k, l, L2, C1, a, v1_V, i1_A, the
normalized network, C2, L1, C3, k12, w0_rad_per_s, f0_Hz, f1_Hz, f2_Hz, voltage_gain or
transresistance_gain_ohm, transfer_time_s and the eight waveform coefficients), report (the
log lines) and value_file. Every document follows one convention (snake_case, SI units after
the names, peaks as {"t_s", "value"}; the guide's chapter on the command line).

The higher-order networks take k, l, m (and n of ladder8), C1, the output coil (L3 of the
magnifier and ladder6, L4 of ladder8), C3 (the magnifier's top load), v1, i1, mode, the
losses of each coil and the other options of `tav4 design NETWORK`; tav4.design("ladder6", k=1, l=2, m=3, C1="1n", L3="28.2m") returns the document of
`tav4 design ladder6 --json`: format, design, multipliers, mode, status, values (the
elements), f_Hz, w0_rad_per_s, voltage_gain or transresistance_gain_ohm, transfer_time_s,
share_at_transfer_time, v1_V or i1_A, peaks (v1_V .., i_L1_A .., each {"t_s", "value"}) and
report.

Raises tav4.Refused for multipliers that the mode does not accept, tav4.Fault for a
floating-point fault or a value file that cannot be written (each with the run's document
in .result), ValueError for a text that fails the check, an unknown design, mode, unit or
option.)";

// The Python name `samples` stands for the C++ parameter `intervals`: the default of 300 gives 301
// rows, one more than the intervals.
const char *const waveformsDoc = R"(The waveforms of a completed design over one period of w0.

result: the document of tav4.design (or of `tav4 design --json`), of any network.
samples: the number of intervals, 1 to 1000000; 300 is the plot's table.

Returns a NumPy array of shape (samples + 1, 5): the columns t (s), v1 (V), i1 (A), v2 (V),
i2 (A); of a higher-order network t, v1 .. vn and i(L1) .. i(Ln). They are the numbers of the
CSV export (`tav4 design --csv FILE --samples N`), currents in amperes, with the losses of the
result when it has them. The design runs again from the result's inputs for the 80-bit
values.)";

// Only `design` is a named parameter of the binding. The other keywords arrive as **kwargs, so the
// generated signature does not list them and this text is where help() shows them.
const char *const modesDoc
    = R"(The mode table of a design: a design for every multiplier pair of the mode.

design: as for tav4.design; the options of `tav4 modes` as keywords: mode, L2, C1, a, C2,
v1, i1, currents, as_typed, max_l (the largest l, 2 to 200, default 21).
For "magnifier", "ladder6" and "ladder8": mode, C1, the output coil (L3 or L4), C3 (the
magnifier's) and max_l (the largest multiplier, 2 to 100, default 15; max_m the same), every
allowed set of multipliers.

Returns the document of `tav4 modes --json`: format, design, mode, max_l, inputs and rows
(one per pair: k, l, values (the computed elements), f1_Hz, f2_Hz, voltage_gain or
transresistance_gain_ohm, transfer_time_s, peaks of v1, i1, v2 and i2 and the fault of a pair
whose design faults, else None); of a higher-order network that of `tav4 modes NETWORK
--json`.)";

// The binding takes keywords alone: a measurement given by position raises TypeError before any
// code of the subcommand runs.
const char *const couplingDoc
    = R"(The coupling k12 of a built transformer-coupled network from its measured frequencies.

Keywords: the options of `tav4 coupling`: f1 and f2 (each side alone, Hz), or L1, C1, L2
and C2; fa and fb (the coupled pair, Hz); mode, max_l, pairs (how many nearest pairs).

Returns the document of `tav4 coupling --json`: format, mode, f1_Hz, f2_Hz, fa_Hz, fb_Hz,
k12, sum_residual, ratio, pairs (nearest first) and retuning. Raises tav4.Refused for measurements that no such network gives (the
relation that fails), tav4.Fault for values beyond the 80-bit range.)";

// `with` is a reserved word in Python and cannot be a keyword argument, hence the trailing
// underscore of with_.
const char *const partsDoc
    = R"(The real parts of a design: transfer efficiency, sensitivity, worst case, Monte Carlo and standard values.

design: as for tav4.design, a higher-order network too; the options of `tav4 parts` as
keywords: the design inputs, tol (a dict {"C2": 2, "k12": "1%"} or a list of "NAME=PERCENT"),
series ("E12"),
distribution, samples, seed, threads, and with_ (a dict {"C2": 390e-12}: only the efficiency
of the designed network with these parts).

Returns the document of `tav4 parts --json`. Raises ValueError for a bad tolerance, series,
count or value, tav4.Refused for a refused pair and tav4.Fault for a design that faults.)";

// tav4.run("modes", "lowpass", max_l=5) and tav4.modes("lowpass", max_l=5) reach
// subcommandFunction with the same three arguments, so both give the same document or the same
// exception.
const char *const runDoc = R"(Any subcommand of the command line with --json, in the process.

tav4.run("modes", "lowpass", max_l=5) runs `tav4 modes lowpass --max-l 5 --json`:
positionals go first, each keyword becomes its option (max_l is --max-l, with_ is --with;
True gives a flag, False and None leave it out, a list or tuple repeats the option, a dict
gives NAME=VALUE items). Returns the JSON document (a batch's JSON Lines records as a list);
exit status 2 raises ValueError, 3 tav4.Refused and 1 tav4.Fault with the program's
message. A design writes no value file unless value_file (or value_files for a batch) is
given.)";

} // namespace

// The body runs when Python imports the module. The name given to the macro must be the name that
// is imported, since it forms the initializer's symbol. A C++ exception that leaves the body makes
// the import fail.
PYBIND11_MODULE(tav4, module)
{
    module.doc() = moduleDoc;
    module.attr("__version__") = TAV4_VERSION;
    // The exception types go into the module before the functions that raise them are defined.
    addModuleErrors(module);

    // Everything after `design` is keyword-only, so a call cannot mix up the numbers by position.
    // Mode and currents are optionals with None as default: the command-line path receives them as
    // given and can tell "left out" from an explicit "c1" or "mA". Keywords that match no named
    // parameter collect in `options`.
    module.def(
        "design",
        [](const std::string &design, const std::optional<std::string> &mode, py::object k,
           py::object l, py::object L2, py::object C1, py::object a, py::object C2, py::object v1,
           py::object i1, const std::optional<std::string> &currents, bool asTyped,
           py::object valueFile, const py::kwargs &options) {
            // The members are filled by position, so this order must stay that of DesignNumbers.
            // All eight have the same type, and a swapped pair would still compile.
            const DesignNumbers numbers { k, l, L2, C1, a, C2, v1, i1 };
            // The direct path below has no parameter for `options`, so this test must send each
            // call whose further keywords matter to the command line's code.
            if (needsCommandLine(design, options))
                return designThroughCommandLine(
                    DesignKeywords { design, mode, numbers, currents, asTyped, valueFile },
                    options);
            // tav4.design("lowpass") arrives here as "lowpass", "c1", eight None numbers, "mA",
            // False and None.
            return designFunction(design, mode.value_or("c1"), numbers, currents.value_or("mA"),
                                  asTyped, valueFile);
        },
        designDoc, py::arg("design"), py::kw_only(), py::arg("mode") = py::none(),
        py::arg("k") = py::none(), py::arg("l") = py::none(), py::arg("L2") = py::none(),
        py::arg("C1") = py::none(), py::arg("a") = py::none(), py::arg("C2") = py::none(),
        py::arg("v1") = py::none(), py::arg("i1") = py::none(), py::arg("currents") = py::none(),
        py::arg("as_typed") = false, py::arg("value_file") = py::none());
    // The first parameter is a py::dict and the second an int, so pybind11 itself answers another
    // type, such as samples=300.0, with TypeError. The range of `samples` is not checked at this
    // point.
    module.def("waveforms", &waveformsFunction, waveformsDoc, py::arg("result"),
               py::arg("samples") = 300);
    // The design becomes the one positional of the subcommand, and the keywords pass through
    // untouched. Leaving the design out is a TypeError from pybind11, not a usage error of the
    // command line.
    module.def(
        "modes",
        [](const std::string &design, const py::kwargs &options) {
            return subcommandFunction("modes", py::make_tuple(design), options);
        },
        modesDoc, py::arg("design"));
    // This subcommand has no positional, hence the empty tuple.
    module.def(
        "coupling",
        [](const py::kwargs &options) {
            return subcommandFunction("coupling", py::tuple(), options);
        },
        couplingDoc);
    // The same shape as `modes`: one positional, then the options as they came.
    module.def(
        "parts",
        [](const std::string &design, const py::kwargs &options) {
            return subcommandFunction("parts", py::make_tuple(design), options);
        },
        partsDoc, py::arg("design"));
    // py::args is a tuple and goes on without conversion. A keyword called `subcommand` binds to
    // the first parameter, so it cannot be passed on as an option.
    module.def(
        "run",
        [](const std::string &subcommand, const py::args &arguments, const py::kwargs &options) {
            return subcommandFunction(subcommand, arguments, options);
        },
        runDoc, py::arg("subcommand"));
    addAnalysisFunctions(module);
}
