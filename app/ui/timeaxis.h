// SPDX-License-Identifier: GPL-3.0-or-later
// The time axis of the Tools dialogs' plots, and the scale of their traces.
#pragma once

#include "engineering.h"

#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

// The largest |value| of a trace: its scale in a plot drawn to its peaks.
inline double largestMagnitude(const std::vector<double> &values)
{
    double largest = 0;
    for (const double value : values)
        largest = std::max(largest, std::abs(value));
    return largest;
}

// Seven ticks under `area` from 0 to `span` seconds, labelled with SI prefixes and kept within
// the widget's `width`; xOf(t) is the tick's x.
template<class XOf>
void drawTimeAxis(QPainter &painter, const QRect &area, double span, int width, const XOf &xOf)
{
    for (int tick = 0; tick <= 6; ++tick) {
        const double t = span * tick / 6;
        const int x = xOf(t);
        painter.drawLine(x, area.bottom(), x, area.bottom() + 3);
        const QString label = QString::fromStdString(EngineeringStr(t, "s", 3));
        const int labelWidth = painter.fontMetrics().horizontalAdvance(label);
        const int left = std::clamp(x - labelWidth / 2, 0, width - labelWidth);
        painter.drawText(left, area.bottom() + 4 + painter.fontMetrics().ascent(), label);
    }
}
