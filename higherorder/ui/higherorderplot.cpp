// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderplot.h"

#include "faults.h"

#include <QPainter>

// Keeps its own copy of the design and repaints from it: setDesign stores the copy and schedules a
// repaint, and paintEvent draws it at the widget's current size, or plain black while there is
// none.
HigherOrderPlot::HigherOrderPlot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PBhigherorder"));
    setMinimumSize(400, 240);
}

void HigherOrderPlot::setDesign(const std::optional<HigherOrderDesign> &design)
{
    m_design = design;
    update();
}

void HigherOrderPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_design) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    try {
        paintHigherOrderPlot(painter, size(), *m_design);
    } catch (const Fault &) {
        // A plot too small to scale: the field stays black.
    }
}
