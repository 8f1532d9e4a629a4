// SPDX-License-Identifier: GPL-3.0-or-later
#include "radiogroup.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, int columns,
                       QWidget *parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
    , m_columns(std::max(columns, 1))
{
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_group->addButton(button, i);
        m_buttons.append(button);
    }
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            updateTabStop();
            emit itemIndexChanged(id);
        }
    });
    arrangeButtons();
    updateTabStop();
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons.at(index)->setChecked(true);
}

void RadioGroup::updateTabStop()
{
    // Tab and Shift+Tab enter the group at its checked item, as desktop radio groups do, so a
    // Space there never changes the selection; the arrow keys still reach every item.
    const int entry = std::max(itemIndex(), 0);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setFocusPolicy(i == entry ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::paintEvent(QPaintEvent *)
{
    // The group box: an etched frame whose top line runs through the middle of the
    // caption, which sits on the window colour near the left end.
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);
    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QRect captionRect(8, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    painter.fillRect(captionRect, palette().window());
    style()->drawItemText(&painter, captionRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          palette(), isEnabled(), caption, QPalette::WindowText);
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

void RadioGroup::arrangeButtons()
{
    if (m_buttons.isEmpty())
        return;
    // The caption takes one text line at the top; the rest is shared by equal rows, with the
    // odd pixels split above and below them.
    const int rows = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    const int captionHeight = fontMetrics().height();
    const int free = std::max(height() - captionHeight - 5, rows);
    const int rowHeight = free / rows;
    const int top = captionHeight + 1 + (free % rows) / 2;
    const int columnWidth = std::max((width() - 10) / m_columns, 1);
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int column = i / rows;
        const int row = i % rows;
        m_buttons.at(i)->setGeometry(8 + column * columnWidth, top + row * rowHeight, columnWidth,
                                     rowHeight);
    }
}
