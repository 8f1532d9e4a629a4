// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the real-parts figures for people: element values with SI prefixes.
#pragma once

#include "montecarlo.h"
#include "realnetwork.h"

#include <string>

// An element's value with `digits` significant digits, an SI prefix and its unit
// (EngineeringStr), UTF-8: "15.8625 mH", "330 pF"; k12 has no unit and no prefix: "0.6".
std::string elementValueText(Element element, double value, int digits = 6);
// The SI unit of an element's value: "F", "H"; "" for k12.
const char *elementUnit(Element element);
const char *distributionName(Distribution distribution); // "uniform", "normal"
