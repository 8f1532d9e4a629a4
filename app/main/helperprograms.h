// SPDX-License-Identifier: GPL-3.0-or-later
// What the tav4 command, which links no Qt, hands on: the window program that it becomes for
// the windows, and the picture library that it opens for --svg and --png.
#pragma once

#include "commandline.h"
#include "picturemodule.h"

#include <string>

// The path of a helper (the window program or the picture library), found from the running
// executable's own path (/proc/self/exe), never from PATH or the environment: beside it in a
// build tree, else in TAV4_HELPERS_FROM_BIN relative to it (../libexec/tav4 when installed).
// Empty when the executable's path cannot be read.
std::string helperPath(const char *name);

// Replaces the process with the window program, with the same arguments and environment.
// Returns only when it could not be started: the message is on standard error, the exit
// status returned.
int startWindows(int argc, char **argv);

// The picture library, opened at the first picture and closed with the object.
class PictureLibrary
{
public:
    explicit PictureLibrary(const char *programName);
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary &) = delete;
    PictureLibrary &operator=(const PictureLibrary &) = delete;

    // The bytes of the picture file. A fault of the paint throws it as the paint threw it; a
    // library that cannot be opened throws Fault with the loader's reason.
    std::string draw(const DesignState &state, const PlotPictureRequest &request);
    // The same for the plot of a higher-order network.
    std::string draw(const HigherOrderDesign &design, const PlotPictureRequest &request);

private:
    void open();
    std::string draw(PictureCall &call);

    std::string m_programName;
    void *m_handle = nullptr;
    DrawPlotPicture m_draw = nullptr;
    ClosePictures m_close = nullptr;
};
