// SPDX-License-Identifier: GPL-3.0-or-later
// The interface of the picture library, which holds the waveform window's paint code and Qt:
// the command line opens it only when a picture is asked for.
#pragma once

#include "commandline.h"
#include "higherorder.h"

#include <cstddef>
#include <string>

// The file name of the library, beside the window program.
inline constexpr char pictureLibraryName[] = "tav4-pictures.so";

// Raised with any change of PictureCall, DesignState, HigherOrderDesign or PlotPictureRequest; a
// library built for another interface draws nothing.
inline constexpr int pictureInterfaceVersion = 2;

// How a drawing ended. A fault crosses the library's border as its kind and number, and is
// thrown again on the command line's side as the same Fault.
enum class PictureOutcome { Drawn, FloatFault, FileError, Failed };

struct PictureCall
{
    int interfaceVersion = pictureInterfaceVersion;
    size_t stateSize = sizeof(DesignState);
    size_t requestSize = sizeof(PlotPictureRequest);
    size_t higherOrderSize = sizeof(HigherOrderDesign);
    const char *programName = "tav4"; // Qt's argv[0]
    // The design to draw: the waveform window's plot of `state`, or a higher-order network's.
    const DesignState *state = nullptr;
    const HigherOrderDesign *higherOrder = nullptr;
    const PlotPictureRequest *request = nullptr;

    PictureOutcome outcome = PictureOutcome::Failed;
    std::string bytes; // the picture file, when Drawn
    int faultNumber = 0; // the FloatFaultKind or the error number
    std::string message; // why it Failed
};

// The library's two entry points, found by these names.
extern "C" {
// Draws the picture that the call asks for, starting Qt on its offscreen platform at the first
// call; never throws.
using DrawPlotPicture = void (*)(PictureCall *call);
// Ends Qt before the program ends.
using ClosePictures = void (*)();
}
inline constexpr char drawPlotPictureSymbol[] = "tav4DrawPlotPicture";
inline constexpr char closePicturesSymbol[] = "tav4ClosePictures";
