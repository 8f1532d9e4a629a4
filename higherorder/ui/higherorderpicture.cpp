// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderpicture.h"

#include "engineering.h"
#include "floatstr.h"
#include "higherorderwaves.h"
#include "plotgrid.h"
#include "plotpicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Draws a design's node voltages with one routine that serves both the plot widget and picture
// files. It samples the design into a table, takes the voltage range from the samples and derives
// the linear maps x and y from it. Painting then runs from back to front, through grid, axes,
// labels and curves to the output's peak mark, so the order of the steps decides what covers what.
constexpr int higherPlotLeft = 80;
constexpr int higherPlotTop = 10;

// The end nodes are tested before the middle ones: three nodes give yellow, aqua, red, and four
// give yellow, aqua, green, red.
QColor nodeColour(size_t node, size_t nodes)
{
    if (node == 0)
        return QColor(255, 255, 0);
    if (node + 1 == nodes)
        return QColor(255, 0, 0);
    return node == 1 ? QColor(0, 255, 255) : QColor(0, 255, 0);
}

void drawPlotText(QPainter &p, int x, int y, const QColor &colour, const std::string &text)
{
    const QString shown = QString::fromUtf8(text);
    const QRect cell(x, y, p.fontMetrics().horizontalAdvance(shown), p.fontMetrics().height());
    // Blanks the measured text box first, so that a grid line behind the label does not run
    // through it.
    p.fillRect(cell, Qt::black);
    p.setPen(colour);
    p.drawText(cell, Qt::AlignLeft | Qt::AlignTop, shown);
}

} // namespace

void paintHigherOrderPlot(QPainter &p, QSize size, const HigherOrderDesign &d)
{
    const int right = size.width() - 10;
    const int bottom = size.height() - 18;
    p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);

    const HigherOrderTable table = sampleHigherOrder(d, plotIntervals(d));
    const size_t nodes = d.voltages.size();
    // Starting both at 0 keeps the zero level in range even when the samples all have one sign.
    long double lo = 0, hi = 0;
    for (size_t j = 0; j < nodes; ++j) {
        for (const Extended v : table.columns[j]) {
            lo = std::min(lo, v.value());
            hi = std::max(hi, v.value());
        }
    }
    // All-zero samples leave lo equal to hi, and ay would divide by zero; the field then stays
    // black.
    if (!(hi > lo))
        return;
    const long double tEnd = table.t.back().value();
    const long double ax = (right - higherPlotLeft) / tEnd;
    // Negative because pixel rows grow downwards: hi lands on the top edge and lo on the bottom.
    // At 400 by 240 pixels with -100 to 100 V, bottom is 222, ay is -1.06 and by is 116, so 100 V
    // falls on row 10 and 0 V on row 116.
    const long double ay = (bottom - higherPlotTop) / (lo - hi);
    const long double by = bottom - ay * lo;
    auto x = [&](long double t) { return double(higherPlotLeft + ax * t); };
    auto y = [&](long double v) { return double(ay * v + by); };

    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    for (const Extended g : gridValues(0, Extended(tEnd)))
        p.drawLine(QPointF(x(g.value()), higherPlotTop), QPointF(x(g.value()), bottom));
    for (const Extended g : gridValues(Extended(lo), Extended(hi)))
        p.drawLine(QPointF(higherPlotLeft, y(g.value())), QPointF(right, y(g.value())));
    p.setPen(QPen(QColor(255, 255, 0), 1));
    p.drawLine(higherPlotLeft, higherPlotTop, higherPlotLeft, bottom);
    p.drawLine(higherPlotLeft, bottom, right, bottom);

    drawPlotText(p, 2, 10, Qt::white, FloatStr(Extended(hi), 5, 0));
    drawPlotText(p, 2, bottom - 12, Qt::white, FloatStr(Extended(lo), 5, 0));
    drawPlotText(p, size.width() - 40, bottom + 2, Qt::white,
                 FloatStr(Extended(tEnd) * Extended(constants::micro), 5, 2));
    drawPlotText(p, higherPlotLeft, bottom + 2, Qt::white, FloatStr(Extended(0), 5, 2));
    drawPlotText(p, (higherPlotLeft + right) / 2 - 30, bottom + 2, Qt::white, "time(\u00b5s)");
    drawPlotText(p, 2, 25, Qt::white, "v(V)");
    drawPlotText(p, 2, 50, Qt::white, "Max. values:");
    // Each node takes two text rows 15 pixels apart: index 1 has its value at 95 and its time at
    // 110.
    for (size_t j = 0; j < nodes; ++j) {
        const WavePeak peak = wavePeak(d, d.voltages[j]);
        const QColor colour = nodeColour(j, nodes);
        drawPlotText(p, 2, int(65 + 30 * j), colour,
                     "V" + std::to_string(j + 1) + ":"
                         + EngineeringStr(double(peak.value.value()), "V", 4));
        drawPlotText(p, 2, int(80 + 30 * j), colour,
                     "at:" + EngineeringStr(double(peak.time.value()), "s", 4));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    for (size_t j = 0; j < nodes; ++j) {
        QPolygonF line;
        for (size_t r = 0; r < table.t.size(); ++r)
            line << QPointF(x(table.t[r].value()), y(table.columns[j][r].value()));
        p.setPen(QPen(nodeColour(j, nodes), 2));
        p.drawPolyline(line);
    }
    // The end of the transfer: the output's peak, marked as the waveform window marks peaks.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    // The same peak as in the last node's label, so mark and text agree.
    const WavePeak out = wavePeak(d, d.voltages.back());
    p.drawEllipse(QPointF(x(out.time.value()), y(out.value.value())), 3, 3);
}

std::string higherOrderPicture(const HigherOrderDesign &design, bool svg, QSize size)
{
    return pictureFile(svg ? PictureFormat::Svg : PictureFormat::Png, size,
                       [&](QPainter &painter) { paintHigherOrderPlot(painter, size, design); });
}
