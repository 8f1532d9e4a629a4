// SPDX-License-Identifier: GPL-3.0-or-later
// PlotScene: the waveform plot as a list of drawing operations at a size, without Qt: the
// waveform window replays it onto its canvas, the command line writes it for the browser page.
#pragma once

#include "designstate.h"
#include "synthesis.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

struct PlotColour
{
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const PlotColour &, const PlotColour &) = default;
};

namespace plotcolours {
inline constexpr PlotColour black { 0, 0, 0 };
inline constexpr PlotColour white { 255, 255, 255 };
inline constexpr PlotColour yellow { 255, 255, 0 };
inline constexpr PlotColour red { 255, 0, 0 };
inline constexpr PlotColour aqua { 0, 255, 255 };
} // namespace plotcolours

struct PlotPoint
{
    int x = 0, y = 0;
};

// One step of the drawing, in drawing-area pixels.
struct PlotOperation
{
    enum class Kind {
        Pen, // the pen of the lines and markers that follow: colour, dotted, width
        Line, // from points[0] through every later point with the pen
        Text, // text (Latin-1) in colour, its cell's top-left corner at points[0], on black
        Marker, // the circle in the square points[0] +-3 (right and bottom edge left out),
                // outlined with the pen and filled black
    };
    Kind kind = Kind::Line;
    PlotColour colour;
    bool dotted = false;
    int width = 1;
    std::vector<PlotPoint> points;
    std::string text;
};

// The last paint's mapping from seconds to x pixels (ax*t + bx) and from values to y pixels
// (ay*v + by).
struct PlotTransform
{
    Extended ax, bx, ay, by;
};

struct PlotScene
{
    // What is drawn over the black field, in order; when `fault` is set, what came before the
    // operation that faulted.
    std::vector<PlotOperation> operations;
    // Starts as the previous paint's transform; each factor is replaced as it is computed.
    PlotTransform transform;
    std::exception_ptr fault; // a FloatFault of the drawing, or null
};

// Every text of the plot sits on an opaque cell of this height, pixels: the line height of the
// form font for which the text positions are laid out.
inline constexpr int plotTextCellHeight = 13;

// The drawing of the traces in `set` (synthesized from `state`) onto a drawing area of
// width x height pixels, after its black field.
PlotScene plotScene(const WaveformSet &set, const DesignState &state, int width, int height,
                    const PlotTransform &previous);

// The waveform window's caption after a paint: "Mode 1:2 C-C", " L-C" with energy in L1.
std::string plotCaption(const DesignState &state);

// The status bar's text for a click at pixel (x, y): "  2.50 µs, 4166.67 V/mA" in Latin-1;
// a degenerate transform faults.
std::string plotReadout(const PlotTransform &transform, const DesignState &state, int x, int y);
