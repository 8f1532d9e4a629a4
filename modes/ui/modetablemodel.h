// SPDX-License-Identifier: GPL-3.0-or-later
// ModeTableModel: the rows of a mode table for a QTableView, filled a few rows at a time.
#pragma once

#include "modecolumns.h"

#include <QAbstractTableModel>

class ModeTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Empties the table and sets its columns for the design and mode.
    void reset(DesignKind kind, bool energyInL1);
    // Appends rows at the end, after the rows already there in whatever order they are sorted.
    void append(std::vector<ModeRow> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Display: the cells and captions tav4 modes prints (modeTextCell, modeTextColumn), values
    // with an SI prefix and their unit; sortRole: the number itself (k and l too); tool tip:
    // the full 80-bit value with its unit. The header names the columns without units: the
    // cells carry them.
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Stable; rows without a value in the column (faulted rows) stay last in either order.
    void sort(int column, Qt::SortOrder order) override;

    const ModeRow &row(int index) const { return m_table.rows[size_t(index)]; }
    ModeColumn column(int index) const { return m_columns[size_t(index)]; }
    // The header and the rows in the order shown, in SI base units with every digit.
    std::string csv() const { return modeTableCsv(m_table); }

    static constexpr int sortRole = Qt::UserRole;

private:
    ModeTable m_table;
    std::vector<ModeColumn> m_columns;
};
