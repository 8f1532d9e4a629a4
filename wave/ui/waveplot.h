// SPDX-License-Identifier: GPL-3.0-or-later
// WavePlot: the drawing of the waveform plot onto any painter at a given size.
#pragma once

#include "designstate.h"
#include "plotscene.h"
#include "synthesis.h"

#include <QPen>
#include <QSize>

class QPainter;

// The one drawing routine of the plot: the waveform window paints its drawing area with it,
// and the pictures (PNG, SVG) are painted by a copy of the window's plot.
class WavePlot
{
public:
    // Synthesizes the traces of `state` in `unit` (writing the plot values into `state`) and
    // draws the whole plot onto `canvas`, which covers `size` pixels from its origin. A
    // floating-point fault throws, with the field already filled black.
    void paint(QPainter &canvas, QSize size, DesignState &state, CurrentUnit unit);

    // The last paint's mapping from seconds to x pixels (ax*t + bx) and from values to y
    // pixels (ay*v + by); 0 until the first paint.
    Extended ax() const { return m_ax; }
    Extended bx() const { return m_bx; }
    Extended ay() const { return m_ay; }
    Extended by() const { return m_by; }

private:
    // Replays the scene's operations (the core's drawing of the plot) with Qt.
    void draw(QPainter &canvas, const PlotScene &scene);
    void setCanvasPen(QPainter &canvas, const QColor &colour, Qt::PenStyle style, int width);

    Extended m_ax, m_bx, m_ay, m_by;
    // The canvas pen outlives a paint: a paint that stops on a fault leaves its pen to the
    // outline of the next paint's background.
    QPen m_pen { QColor(0, 0, 0), 1, Qt::SolidLine };
};
