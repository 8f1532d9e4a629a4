// SPDX-License-Identifier: GPL-3.0-or-later
// TFwave: the waveform window that Plot shows.
#pragma once

#include "designstate.h"
#include "synthesis.h"

#include <QPen>
#include <QWidget>

#include <functional>

class PaintBox;
class QPainter;
class QStatusBar;

class TFwave : public QWidget
{
    Q_OBJECT

public:
    // currentUnit reads the main window's RGr0 selection at every paint.
    TFwave(DesignState &state, std::function<CurrentUnit()> currentUnit, QWidget *parent = nullptr);

    // Plot: shows the window, brings it to the front and asks for one repaint.
    void showAndRaise();
    // A design run completed: a paint fault of the new state is reported again.
    void designCompleted();

    // The last paint's mapping from seconds to x pixels (ax*t + bx) and from values to y
    // pixels (ay*v + by); 0 until the first paint.
    Extended ax() const { return m_ax; }
    Extended bx() const { return m_bx; }
    Extended ay() const { return m_ay; }
    Extended by() const { return m_by; }

private:
    void PaintBox1Paint();
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    void drawPlot(QPainter &canvas);
    void drawTexts(QPainter &canvas, const WaveformSet &set, int width, int plotBottom);
    void drawTrace(QPainter &canvas, const WaveformSamples &samples, const WaveformSet &set);
    void DrawMarker(QPainter &canvas, Extended t, Extended v);
    void setCanvasPen(QPainter &canvas, const QColor &colour, Qt::PenStyle style, int width);
    int pixelX(Extended t) const;
    int pixelY(Extended v) const;

    DesignState &m_state;
    std::function<CurrentUnit()> m_currentUnit;
    PaintBox *PaintBox1;
    QStatusBar *SBwave;

    Extended m_ax, m_bx, m_ay, m_by;
    // The canvas pen outlives a paint: a paint that stops on a fault leaves its pen to the
    // outline of the next paint's background.
    QPen m_pen;
    // A paint fault is reported once per design, after the paint: every paint of a faulting
    // design faults again, and a box per paint would never let the user out.
    bool m_paintFaultReported = false;
};
