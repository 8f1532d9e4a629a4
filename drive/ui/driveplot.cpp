// SPDX-License-Identifier: GPL-3.0-or-later
#include "driveplot.h"

#include "engineering.h"
#include "timeaxis.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Paints two traces over a common time axis, the primary current above the secondary voltage, and
// turns a left click into a time. setTraces() replaces the data that the painting and the clicks
// work from. Each trace is scaled to its own peak about a middle line. xOf() and timeAt() map
// between time and pixels over the same width, from 0 to the last sample's time, so a picked time
// is drawn where it was clicked.
constexpr int margin = 8;
// More switchings than this are not marked one by one: they would fill the plot.
constexpr size_t mostMarks = 400;

} // namespace

DrivePlot::DrivePlot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"DrivePlot"_s);
    setAccessibleName(u"Primary current and secondary voltage of the burst"_s);
    setMinimumSize(480, 360);
}

void DrivePlot::setTraces(Traces traces)
{
    m_traces = std::move(traces);
    // The marked time belongs to the old burst.
    m_cursor.reset();
    update();
}

QRect DrivePlot::currentArea() const
{
    const int text = fontMetrics().height();
    // Four text rows and three margins are set aside: with a height of 360 and rows of 16, each
    // area gets (360 - 64 - 24) / 2 = 136 pixels.
    const int height = (this->height() - 4 * text - 3 * margin) / 2;
    return QRect(margin, margin + text, width() - 2 * margin, height);
}

QRect DrivePlot::voltageArea() const
{
    const int text = fontMetrics().height();
    const QRect current = currentArea();
    // QRect::bottom() is the last row inside, top + height - 1. In the example above it is 159, so
    // this area starts at 183 and is 137 high, with two text rows left below it for the time axis.
    const int top = current.bottom() + margin + text;
    return QRect(current.left(), top, current.width(), height() - top - 2 * text - margin);
}

int DrivePlot::xOf(double t, const QRect &area) const
{
    const double span = m_traces.t.empty() ? 1 : m_traces.t.back();
    // The last time falls on the last pixel column, hence the width less one.
    return area.left() + int(std::lround(double(area.width() - 1) * t / span));
}

double DrivePlot::timeAt(int x) const
{
    if (m_traces.t.empty())
        return 0;
    const QRect area = currentArea();
    const double fraction = double(x - area.left()) / double(std::max(1, area.width() - 1));
    // A click in the side margins gives the start or the end of the burst.
    return std::clamp(fraction, 0.0, 1.0) * m_traces.t.back();
}

void DrivePlot::drawTrace(QPainter &painter, const QRect &area, const std::vector<double> &values,
                          const QColor &colour, const QString &title, const char *unit) const
{
    // Filled first, so that frame, marks and trace lie on top of the shading.
    if (m_traces.ringdownStart) {
        const int x = xOf(*m_traces.ringdownStart, area);
        painter.fillRect(QRect(x, area.top(), area.right() - x, area.height()),
                         palette().alternateBase());
    }
    painter.setPen(palette().mid().color());
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const double peak = largestMagnitude(values);
    painter.setPen(palette().text().color());
    painter.drawText(QRect(area.left(), area.top() - fontMetrics().height(), area.width(),
                           fontMetrics().height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     title + u" \u00b1"_s + QString::fromStdString(EngineeringStr(peak, unit, 4)));
    const int middle = area.top() + area.height() / 2;
    painter.setPen(QPen(palette().mid().color(), 1, Qt::DotLine));
    painter.drawLine(area.left(), middle, area.right(), middle);
    if (m_traces.switchings.size() <= mostMarks) {
        painter.setPen(QPen(QColor(0xff, 0x7f, 0x0e), 1, Qt::DotLine));
        for (const double t : m_traces.switchings)
            painter.drawLine(xOf(t, area), area.top(), xOf(t, area), area.bottom());
    }
    QPainterPath path;
    for (size_t i = 0; i < values.size(); ++i) {
        // A trace that is zero throughout is drawn along the middle line instead of being divided
        // by its peak.
        const double y = peak > 0 ? values[i] / peak : 0;
        // Subtracted because y grows downwards; the 2 pixels keep the peak inside the frame.
        const QPointF point(xOf(m_traces.t[i], area), middle - y * double(area.height() / 2 - 2));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.2));
    painter.drawPath(path);
    // Switched off again because the same painter goes on to draw straight lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void DrivePlot::drawTimeAxis(QPainter &painter, const QRect &area) const
{
    painter.setPen(palette().text().color());
    ::drawTimeAxis(painter, area, m_traces.t.back(), width(),
                   [&](double t) { return xOf(t, area); });
}

void DrivePlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    // Also guarantees that drawTimeAxis() has a last time to read.
    if (m_traces.t.size() < 2) {
        painter.setPen(palette().text().color());
        painter.drawText(rect(), Qt::AlignCenter, tr("Compute a burst to see its waveforms"));
        return;
    }
    const QString marks
        = m_traces.switchings.size() <= mostMarks ? tr(", dotted lines the switchings") : QString();
    drawTrace(painter, currentArea(), m_traces.i1, QColor(0x2c, 0xa0, 0x2c),
              tr("Primary current i1%1; shaded the ring-down;").arg(marks), "A");
    drawTrace(painter, voltageArea(), m_traces.v2, QColor(0xd6, 0x27, 0x28),
              tr("Secondary voltage v2"), "V");
    drawTimeAxis(painter, voltageArea());
    if (m_cursor) {
        painter.setPen(QPen(palette().highlight().color(), 1));
        for (const QRect &area : { currentArea(), voltageArea() })
            painter.drawLine(xOf(*m_cursor, area), area.top(), xOf(*m_cursor, area), area.bottom());
    }
}

void DrivePlot::mousePressEvent(QMouseEvent *event)
{
    if (m_traces.t.size() < 2 || event->button() != Qt::LeftButton)
        return;
    const double t = timeAt(int(event->position().x()));
    m_cursor = t;
    update();
    emit timePicked(t);
}
