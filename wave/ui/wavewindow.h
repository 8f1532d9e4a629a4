// SPDX-License-Identifier: GPL-3.0-or-later
// TFwave: the waveform window that Plot shows.
#pragma once

#include "designstate.h"
#include "plotpicture.h"
#include "synthesis.h"
#include "waveplot.h"

#include <QWidget>

#include <functional>

class PaintBox;
class QAction;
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

    // The drawing area's size now, pixels (482 x 281 at the design size).
    QSize plotSize();
    // The plot at `size` as a picture file, painted by the window's own drawing as its next
    // paint would draw it. A paint fault throws.
    std::string plotPicture(PictureFormat format, QSize size) const;
    // Asks for a file and saves the plot there at the drawing area's size, as PNG or SVG by
    // the name's suffix or the chosen filter; an error is reported in the fault box.
    void savePlot();
    // Ctrl+S in this window: savePlot. Enabled only while the plot belongs to the inputs on
    // screen, which the main window decides.
    QAction *savePlotAction() const { return m_savePlot; }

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
    QAction *m_savePlot;

    // The drawing with its transform and pen, kept from one paint to the next.
    WavePlot m_plot;
    // A paint fault is reported once per design, after the paint: every paint of a faulting
    // design faults again, and a box per paint would never let the user out.
    bool m_paintFaultReported = false;
};
