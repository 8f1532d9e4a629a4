// SPDX-License-Identifier: GPL-3.0-or-later
#include "waveformcsv.h"

#include "exportnumbers.h"
#include "synthesis.h"

// Samples the design, then the table overload builds the text row by row in one string.
std::string waveformCsv(const DesignState &state, int intervals)
{
    return waveformCsv(sampleWaveforms(state, intervals));
}

std::string waveformCsv(const WaveformTable &table)
{
    std::string out = "t (s),v1 (V),i1 (A),v2 (V),i2 (A)\r\n";
    // Five cells of 24 characters a row: 301 rows reserve 36120 bytes beyond the header.
    out.reserve(out.size() + table.t.size() * 5 * 24);
    for (size_t row = 0; row < table.t.size(); ++row) {
        appendTableNumber(out, table.t[row]);
        // The row index comes from t, so these columns must be at least as long.
        for (const std::vector<Extended> *column : { &table.v1, &table.i1, &table.v2, &table.i2 }) {
            out += ',';
            appendTableNumber(out, (*column)[row]);
        }
        out += "\r\n";
    }
    return out;
}
