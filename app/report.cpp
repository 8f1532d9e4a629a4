// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "floatstr.h"

namespace {

std::string coefficientLine(const char *trace, const char *first, Extended a, const char *second,
                            Extended b)
{
    return std::string(trace) + first + FloatStr(a, 15, 10) + "; " + second + FloatStr(b, 15, 10);
}

} // namespace

// Sends five lines: first the formulas, in which i stands for the 1 or 2 of the names below, then
// the coefficient pairs, those of v2 and i2 before those of v1 and i1.
void appendWaveformCoefficients(const DesignState &s, const LogSink &addLine)
{
    addLine("vi = Ai1 cos(w1t) + Ai2 cos(w2t); ii = Bi1 sin(w1t) + Bi2 sin(w2t)");
    addLine(coefficientLine("v2: ", "A21=", s.A21, "A22=", s.A22));
    addLine(coefficientLine("i2: ", "B21=", s.B21, "B22=", s.B22));
    addLine(coefficientLine("v1: ", "A11=", s.A11, "A12=", s.A12));
    addLine(coefficientLine("i1: ", "B11=", s.B11, "B12=", s.B12));
}
