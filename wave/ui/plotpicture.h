// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform plot as a picture file: PNG pixel for pixel as the window paints it, or SVG.
#pragma once

#include "designstate.h"
#include "waveplot.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <string>

enum class PictureFormat { Png, Svg };

// The drawing area's design size, pixels: the default size of a picture.
inline constexpr QSize defaultPlotSize(482, 281);

// ".svg" (any case) is SVG, ".png" PNG; any other name has no format.
std::optional<PictureFormat> pictureFormatOf(const std::string &path);

// The plot of `state` in `unit` painted by a copy of `plot` (so that a window's plot carries
// on from its own last paint) onto a picture of `size` pixels. The state is not written.
// A floating-point fault of the paint throws: no picture.
QImage plotImage(const DesignState &state, CurrentUnit unit, QSize size,
                 const WavePlot &plot = WavePlot());
// The bytes of the file in `format`.
std::string plotPicture(PictureFormat format, const DesignState &state, CurrentUnit unit,
                        QSize size, const WavePlot &plot = WavePlot());
