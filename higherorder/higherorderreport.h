// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a higher-order design, in the number formats of the main log (UTF-8).
#pragma once

#include "higherorder.h"

#include <string>
#include <vector>

// The lines of the report: the mode, the normalized elements, the frequencies, the waveform
// coefficients per volt of v1(0), the element values, k12, the gain, the share at T, the
// transfer time and the peak of every wave for the given v1(0).
std::vector<std::string> higherOrderReport(const HigherOrderDesign &design);
