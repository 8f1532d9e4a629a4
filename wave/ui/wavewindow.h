// SPDX-License-Identifier: GPL-3.0-or-later
// TFwave: the waveform window that Plot shows.
#pragma once

#include "designstate.h"
#include "synthesis.h"
#include "waveplot.h"

#include <QWidget>

#include <functional>

class PaintBox;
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
    Extended ax() const { return m_plot.ax(); }
    Extended bx() const { return m_plot.bx(); }
    Extended ay() const { return m_plot.ay(); }
    Extended by() const { return m_plot.by(); }

private:
    void PaintBox1Paint();
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    DesignState &m_state;
    std::function<CurrentUnit()> m_currentUnit;
    PaintBox *PaintBox1;
    QStatusBar *SBwave;

    // The drawing with its transform and pen, kept from one paint to the next.
    WavePlot m_plot;
    // A paint fault is reported once per design, after the paint: every paint of a faulting
    // design faults again, and a box per paint would never let the user out.
    bool m_paintFaultReported = false;
};
