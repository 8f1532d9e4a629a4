// SPDX-License-Identifier: GPL-3.0-or-later
#include "efficiencyhistogram.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

// Sorts efficiency samples into equal-width bins and paints them as bars with the range written
// below. setSamples counts the bins and remembers the lowest and highest sample, then asks for a
// repaint; paintEvent draws from those members alone, so the samples themselves are not kept. With
// no bins it paints a hint instead.
EfficiencyHistogram::EfficiencyHistogram(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Histogram"));
    setAccessibleName(QStringLiteral("Histogram of the efficiency"));
    setMinimumSize(240, 140);
}

void EfficiencyHistogram::setSamples(const std::vector<double> &efficiencies)
{
    m_bins.clear();
    if (!efficiencies.empty()) {
        // Needs at least one sample: the iterators are dereferenced at once.
        const auto [low, high] = std::minmax_element(efficiencies.begin(), efficiencies.end());
        m_lowest = *low;
        m_highest = *high;
        m_bins.assign(binCount, 0);
        const double width = (m_highest - m_lowest) / binCount;
        for (const double value : efficiencies) {
            // From 0.25 to 1.0 a bin is 0.03125 wide, so 0.5 falls in bin 8 and 1.0 gives 24,
            // which the clamp puts in the last bin, 23. Equal samples give a width of 0 and go to
            // the last bin without a division.
            const int bin = width > 0 ? int((value - m_lowest) / width) : binCount - 1;
            ++m_bins[size_t(std::clamp(bin, 0, binCount - 1))];
        }
    }
    update();
}

void EfficiencyHistogram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = painter.fontMetrics();
    const int textHeight = metrics.height();
    // The bottom margin leaves room for the two lines of text below the axis.
    const QRect plot = rect().adjusted(8, 8, -8, -(2 * textHeight + 8));
    painter.setPen(palette().text().color());
    if (m_bins.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, tr("Run the Monte Carlo to see the efficiency"));
        return;
    }
    const int tallest = std::max(1, *std::max_element(m_bins.begin(), m_bins.end()));
    const QColor bar = palette().highlight().color();
    for (int bin = 0; bin < binCount; ++bin) {
        // Multiplying before dividing spreads the rounding over the bars: a plot 404 pixels wide
        // has edges at 0, 16 and 33, and the last bar still ends at the plot's edge.
        const int left = plot.left() + plot.width() * bin / binCount;
        const int right = plot.left() + plot.width() * (bin + 1) / binCount;
        const int height = int(double(plot.height()) * m_bins[size_t(bin)] / tallest);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 to make a bar end on
        // it. The left + 1 keeps a one-pixel gap between the bars.
        painter.fillRect(QRect(left + 1, plot.bottom() - height + 1, right - left - 1, height),
                         bar);
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    const QRect labels(plot.left(), plot.bottom() + 2, plot.width(), textHeight);
    painter.drawText(labels, Qt::AlignLeft, QString::number(100 * m_lowest, 'f', 4) + " %");
    painter.drawText(labels, Qt::AlignRight, QString::number(100 * m_highest, 'f', 4) + " %");
    painter.drawText(labels.translated(0, textHeight), Qt::AlignHCenter,
                     tr("efficiency, %1 samples in %2 bins; tallest bin %3")
                         .arg(std::accumulate(m_bins.begin(), m_bins.end(), 0))
                         .arg(binCount)
                         .arg(tallest));
}
