// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossplot.h"

#include "engineering.h"
#include "figuretext.h"
#include "labelplacement.h"
#include "partstext.h"
#include "timeaxis.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Draws two stacked plots over one time scale, the energy share above and the four waveforms
// below, and turns a left click into a time. setTraces and setCursor store the state and ask for a
// repaint, and painting works out the geometry afresh from the widget's size and font. Both areas
// share their left edge and width, so xOf puts a time in the same column of either, and timeAt
// inverts it for clicks. With fewer than two samples a hint replaces the plots and clicks are
// ignored.
constexpr int margin = 8;
constexpr int markRadius = 4; // pixels of a peak's dot

// These three arrays and Traces::waves are read with the same index, so their order v1, i1, v2, i2
// must stay in step.
const std::array<QColor, 4> waveColours { QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c),
                                          QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd) };
const std::array<const char *, 4> waveNames { "v1", "i1", "v2", "i2" };
const std::array<const char *, 4> waveUnits { "V", "A", "V", "A" };

} // namespace

LossPlot::LossPlot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"LossPlot"_s);
    setAccessibleName(u"Output share and lossy waveforms"_s);
    setMinimumSize(480, 360);
}

// The drawing indexes the vectors in parallel without checks: share needs a value for every t, no
// wave may be longer than t, and peakShares must match peaks. The cursor is dropped because it was
// a time in the previous window.
void LossPlot::setTraces(Traces traces)
{
    m_traces = std::move(traces);
    m_cursor.reset();
    update();
}

// Does not emit timePicked, so a slot of that signal can call it without a loop. The time is not
// clamped, and nullopt removes the line.
void LossPlot::setCursor(std::optional<double> t)
{
    m_cursor = t;
    update();
}

QRect LossPlot::shareArea() const
{
    const int text = fontMetrics().height();
    // Room for the widest gridline label; drawShare takes the same 4 pixels off again as the gap
    // between label and plot.
    const int left = margin + fontMetrics().horizontalAdvance(u"100 %"_s) + 4;
    // Four text rows (two titles, two rows below the waves) and three margins are set aside, and
    // the share gets 9/20 of the rest. At height 360 with 16-pixel text that is (360 - 64 - 24) *
    // 9 / 20 = 122; waveArea then starts at 169 and is 151 high.
    const int height = (this->height() - 4 * text - 3 * margin) * 9 / 20;
    return QRect(left, margin + text, width() - left - margin, height);
}

QRect LossPlot::waveArea() const
{
    const int text = fontMetrics().height();
    const QRect share = shareArea();
    const int top = share.bottom() + margin + text;
    return QRect(share.left(), top, share.width(), height() - top - 2 * text - margin);
}

int LossPlot::xOf(double t, const QRect &area) const
{
    // The scale runs from 0 to the last sample, which lands exactly on area.right(). The 1 avoids
    // back() on an empty vector.
    const double span = m_traces.t.empty() ? 1 : m_traces.t.back();
    return area.left() + int(std::lround(double(area.width() - 1) * t / span));
}

int LossPlot::yOf(double share, const QRect &area) const
{
    // Screen y grows downwards, so share 0 is the bottom row and 1 the top. In an area 122 high,
    // 0.5 lies lround(60.5) = 61 pixels above the bottom.
    return area.bottom() - int(std::lround(double(area.height() - 1) * share));
}

LossPlot::ShareMarks LossPlot::shareMarks() const
{
    ShareMarks marks;
    const QRect area = shareArea();
    const QFontMetrics metrics = fontMetrics();
    const int xT = xOf(m_traces.transferTime, area);
    marks.transferLabel = QRect(xT + 3, area.bottom() - metrics.height(),
                                metrics.horizontalAdvance(u"T"_s), metrics.height());
    std::vector<QSize> sizes;
    for (size_t i = 0; i < m_traces.peaks.size(); ++i) {
        marks.peaks.push_back(
            QPoint(xOf(m_traces.peaks[i], area), yOf(m_traces.peakShares[i], area)));
        marks.texts.push_back(QString::fromStdString(shareText(m_traces.peakShares[i])));
        sizes.push_back(QSize(metrics.horizontalAdvance(marks.texts.back()), metrics.height()));
    }
    // The T letter is handed over along with the dots so that peak labels can keep clear of it.
    // The labels are read by peak index, and an empty one means the dot stays unlabelled.
    marks.labels = placeLabels(marks.peaks, sizes, { marks.transferLabel }, area, markRadius);
    return marks;
}

double LossPlot::timeAt(int x) const
{
    if (m_traces.t.empty())
        return 0;
    const QRect area = shareArea();
    // Uses the same width - 1 as xOf: with left 50 and width 401, x = 150 gives 100/400, a quarter
    // of the window. The max prevents a division by zero in a one-pixel area, and the clamp sends
    // clicks beside the plot to its nearer end.
    const double fraction = double(x - area.left()) / double(std::max(1, area.width() - 1));
    return std::clamp(fraction, 0.0, 1.0) * m_traces.t.back();
}

void LossPlot::drawFrame(QPainter &painter, const QRect &area, const QString &title) const
{
    painter.setPen(palette().mid().color());
    // QPainter draws a one-pixel outline one pixel beyond the rectangle's width and height, so the
    // shrinking keeps it on the area's own edge.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(palette().text().color());
    painter.drawText(QRect(area.left(), area.top() - fontMetrics().height(), area.width(),
                           fontMetrics().height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
}

void LossPlot::drawShare(QPainter &painter, const QRect &area) const
{
    drawFrame(painter, area,
              tr("Output share of the initial energy: dots its peaks, orange dashes the "
                 "zeros of the C1 current"));
    const auto yOf = [&](double share) { return this->yOf(share, area); };
    // Gridlines at every quarter, labelled in percent.
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const int y = yOf(quarter / 4.0);
        painter.setPen(QPen(palette().mid().color(), 1, Qt::DotLine));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(palette().text().color());
        painter.drawText(
            QRect(0, y - fontMetrics().height() / 2, area.left() - 4, fontMetrics().height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(25 * quarter) + " %");
    }
    // T, and the zeros of the C1 current where a gap can open.
    const ShareMarks marks = shareMarks();
    painter.setPen(QPen(palette().text().color(), 1, Qt::DashDotLine));
    painter.drawLine(xOf(m_traces.transferTime, area), area.top(), xOf(m_traces.transferTime, area),
                     area.bottom());
    painter.drawText(marks.transferLabel, Qt::AlignLeft | Qt::AlignVCenter, u"T"_s);
    painter.setPen(QPen(QColor(0xff, 0x7f, 0x0e), 1, Qt::DashLine));
    for (const double zero : m_traces.zeros)
        painter.drawLine(xOf(zero, area), area.top(), xOf(zero, area), area.bottom());
    QPainterPath path;
    for (size_t i = 0; i < m_traces.t.size(); ++i) {
        const QPointF point(xOf(m_traces.t[i], area), yOf(m_traces.share[i]));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().text().color(), 1.5));
    painter.drawPath(path);
    // Set only after drawPath, which would otherwise fill the curve. It is cleared again below
    // because drawWaves goes on with the same painter.
    painter.setBrush(palette().highlight());
    for (size_t i = 0; i < marks.peaks.size(); ++i) {
        painter.drawEllipse(marks.peaks[i], markRadius, markRadius);
        if (marks.labels[i])
            painter.drawText(*marks.labels[i], Qt::AlignLeft | Qt::AlignVCenter, marks.texts[i]);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void LossPlot::drawWaves(QPainter &painter, const QRect &area) const
{
    drawFrame(painter, area, tr("Waveforms to their peaks"));
    const int middle = area.top() + area.height() / 2;
    painter.setPen(QPen(palette().mid().color(), 1, Qt::DotLine));
    painter.drawLine(area.left(), middle, area.right(), middle);
    painter.setRenderHint(QPainter::Antialiasing);
    // The legend on the title's line, right-aligned: each trace's name and peak.
    QStringList labels;
    for (size_t w = 0; w < 4; ++w)
        labels << QString::fromLatin1(waveNames[w]) + u" \u00b1"_s
                + QString::fromStdString(
                      EngineeringStr(largestMagnitude(m_traces.waves[w]), waveUnits[w], 4));
    // The start is found by stepping left from the edge by every label's width plus a 12-pixel
    // gap, so all the labels must exist before the first is drawn. Four labels of 90 pixels start
    // 408 pixels left of the edge, and the last ends on it.
    int legend = area.right();
    for (const QString &label : labels)
        legend -= fontMetrics().horizontalAdvance(label) + 12;
    const int baseline = area.top() - fontMetrics().descent() - 1;
    for (size_t w = 0; w < 4; ++w) {
        const std::vector<double> &wave = m_traces.waves[w];
        // Each wave is scaled to its own peak, so heights cannot be compared between waves; the
        // legend gives the real size. A wave of zeros is drawn flat on the middle line instead of
        // dividing by zero.
        const double peak = largestMagnitude(wave);
        QPainterPath path;
        for (size_t i = 0; i < wave.size(); ++i) {
            const double y = peak > 0 ? wave[i] / peak : 0;
            const QPointF point(xOf(m_traces.t[i], area),
                                middle - y * double(area.height() / 2 - 2));
            i == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        painter.setPen(QPen(waveColours[w], 1.5));
        painter.drawPath(path);
        painter.drawText(legend + 12, baseline, labels[qsizetype(w)]);
        legend += fontMetrics().horizontalAdvance(labels[qsizetype(w)]) + 12;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void LossPlot::drawTimeAxis(QPainter &painter, const QRect &area) const
{
    // The leading :: selects the free function, as the plain name would find this member. back()
    // relies on paintEvent having checked for samples.
    painter.setPen(palette().text().color());
    ::drawTimeAxis(painter, area, m_traces.t.back(), width(),
                   [&](double t) { return xOf(t, area); });
}

void LossPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (m_traces.t.size() < 2) {
        painter.setPen(palette().text().color());
        painter.drawText(rect(), Qt::AlignCenter,
                         tr("Complete a design and analyse it to see its lossy response"));
        return;
    }
    drawShare(painter, shareArea());
    drawWaves(painter, waveArea());
    drawTimeAxis(painter, waveArea());
    if (m_cursor) {
        painter.setPen(QPen(palette().highlight().color(), 1));
        for (const QRect &area : { shareArea(), waveArea() })
            painter.drawLine(xOf(*m_cursor, area), area.top(), xOf(*m_cursor, area), area.bottom());
    }
}

void LossPlot::mousePressEvent(QMouseEvent *event)
{
    if (m_traces.t.size() < 2 || event->button() != Qt::LeftButton)
        return;
    const double t = timeAt(int(event->position().x()));
    // The cursor is set before the signal, so a slot that reads cursor() already sees the picked
    // time.
    setCursor(t);
    emit timePicked(t);
}
