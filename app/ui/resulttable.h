// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only tables of results in the Tools dialogs, and their cells from the analyses'
// text tables (the cells the command line prints).
#pragma once

#include "texttable.h"

#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <QTableWidget>

// A table named `name` with the column `headers`, whole rows selected, no row numbers and no
// editing. Its columns share the width (Stretch), or each fits its contents and header
// (ResizeToContents), the room to the right left empty.
inline QTableWidget *resultTable(const QString &name, const QStringList &headers,
                                 QHeaderView::ResizeMode columns = QHeaderView::Stretch)
{
    auto *widget = new QTableWidget(0, int(headers.size()));
    widget->setObjectName(name);
    widget->setHorizontalHeaderLabels(headers);
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->verticalHeader()->setVisible(false);
    widget->horizontalHeader()->setSectionResizeMode(columns);
    widget->horizontalHeader()->setStretchLastSection(false);
    return widget;
}

// A cell of a text table: its text, sorted by its value (a cell without one after all that have
// one), every digit of the value and its unit in its tool tip.
class ResultItem : public QTableWidgetItem
{
public:
    explicit ResultItem(const TextCell &cell, bool left = false)
        : QTableWidgetItem(QString::fromStdString(cell.text))
    {
        setTextAlignment((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (!cell.value)
            return;
        setData(Qt::UserRole, *cell.value);
        setToolTip(QString::number(*cell.value, 'g', 17)
                   + (cell.unit.empty() ? QString() : u' ' + QString::fromStdString(cell.unit)));
    }

    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant mine = data(Qt::UserRole);
        const QVariant theirs = other.data(Qt::UserRole);
        if (!mine.isValid() || !theirs.isValid())
            return mine.isValid() && !theirs.isValid();
        return mine.toDouble() < theirs.toDouble();
    }
};

// `widget` showing `table`: its captions and a row per row, each cell a ResultItem.
inline void fillResultTable(QTableWidget *widget, const TextTable &table)
{
    const bool sorted = widget->isSortingEnabled();
    widget->setSortingEnabled(false);
    widget->setColumnCount(int(table.columns.size()));
    QStringList captions;
    for (const TextColumn &column : table.columns)
        captions << QString::fromStdString(column.caption);
    widget->setHorizontalHeaderLabels(captions);
    widget->setRowCount(int(table.rows.size()));
    for (int row = 0; row < int(table.rows.size()); ++row) {
        const std::vector<TextCell> &cells = table.rows[size_t(row)];
        for (int column = 0; column < int(table.columns.size()); ++column)
            widget->setItem(
                row, column,
                new ResultItem(size_t(column) < cells.size() ? cells[size_t(column)] : TextCell(),
                               table.columns[size_t(column)].left));
    }
    widget->setSortingEnabled(sorted);
}
