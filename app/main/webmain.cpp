// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's C API for the browser page: a run of tav4 with its arguments, in the
// process, its standard output and standard error kept for the page (app/main/webapi.js).
#include "commandline.h"
#include "faults.h"
#include "plotsvg.h"

#include <sstream>
#include <string>

namespace {

// What the last run wrote; replaced by the next run, read by the page in between.
struct RunTexts
{
    std::string output;
    std::string errors;
};

RunTexts &lastRun()
{
    static RunTexts texts;
    return texts;
}

} // namespace

extern "C" {

// Runs `tav4 argv[1] ... argv[argc - 1]` (argv[0] is the program) with no standard input and
// returns its exit status. The plot's SVG picture is drawn by the core from the same scene as
// the waveform window's; a PNG needs the window's paint code, which only the installed program
// has.
int tav4_run(int argc, char **argv)
{
    CommandLineHooks hooks;
    hooks.plotPicture = [](const DesignState &state, const PlotPictureRequest &request) {
        if (!request.svg)
            throw Fault("This build draws SVG pictures only");
        DesignState plotted = state;
        return plotSvg(plotted, request.unit, request.width, request.height);
    };
    std::istringstream in;
    std::ostringstream out, err;
    const int status = runCommandLine(argc, argv, hooks, { in, out, err });
    lastRun() = { out.str(), err.str() };
    return status;
}

const char *tav4_output()
{
    return lastRun().output.data();
}

int tav4_output_size()
{
    return static_cast<int>(lastRun().output.size());
}

const char *tav4_errors()
{
    return lastRun().errors.data();
}

int tav4_errors_size()
{
    return static_cast<int>(lastRun().errors.size());
}

} // extern "C"
