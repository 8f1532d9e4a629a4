// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a higher-order design's node voltages, in the look of the waveform window:
// Qt Gui only, so that the command line's picture library can draw it too.
#pragma once

#include "higherorder.h"

#include <QSize>

#include <string>

class QPainter;

// Paints the node voltages over one period of w0 on black: a dotted white grid, yellow left
// and bottom axes, the input v1 yellow, the output red, the middle nodes aqua (v2) and green
// (v3 of the 8th order), each 2 pixels wide, with the value and time labels and the peaks.
void paintHigherOrderPlot(QPainter &painter, QSize size, const HigherOrderDesign &design);

// The picture's bytes, SVG or PNG, width x height pixels.
std::string higherOrderPicture(const HigherOrderDesign &design, bool svg, QSize size);
