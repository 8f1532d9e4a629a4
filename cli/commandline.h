// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: tav4 with arguments runs headless, without a window or a display.
#pragma once

#include "designstate.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct HigherOrderDesign;

// A picture of the waveform plot: SVG or PNG, width x height pixels, currents in `unit`.
struct PlotPictureRequest
{
    bool svg = false;
    int width = 482;
    int height = 281;
    CurrentUnit unit = defaultCurrentUnit;
};

// What the program hands the command line from outside its Qt-free library: front-end
// services that need more than the core (such as drawing a picture with Qt). Each is empty
// unless main() fills it in; a command whose hook is empty says so and fails.
struct CommandLineHooks
{
    // The bytes of the plot's picture of a completed design, drawn by the waveform window's
    // own paint code; a floating-point fault of the paint throws FloatFault.
    std::function<std::string(const DesignState &state, const PlotPictureRequest &request)>
        plotPicture;
    // The same for the waveforms of a higher-order network.
    std::function<std::string(const HigherOrderDesign &design, const PlotPictureRequest &request)>
        higherOrderPicture;
};

// The streams a run reads and writes: standard input, data (standard output) and messages
// (standard error). Tests run the command line in the process on string streams.
struct CommandLineStreams
{
    std::istream &in;
    std::ostream &out;
    std::ostream &err;
};

// The design file of `tav4 FILE.tav4`, which opens the windows with it: the one argument,
// when it ends in ".tav4" and starts with no "-". Null for any other arguments.
const char *designFileToOpen(int argc, char **argv);

// Which subcommands a run makes the options of: those its arguments name (what the program
// does), or every one, as a whole tree that the named one's help and parse are compared with.
enum class CommandTree { Named, Whole };

// Parses the arguments (argv[0] is the program) and runs the subcommand they name. Returns
// the exit status: 0 done, 1 a floating-point fault or a file error, 2 a usage error or a
// number text that fails the strict check (nothing ran), 3 a refused multiplier pair.
int runCommandLine(int argc, char **argv, const CommandLineHooks &hooks,
                   const CommandLineStreams &streams, CommandTree tree = CommandTree::Named);
// The same on the process's standard streams.
int runCommandLine(int argc, char **argv, const CommandLineHooks &hooks);

// How an option of a command takes its value, for a front end that builds arguments (the
// Python module): `words` name the command from the program on ("coil", "secondary"; a word
// that names no subcommand, a positional, is passed over), `option` is "--Q1".
enum class OptionArity { Unknown, Flag, One, Many };
OptionArity commandLineOptionArity(const std::vector<std::string> &words,
                                   const std::string &option);
