// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform plot as a picture file: PNG pixel for pixel as the window paints it, or SVG.
#pragma once

#include "designstate.h"
#include "waveplot.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <optional>
#include <string>

class QPainter;

enum class PictureFormat { Png, Svg };

// The drawing area's design size, pixels: the default size of a picture.
inline constexpr QSize defaultPlotSize(482, 281);

// ".svg" (any case) is SVG, ".png" PNG; any other name has no format.
std::optional<PictureFormat> pictureFormatOf(const std::string &path);

// The bytes of a picture file of `size` pixels in `format`, drawn by `paint` on black: a PNG
// as a palette image (a plot has a handful of colours, which a palette of up to 256 holds
// exactly, and it deflates in a fraction of the time of 32-bit pixels), an SVG as vectors at
// 96 dots per inch. What `paint` throws ends the picture.
std::string pictureFile(PictureFormat format, QSize size,
                        const std::function<void(QPainter &)> &paint);

// The plot of `state` in `unit` painted by a copy of `plot` (so that a window's plot carries
// on from its own last paint) onto a picture of `size` pixels. The state is not written.
// A floating-point fault of the paint throws: no picture.
QImage plotImage(const DesignState &state, CurrentUnit unit, QSize size,
                 const WavePlot &plot = WavePlot());
// The bytes of the file in `format`.
std::string plotPicture(PictureFormat format, const DesignState &state, CurrentUnit unit,
                        QSize size, const WavePlot &plot = WavePlot());
