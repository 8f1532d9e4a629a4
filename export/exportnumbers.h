// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of the exports: netlists and waveform tables, whatever network they describe.
#pragma once

#include "extended.h"

#include <string>

// The shortest exponent notation that reads back as the double nearest to the value, the
// double a simulator computes with. Never a scale letter (SPICE reads "M" as milli). Throws
// ExportRefused for a value beyond the range of a double.
std::string spiceNumber(double value);
inline std::string spiceNumber(Extended value)
{
    return spiceNumber(static_cast<double>(value.value()));
}

// Appends the shortest round-trip form of the double nearest to the value, as a table cell;
// to_chars ignores the locale. A value beyond the range of a double throws FloatFault
// (overflow; an invalid operation for a NaN), as the conversion of a number text does.
void appendTableNumber(std::string &out, Extended value);

// Every character outside letters, digits, '.', '-' and '_' made '_': one plain word for the
// simulator's command line, whatever a file name held; `fallback` for an empty name.
std::string simulatorWord(std::string name, const std::string &fallback = {});

// The ngspice .control block that runs the analysis and writes `vectors` (names separated by
// blanks) resampled at the transient's step as a table to `file` (a simulatorWord).
std::string waveformControlBlock(const std::string &vectors, const std::string &file);
