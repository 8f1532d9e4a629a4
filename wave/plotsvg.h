// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform plot as an SVG picture drawn from its scene, without Qt: the picture of the
// builds that have no Qt (the browser page).
#pragma once

#include "designstate.h"
#include "plotscene.h"

#include <string>

// The scene's operations over a black field of width x height pixels, lines on pixel centres
// as the window draws them. The root element carries the transform for a click readout
// (data-ax, data-bx, data-ay, data-by) and the window's caption (data-caption).
std::string plotSceneSvg(const PlotScene &scene, int width, int height, const std::string &caption);

// The plot of the design in `state` in `unit` (writing the plot values into `state`), as
// plotSceneSvg draws it; a floating-point fault of the drawing throws.
std::string plotSvg(DesignState &state, CurrentUnit unit, int width, int height);
