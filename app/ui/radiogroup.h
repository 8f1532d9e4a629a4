// SPDX-License-Identifier: GPL-3.0-or-later
// RadioGroup: a captioned box of radio buttons laid out in columns, one item always selected.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    // The items fill the columns top to bottom, left column first, in equal cells.
    RadioGroup(const QString &caption, const QStringList &items, int columns,
               QWidget *parent = nullptr);

    // The selected item, or -1 while none is.
    int itemIndex() const;
    void setItemIndex(int index);

    const QList<QRadioButton *> &buttons() const { return m_buttons; }

signals:
    // Emitted once for every change of the selected item, by the user or by setItemIndex.
    void itemIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrangeButtons();
    void updateTabStop();

    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
    int m_columns;
};
