// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysisfunctions.h"

#include "itemtexts.h"
#include "subcommandcall.h"

#include <string>

namespace py = pybind11;

namespace {

// Registers the loss, stress, bridge-drive and coil calls on the Python module, and holds the help
// text of each. Nothing is calculated here: each lambda packs its positional arguments into a
// tuple, hands them with the keywords to subcommandFunction, and returns what that gives. The coil
// calls take one step more, through coilFunction, which puts the name of the coil part in front of
// the positionals. Keywords that may hold a dict describing one item pass through withItemTexts
// before the call.
const char *const lossesDoc = R"(The energy one design delivers with lossy coils and a load.

design: "lowpass", "asymmetrical", "symmetrical" or "transformer", or a higher-order network
("magnifier", "ladder6", "ladder8", with R3 or Q3 (and R4 or Q4 of ladder8) and their own
inputs); None with file=PATH (a design file of any network: its design, inputs and losses,
which the keywords override).
Keywords: the options of `tav4 losses`: the design inputs (mode, k, l, L2, C1, a, C2, v1,
i1, currents, as_typed), the losses R1 or Q1, R2 or Q2 (ohms, or the quality factors),
rload (ohms across the output capacitor), streamer (farads added to it), halfcycles (the
best of the first N peaks; 0, the default, takes all in the window of 1.5 T), target
(a best share such as 0.9: the smallest Q of the output coil, the smallest equal Q and the
load that halves the share), breakout (the output's breakout voltage in volts, or a top
load's text such as "toroid:outer=0.6,tube=0.15,height=1" with threshold in V/m) and bps
(bangs per second: the spark length by the builders' rule of thumb).

Returns the document of `tav4 losses --json`: format, design, mode, R_ohm, rload_ohm,
streamer_F, transfer_time_s, share_at_transfer_time, first_share_peak, best_share_peak (each
{"t_s", "value"}), share_peaks, current_zeros, best_quench, modes (f_Hz and Q of each lossy
mode), inverse (with target: target_share, min_Q_output, min_Q_equal, unloaded_share,
rload_halving_ohm), breakout (with breakout: output, voltage_V, then t_s, output_V,
half_cycle, output_energy_J and share when reached, and largest_output_V) and spark_length
(with bps). Raises ValueError for a refused loss,
target or text, tav4.Refused for a refused multiplier pair and tav4.Fault for a design that
faults.)";

// The bindings take their options as **kwargs, so the Python signature shows none of them and this
// text is where help() lists them: a changed option needs its words changed here too. In these raw
// strings a closing parenthesis directly followed by a double quote ends the literal, so the text
// must not hold that pair.
const char *const stressDoc
    = R"(What each element of one design withstands in one bang, and the capacitor banks.

design: "lowpass", "asymmetrical", "symmetrical" or "transformer", or a higher-order network
("magnifier", "ladder6", "ladder8").
Keywords: the options of `tav4 stress`: the design inputs and losses as for tav4.losses;
bps (bangs per second: rms currents and power), quench (the end of the bang in seconds;
default the transfer time), mmc (one capacitor's data sheet, a dict {"C": "0.15uF", "V":
2000, "Ipk": 300, "Irms": 10, "esr": 0.01, "dvdt": "1G"} or its text "C=0.15uF,V=2000,...";
dvdt in V/s, "1G" or "1000V/us" for 1000 V/us; needs bps) and margin (percent every stress
is raised by within the ratings: 10 or "10%").

Returns the document of `tav4 stress --json`: format, design, mode, duration_s,
initial_energy_J and per element its v_peak_V and i_peak_A ({"t_s", "value"}),
dvdt_max_V_per_s, didt_max_A_per_s, charge_C, energy_J and i_rms_A, and with mmc the banks. Raises ValueError for a
refused rating, rate, bank or text, tav4.Refused for a refused multiplier pair and
tav4.Fault for a design that faults.)";

const char *const driveDoc
    = R"(The burst of a bridge-driven (solid-state) resonant transformer, exact.

Keywords: the options of `tav4 drive`: the network C1, L1, L2, C2 (farads and henries) and
k12, or file=PATH (a design file: its transformer design's values, its losses and its coils
as wound; the keywords override them); bus (volts), bridge ("full" or "half"), halfcycles
(N) or ontime (seconds), ocd (amperes: end at the first switching after |i1| exceeds it),
lead (seconds before each zero of i1), start ("HZ:M": the first M half cycles open loop at
HZ), qcw (the bus ramp's start in volts, over the on-time), the losses R1 or Q1, R2 or Q2,
rload and streamer, ringdown (seconds with the diodes clamping the primary), breakout
(volts of |v2|), bps (bursts per second), mmc (C1's capacitor as a dict {"C": "0.15u",
"V": 2000, "Ipk": 300, "Irms": 10, "esr": 0.01, "dvdt": "1G"} or its text; needs bps),
margin (percent), solve_L1=True (the tap for C1 empty at the N-th switching) or
solve_ontime (amperes: the on-time at which |i1| first reaches them).

Returns the document of `tav4 drive --json`: format, values (C1, L1, L2, C2, k12, R1, R2),
rload_ohm, streamer_F, bridge, bus_V, L1_H, f1_Hz, f2_Hz, switching_frequency_Hz, ended_by,
half_cycles (t_s, i1_peak_A, v2_peak_V, v1_V, share at each switching), i1_peak_A,
v2_peak_V (each peak {t_s, value}), bus_energy_J, dissipated_J, end, turn_off_A, tap,
ontime, breakout, ringdown, bps_Hz, C1_i_rms_A, C1_v_peak_V and power_W with bps, elements
and mmc. Raises ValueError for a refused input or text, tav4.Refused for a target current never reached.)";

// Shared tail of two help texts: addAnalysisFunctions appends it to couplingDoc and fitDoc, so an
// edit here shows in both coil_coupling and coil_fit. In the text form the kind stands before the
// colon and the other keys follow as name=value, joined by commas.
const char *const descriptionText
    = R"(A coil's geometry (primary, secondary) is a dict with its "kind", or its text:
{"kind": "solenoid", "diameter": 0.1, "turns": 800, "pitch": "0.5mm", "wire": "0.4mm"} is
"solenoid:diameter=0.1,turns=800,pitch=0.5mm,wire=0.4mm"; {"kind": "spiral",
"inner_diameter": 0.15, "turns": 8, "pitch": "12mm", "wire": "6mm"} (or "helix", or "cone"
with "angle" in degrees) is "spiral:inner-diameter=0.15,...". Lengths in metres, or texts
in mm, cm or in ("12mm", "4in"); a lone m ("12m") is refused, being metres or milli.)";

// Used without descriptionText, so the forms of the topload geometry are spelled out in this text
// itself.
const char *const secondaryDoc
    = R"(The secondary solenoid: inductance, self-capacitance, resistance and Q.

Keywords: the options of `tav4 coil secondary`: diameter, turns, pitch or length, wire
(metres), frequency (Hz, of R ac and Q; default the self-resonance), topload (a top load's
geometry: {"kind": "sphere", "diameter": 0.3} or {"kind": "toroid", "outer": 0.5, "tube":
0.12}, or its text "toroid:outer=0.5,tube=0.12"), gap and base (metres: the top load's lowest
point above the top turn, the lowest turn above the ground), threshold (V/m, the top load's
breakout field, default 3e6).

Returns the document of `tav4 coil secondary --json`: L_H, L_sheet_H, C_self_F (Medhurst's
table), C_self_extrapolated, f_self_Hz, frequency_Hz, R_ac_ohm, Q, length_m, wire_length_m;
with topload C_topload_F, C2_F, f2_Hz and the top load's max_field_per_volt_per_m,
max_field_r_m, max_field_z_m, threshold_V_per_m, breakout_voltage_V; with base the secondary
in place: f_insitu_Hz, L_es_H, C_es_F, R_es_ohm, Q_insitu, insitu_section_count,
insitu_change, voltage_profile and current_profile. Raises ValueError for a refused geometry or text.)";

const char *const primaryDoc = R"(The primary coil: its inductance and wire length.

kind: "spiral", "helix" or "cone".
Keywords: the options of `tav4 coil primary`: inner_diameter, turns (fractions allowed: a
tap), pitch, wire (metres), angle (a cone's slope, degrees), frequency (Hz, of R ac and Q).

Returns the document of `tav4 coil primary --json` (L_H, wire_length_m, and R_ac_ohm and Q
with frequency). Raises ValueError for a refused geometry or text.)";

// The empty line at the end is needed: descriptionText is joined on directly, and without it the
// geometry help would run on from the last sentence. fitDoc ends the same way.
const char *const couplingDoc
    = R"(The mutual inductance and coupling of a primary and a secondary on one axis.

Keywords: primary and secondary (each a geometry, below), height (metres of the secondary's
lowest turn above the primary's plane; negative when it passes through).

Returns the document of `tav4 coil coupling --json`: L1_H, L2_H, M_H, k12. Raises
ValueError for a refused geometry or text.

)";

const char *const toploadDoc
    = R"(The capacitance of a top load over the ground, its largest surface field and breakout.

kind: "sphere" or "toroid".
Keywords: the options of `tav4 coil topload`: diameter (a sphere's), outer and tube (a
toroid's), height (metres of its centre above the ground), threshold (V/m, default 3e6), or
secondary (a geometry under the load) with base and gap (metres).

Returns the document of `tav4 coil topload --json`: C_F, max_field_per_volt_per_m,
max_field_r_m, max_field_z_m, threshold_V_per_m, breakout_voltage_V. Raises ValueError for a refused geometry or text.)";

const char *const fitDoc
    = R"(The primary that realises a transformer-coupled design (or a magnifier) with the secondary.

design: "transformer" or "magnifier", or None with file=PATH (a design file: its design,
inputs and its coils for a left-out secondary and primary).
Keywords: the design inputs (of the transformer design mode, k, l, C1, a, v1, i1, as_typed:
its secondary gives L2 and C2; of the magnifier k, l, m, C1, L3, C3, v1, i1), secondary (its
geometry), of the transformer design also topload, gap and base (as of coil_secondary) and
in_place (True: the secondary in place), and primary (its geometry without turns: the fit
finds them).

Returns the document of `tav4 coil fit --json`: design_L1_H, design_k12, design_L2_H,
design_C2_F, in_place, turns, height_m, L1_H, k12, reversed, f1_Hz, R1_ac_ohm, Q1, f2_Hz,
R2_ac_ohm, Q2. Raises tav4.Refused for a refused multiplier pair or
when no primary of that kind, pitch and inner diameter realises the design (its .result
gives reason, largest_k12, height_of_largest_m and nearest_mode), ValueError for a refused
geometry or text.

)";

// `tav4 coil PART POSITIONALS...`, the geometries (coils, top load) given as dicts or texts.
py::object coilFunction(const char *part, const py::tuple &positionals, const py::kwargs &options)
{
    // A list because the words are gathered one at a time; it becomes a tuple for the call. The
    // part must come first, directly after "coil" on the command line. For example
    // coil_topload("sphere", diameter=0.3) gathers "topload" and "sphere", which
    // subcommandArguments lays out as tav4 coil topload sphere --diameter 0.3 --json.
    py::list words;
    words.append(part);
    // An empty tuple adds nothing, as for the secondary and the coupling. A None is appended like
    // any other value; subcommandArguments later leaves it out, so it takes up no place among the
    // words.
    for (const py::handle positional : positionals)
        words.append(positional);
    // One list of geometry keywords serves all the coil parts, though a call may give none of
    // them. This has to come before the options are laid out: addOption spreads a dict over
    // repeated options, so {"kind": "sphere", "diameter": 0.3} left as it is would become
    // --topload kind=sphere --topload diameter=0.3 instead of one geometry.
    return subcommandFunction("coil", py::tuple(words),
                              withItemTexts(options, { "primary", "secondary", "topload" }));
}

} // namespace

void addAnalysisFunctions(py::module_ &module)
{
    // The docstrings with the geometry's help, as long as the module.
    static const std::string couplingHelp = std::string(couplingDoc) + descriptionText;
    // The std::string around the first operand is what makes the + valid, since two char pointers
    // cannot be added. Being static, the joined text is built on the first call only, and the
    // pointer that c_str() gives below stays valid after this function returns.
    static const std::string fitHelp = std::string(fitDoc) + descriptionText;
    module.def(
        "losses",
        [](const py::object &design, const py::kwargs &options) {
            // The design is a py::object with None as its default, so losses(file="x.json") works:
            // the None gives no word and the line becomes tav4 losses --file x.json --json.
            return subcommandFunction("losses", py::make_tuple(design), options);
        },
        lossesDoc, py::arg("design") = py::none());
    module.def(
        "stress",
        [](const std::string &design, const py::kwargs &options) {
            // A std::string parameter without a default: leaving the design out, or passing None,
            // is a TypeError from pybind11 before this body runs. The mmc dict describes one
            // capacitor, so it goes through withItemTexts; addOption alone would repeat --mmc for
            // each of its entries.
            return subcommandFunction("stress", py::make_tuple(design),
                                      withItemTexts(options, { "mmc" }));
        },
        stressDoc, py::arg("design"));
    module.def(
        "drive",
        [](const py::kwargs &options) {
            // The drive has no positional word, hence the empty tuple; the network comes from
            // keywords or from file. Positional arguments from Python are refused by the
            // signature.
            return subcommandFunction("drive", py::tuple(), withItemTexts(options, { "mmc" }));
        },
        driveDoc);
    module.def(
        "coil_secondary",
        [](const py::kwargs &options) { return coilFunction("secondary", py::tuple(), options); },
        secondaryDoc);
    module.def(
        "coil_primary",
        [](const std::string &kind, const py::kwargs &options) {
            // The kind follows the part, and addOption turns underscores into hyphens:
            // coil_primary("spiral", inner_diameter=0.15) gives coil primary spiral
            // --inner-diameter 0.15.
            return coilFunction("primary", py::make_tuple(kind), options);
        },
        primaryDoc, py::arg("kind"));
    // Both geometries are keywords here, so their order in the call does not matter. A negative
    // height stays a word of its own after its option: height=-0.01 becomes --height followed by
    // -0.01.
    module.def(
        "coil_coupling",
        [](const py::kwargs &options) { return coilFunction("coupling", py::tuple(), options); },
        couplingHelp.c_str());
    module.def(
        "coil_topload",
        [](const std::string &kind, const py::kwargs &options) {
            return coilFunction("topload", py::make_tuple(kind), options);
        },
        toploadDoc, py::arg("kind"));
    module.def(
        "coil_fit",
        [](const py::object &design, const py::kwargs &options) {
            // As for losses, a None design drops out of the words, leaving coil fit with file to
            // name the design. A std::string parameter could not take that None.
            return coilFunction("fit", py::make_tuple(design), options);
        },
        fitHelp.c_str(), py::arg("design") = py::none());
}
