// SPDX-License-Identifier: GPL-3.0-or-later
// A table of figures as text.
#include "texttable.h"

#include "textcolumns.h"

#include <algorithm>

// Lays a table out as aligned lines in two passes: the first finds each column's width from its
// caption and cells, the second pads every text to that width, so no line can be built before all
// rows are measured.
std::vector<std::string> tableLines(const TextTable &table, size_t indent)
{
    const size_t count = table.columns.size();
    std::vector<size_t> widths(count);
    for (size_t c = 0; c < count; ++c)
        widths[c] = shownWidth(table.columns[c].caption);
    for (const std::vector<TextCell> &row : table.rows) {
        // Cells beyond the last column are ignored, and a short row leaves its missing columns
        // unmeasured.
        for (size_t c = 0; c < std::min(count, row.size()); ++c)
            widths[c] = std::max(widths[c], shownWidth(row[c].text));
    }
    const auto line = [&](const auto &cellText) {
        std::string text(indent, ' ');
        for (size_t c = 0; c < count; ++c)
            text += (c ? "  " : "") + padded(cellText(c), widths[c], table.columns[c].left);
        // Padding a left-aligned last column, or an empty last cell, ends the line in blanks.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    };
    std::vector<std::string> lines;
    lines.reserve(table.rows.size() + 1);
    lines.push_back(line([&](size_t c) { return table.columns[c].caption; }));
    for (const std::vector<TextCell> &row : table.rows)
        lines.push_back(
            line([&](size_t c) { return c < row.size() ? row[c].text : std::string(); }));
    return lines;
}
