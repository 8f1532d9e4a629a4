// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only tables of results in the Tools dialogs.
#pragma once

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
