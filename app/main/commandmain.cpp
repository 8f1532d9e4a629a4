// SPDX-License-Identifier: GPL-3.0-or-later
// tav4: the command line, built on the core without Qt, so that a subcommand loads no toolkit.
// Without arguments, or with one design file, it becomes the window program.
#include "commandline.h"
#include "helperprograms.h"

int main(int argc, char *argv[])
{
    if (argc <= 1 || designFileToOpen(argc, argv))
        return startWindows(argc, argv);
    // Only a picture (--svg, --png) opens the library with Qt and the waveform window's paint.
    PictureLibrary pictures(argv[0]);
    CommandLineHooks hooks;
    hooks.plotPicture = [&pictures](const DesignState &state, const PlotPictureRequest &request) {
        return pictures.draw(state, request);
    };
    hooks.higherOrderPicture
        = [&pictures](const HigherOrderDesign &design, const PlotPictureRequest &request) {
              return pictures.draw(design, request);
          };
    return runCommandLine(argc, argv, hooks);
}
