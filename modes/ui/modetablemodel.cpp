// SPDX-License-Identifier: GPL-3.0-or-later
// ModeTableModel: the rows of a mode table for a QTableView, filled a few rows at a time.
#include "modetablemodel.h"

#include "modecells.h"
#include "modereport.h"

#include <algorithm>
#include <optional>

namespace {

// The number of a cell, k and l included; none for the fault and the values of a faulted row.
std::optional<long double> cellNumber(const ModeRow &row, ModeColumn column)
{
    // k and l come straight from the pair, so a faulted row still has a number in these two
    // columns and sorts by them among the other rows.
    if (column == ModeColumn::K)
        return row.pair.k;
    if (column == ModeColumn::L)
        return row.pair.l;
    const std::optional<Extended> value = modeColumnValue(row, column);
    if (!value)
        return std::nullopt;
    return value->value();
}

} // namespace

// The columns depend on the design kind, so this is a full model reset rather than a removal of
// rows: both members change between the begin and end calls, and views drop the indexes they held.
void ModeTableModel::reset(DesignKind kind, bool energyInL1)
{
    beginResetModel();
    m_table = ModeTable { kind, energyInL1, {} };
    m_columns = modeColumns(kind);
    endResetModel();
}

void ModeTableModel::append(std::vector<ModeRow> rows)
{
    // An empty batch would announce a range that ends before it starts.
    if (rows.empty())
        return;
    const int first = rowCount();
    // Qt takes the last row inclusively: 10 rows added to 40 are announced as 40 to 49.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (ModeRow &row : rows)
        m_table.rows.push_back(std::move(row));
    endInsertRows();
}

int ModeTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int ModeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ModeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // row() and column() read their vectors unchecked, so the index must belong to the present
    // contents of the model.
    const ModeRow &r = row(index.row());
    const ModeColumn c = column(index.column());
    if (role == Qt::DisplayRole)
        return QString::fromStdString(modeTextCell(r, c, m_table.energyInL1).text);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((modeTextColumn(c).left ? Qt::AlignLeft : Qt::AlignRight)
                                   | Qt::AlignVCenter);
    // The fault column has no number, so it is answered before cellNumber; its sort key is the
    // message itself.
    if (c == ModeColumn::FaultMessage) {
        if (role == sortRole || role == Qt::ToolTipRole)
            return QString::fromLatin1(r.fault);
        return {};
    }
    const std::optional<long double> number = cellNumber(r, c);
    switch (role) {
    case Qt::ToolTipRole:
        if (c == ModeColumn::K || c == ModeColumn::L || !number)
            return {};
        return QString::fromStdString(modeCellExactText(r, c, m_table.energyInL1));
    case sortRole:
        // QVariant holds no long double, so the key is narrowed to double here; sort() compares
        // the unrounded numbers instead.
        return number ? QVariant(double(*number)) : QVariant();
    default:
        return {};
    }
}

QVariant ModeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bounds are tested before column(section), which does not check them.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(modeTextColumn(column(section)).caption);
}

void ModeTableModel::sort(int columnIndex, Qt::SortOrder order)
{
    if (columnIndex < 0 || columnIndex >= columnCount())
        return;
    const ModeColumn c = column(columnIndex);
    const bool ascending = order == Qt::AscendingOrder;
    // This must come before persistentIndexList(): views and proxies may create persistent indexes
    // in answer to the signal, and those need moving too.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Row numbers are sorted instead of the rows, so that each row's old place is still known
    // afterwards.
    std::vector<size_t> indices(m_table.rows.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = i;
    const auto &rows = m_table.rows;
    std::stable_sort(indices.begin(), indices.end(), [&](size_t a, size_t b) {
        if (c == ModeColumn::FaultMessage) {
            // Rows with a fault after those without, in either order; then by the message.
            if (rows[a].fault.empty() != rows[b].fault.empty())
                return rows[a].fault.empty();
            return ascending ? rows[a].fault < rows[b].fault : rows[b].fault < rows[a].fault;
        }
        const std::optional<long double> x = cellNumber(rows[a], c), y = cellNumber(rows[b], c);
        // Tested before the direction, so rows without a value end last either way; two of them
        // count as equal and keep their order.
        if (!x || !y)
            return x.has_value() && !y.has_value();
        return ascending ? *x < *y : *y < *x;
    });
    std::vector<ModeRow> sorted;
    sorted.reserve(rows.size());
    std::vector<int> newPlace(rows.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        // The inverse of indices: values 5, 9, 1 ascending give indices 2, 0, 1 and newPlace 1, 2,
        // 0, so old row 0 is now row 1.
        newPlace[indices[i]] = int(i);
        sorted.push_back(std::move(m_table.rows[indices[i]]));
    }
    m_table.rows = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after << this->index(newPlace[size_t(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
