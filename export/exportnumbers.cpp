// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportnumbers.h"

#include "faults.h"
#include "floatchars.h"

#include <charconv>
#include <cmath>
#include <system_error>

std::string spiceNumber(double value)
{
    // Checked first because to_chars writes "inf" or "nan" without reporting an error, and that
    // text would end up in the netlist.
    if (!std::isfinite(value))
        throw ExportRefused(ExportRefusalKind::ValueNotFinite);
    char digits[40];
    // The scientific format forces an exponent even on whole numbers: 5000 becomes "5e+03".
    const auto [end, error]
        = floatToChars(digits, digits + sizeof digits, value, std::chars_format::scientific);
    if (error != std::errc())
        throw ExportRefused(ExportRefusalKind::ValueNotFinite);
    return std::string(digits, end);
}

void appendTableNumber(std::string &out, Extended value)
{
    // Converted before anything is appended, so a throw here leaves `out` as it was.
    const double number = finiteDouble(value.value());
    char digits[32];
    const auto [end, error] = floatToChars(digits, digits + sizeof digits, number);
    if (error == std::errc())
        out.append(digits, end);
}

std::string simulatorWord(std::string name, const std::string &fallback)
{
    for (char &c : name) {
        // Tested byte by byte with fixed ranges, independent of the locale; a two-byte UTF-8
        // letter becomes "__".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    // The fallback is returned as given, without the replacement above.
    return name.empty() ? fallback : name;
}

std::string waveformControlBlock(const std::string &vectors, const std::string &file)
{
    // The order matters: linearize needs the finished run, and wrdata then writes the resampled
    // vectors, with wr_singlescale keeping a single time column.
    return ".control\nset wr_singlescale\nset wr_vecnames\noption numdgt=16\nrun\nlinearize "
        + vectors + "\nwrdata " + file + " " + vectors + "\nquit\n.endc\n";
}
