// SPDX-License-Identifier: GPL-3.0-or-later
#include "paintbox.h"

#include <QMouseEvent>

PaintBox::PaintBox(QWidget *parent)
    : QWidget(parent)
{
}

void PaintBox::paintEvent(QPaintEvent *)
{
    // Calling an empty std::function throws, so a box without a handler paints nothing.
    if (m_onPaint)
        m_onPaint();
}

void PaintBox::mousePressEvent(QMouseEvent *event)
{
    if (!m_onMouseDown)
        return;
    // position() is fractional; toPoint() rounds, so 10.6 becomes 11.
    const QPoint at = event->position().toPoint();
    m_onMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}
