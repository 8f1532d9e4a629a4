// SPDX-License-Identifier: GPL-3.0-or-later
#include "waveplot.h"

#include "floatstr.h"
#include "fonts.h"
#include "latin1strings.h"
#include "plotgrid.h"

#include <QPainter>

#include <string>

namespace {

// Plot frame offsets within the drawing area, pixels.
constexpr int plotLeft = 80;
constexpr int plotTop = 10;
constexpr int rightMargin = 10;
constexpr int bottomMargin = 18;

const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor yellow(255, 255, 0);
const QColor red(255, 0, 0);
const QColor aqua(0, 255, 255);

// A pen that draws from its current point to the next, as the plot's traces and axes are drawn.
class PenPath
{
public:
    explicit PenPath(QPainter &canvas)
        : m_canvas(canvas)
    {
    }
    void moveTo(int x, int y) { m_at = QPoint(x, y); }
    void lineTo(int x, int y)
    {
        const QPoint to(x, y);
        m_canvas.drawLine(m_at, to);
        m_at = to;
    }

private:
    QPainter &m_canvas;
    QPoint m_at;
};

// The rectangle from (x1, y1) to (x2, y2), its right and bottom edge left out.
QRect edgeExclusiveRect(int x1, int y1, int x2, int y2)
{
    return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

} // namespace

void WavePlot::paint(QPainter &canvas, QSize size, DesignState &state, CurrentUnit unit)
{
    const WaveformSet set = synthesizeWaveforms(state, unit);

    const int width = size.width();
    const int height = size.height();
    const int plotRight = width - rightMargin;
    const int plotBottom = height - bottomMargin;

    // The black field, then its outline in the pen the previous paint left: filled apart from
    // the outline, since at a scale factor above 1 the outline leaves the last device pixels.
    canvas.fillRect(QRect(0, 0, width, height), black);
    canvas.setBrush(Qt::NoBrush);
    setCanvasPen(canvas, m_pen.color(), m_pen.style(), m_pen.width());
    canvas.drawRect(edgeExclusiveRect(0, 0, width, height));
    canvas.setBrush(black);

    m_ay = Extended(plotBottom - plotTop) / (set.traceMin - set.traceMax);
    m_by = Extended(plotBottom) - m_ay * set.traceMin;
    m_ax = Extended(plotRight - plotLeft) / (set.tEnd - set.tStart);
    m_bx = Extended(plotRight) - m_ax * set.tEnd;

    PenPath pen(canvas);
    // Dotted lines fill their gaps with the brush colour, black, as texts fill their cells.
    canvas.setBackgroundMode(Qt::OpaqueMode);
    canvas.setBackground(black);
    setCanvasPen(canvas, white, Qt::DotLine, 1);
    for (const Extended g : gridValues(set.tStart, set.tEnd)) {
        const int x = pixelX(g);
        pen.moveTo(x, plotTop);
        pen.lineTo(x, plotBottom);
    }
    for (const Extended g : gridValues(set.traceMin, set.traceMax)) {
        const int y = pixelY(g);
        pen.moveTo(plotLeft, y);
        pen.lineTo(plotRight, y);
    }
    // Opaque mode would also change how Qt rasterizes the marker circles.
    canvas.setBackgroundMode(Qt::TransparentMode);

    setCanvasPen(canvas, yellow, Qt::SolidLine, m_pen.width());
    pen.moveTo(plotLeft, plotTop);
    pen.lineTo(plotLeft, plotBottom);
    pen.lineTo(plotRight, plotBottom);

    drawTexts(canvas, set, state, width, plotBottom);

    setCanvasPen(canvas, red, m_pen.style(), 2);
    drawTrace(canvas, set.v2, set);
    setCanvasPen(canvas, yellow, m_pen.style(), m_pen.width());
    drawTrace(canvas, set.v1, set);
    setCanvasPen(canvas, red, m_pen.style(), 1);
    drawTrace(canvas, set.i2, set);
    setCanvasPen(canvas, yellow, m_pen.style(), m_pen.width());
    drawTrace(canvas, set.i1, set);

    setCanvasPen(canvas, white, m_pen.style(), m_pen.width());
    DrawMarker(canvas, set.v2PeakTime, set.v2Peak);
    DrawMarker(canvas, set.v1PeakTime, set.v1Peak);
    DrawMarker(canvas, set.i2PeakTime, set.i2Peak);
    DrawMarker(canvas, set.i1PeakTime, set.i1Peak);

    setCanvasPen(canvas, black, m_pen.style(), m_pen.width());
}

void WavePlot::drawTexts(QPainter &canvas, const WaveformSet &set, const DesignState &state,
                         int width, int plotBottom)
{
    const int plotRight = width - rightMargin;
    // Text is drawn without smoothing: every pixel of a glyph is the text colour.
    QFont font = formFont();
    font.setStyleStrategy(QFont::NoAntialias);
    canvas.setFont(font);
    const QFontMetrics metrics = canvas.fontMetrics();
    // The font colour is the painter's pen for text; the canvas pen is put back afterwards.
    auto textOut = [&](const QColor &colour, int x, int y, const std::string &text) {
        const QString line = QString::fromLatin1(text);
        canvas.fillRect(QRect(x, y, metrics.horizontalAdvance(line), textCellHeight), black);
        canvas.setPen(colour);
        canvas.drawText(x, y + metrics.ascent(), line);
    };
    const Extended micro = constants::micro;

    textOut(white, 2, 10, FloatStr(set.traceMax, 5, 2));
    textOut(white, 2, plotBottom - 12, FloatStr(set.traceMin, 5, 2));
    textOut(white, width - 40, plotBottom + 2, FloatStr(set.tEnd * micro, 5, 2));
    textOut(white, plotLeft, plotBottom + 2, FloatStr(set.tStart * micro, 5, 2));
    textOut(white, (plotLeft + plotRight) / 2 - 30, plotBottom + 2, "time(" + microSign + "s)");
    textOut(white, 2, 25, "v,i(V," + state.currentUnit + ")");
    textOut(white, 2, 50, "Max. values:");
    textOut(red, 2, 65, "V2:" + FloatStr(set.v2Peak, 5, 2));
    textOut(red, 2, 80, "at:" + FloatStr(set.v2PeakTime * micro, 5, 2));
    textOut(red, 2, 95, "I2:" + FloatStr(set.i2Peak, 5, 2));
    textOut(red, 2, 110, "at:" + FloatStr(set.i2PeakTime * micro, 5, 2));
    textOut(yellow, 2, 125, "V1:" + FloatStr(set.v1Peak, 5, 2));
    textOut(yellow, 2, 140, "at:" + FloatStr(set.v1PeakTime * micro, 5, 2));
    textOut(yellow, 2, 155, "I1:" + FloatStr(set.i1Peak, 5, 2));
    textOut(yellow, 2, 170, "at:" + FloatStr(set.i1PeakTime * micro, 5, 2));
    textOut(aqua, 2, 185, "V2rms/V2peak:");
    textOut(aqua, 2, 200, FloatStr(state.v2RmsToPeak, 7, 4));

    setCanvasPen(canvas, m_pen.color(), m_pen.style(), m_pen.width());
}

void WavePlot::drawTrace(QPainter &canvas, const WaveformSamples &samples, const WaveformSet &set)
{
    const Extended dt = (set.tEnd - set.tStart) * constants::oneThreeHundredth;
    PenPath pen(canvas);
    Extended t = set.tStart;
    for (int i = 0; i <= waveformIntervals; ++i) {
        const int x = pixelX(t);
        const int y = pixelY(samples[i]);
        if (i == 0)
            pen.moveTo(x, y);
        else
            pen.lineTo(x, y);
        t = t + dt;
    }
}

void WavePlot::DrawMarker(QPainter &canvas, Extended t, Extended v)
{
    const int x = pixelX(t);
    const int y = pixelY(v);
    canvas.drawEllipse(edgeExclusiveRect(x - 3, y - 3, x + 3, y + 3));
}

void WavePlot::setCanvasPen(QPainter &canvas, const QColor &colour, Qt::PenStyle style, int width)
{
    m_pen = QPen(colour, width, style);
    QPen pen = m_pen;
    if (width <= 1) {
        // One-pixel lines stop short of their end point; dots are three pixels on, three off.
        pen.setCapStyle(Qt::FlatCap);
        if (style == Qt::DotLine)
            pen.setDashPattern({ 3, 3 });
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    canvas.setPen(pen);
}

int WavePlot::pixelX(Extended t) const
{
    return roundToInt32(m_ax * t + m_bx);
}

int WavePlot::pixelY(Extended v) const
{
    return roundToInt32(m_ay * v + m_by);
}
