// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the Tools dialogs as text, one format for each kind in every dialog: values
// with an SI prefix, shares in percent, quality factors.
#pragma once

#include "engineering.h"
#include "figuretext.h"

#include <QString>

#include <cmath>

// `value` in `unit` with `digits` significant digits and an SI prefix: "15.83 µs".
inline QString figureText(long double value, const char *unit, int digits = 4)
{
    return QString::fromStdString(EngineeringStr(double(value), unit, digits));
}

// A share of the initial energy in percent with four decimals: "95.6283 %" (shareText, as the
// command line writes it).
inline QString figureShare(long double share)
{
    return QString::fromStdString(shareText(share));
}

// A quality factor with six significant digits; "∞" without loss (qualityText).
inline QString figureQuality(long double Q)
{
    return QString::fromStdString(qualityText(Q));
}
