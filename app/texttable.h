// SPDX-License-Identifier: GPL-3.0-or-later
// A table of figures as text: what the command line prints in columns and a dialog shows in
// its table, cell by cell the same.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TextCell
{
    std::string text; // UTF-8, as shown
    // The figure with every digit (a tool tip, the order of a sorted column), in SI units; a
    // share or a relative change in percent.
    std::optional<double> value;
    std::string unit; // of `value`: "F", "V/s", "%"; empty for none

    TextCell() = default;
    TextCell(std::string shown) // a word or a figure without its value
        : text(std::move(shown))
    {
    }
    TextCell(std::string shown, double figure, std::string figureUnit = {})
        : text(std::move(shown))
        , value(figure)
        , unit(std::move(figureUnit))
    {
    }
};

struct TextColumn
{
    std::string caption;
    bool left = false; // words to the left; figures to the right
};

struct TextTable
{
    std::vector<TextColumn> columns;
    std::vector<std::vector<TextCell>> rows; // each as long as columns (a missing cell is empty)
};

// The table's lines: the captions, then a line per row, each column as wide as its widest
// cell (in characters) with two blanks between columns, after `indent` blanks; no trailing
// blanks.
std::vector<std::string> tableLines(const TextTable &table, size_t indent = 0);
