// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the real-parts figures for people: values with SI prefixes, shares in percent.
#pragma once

#include "montecarlo.h"
#include "realnetwork.h"

#include <string>

// An element's value with `digits` significant digits, an SI prefix and its unit
// (EngineeringStr), UTF-8: "15.8625 mH", "330 pF"; k12 has no unit and no prefix: "0.6".
std::string elementValueText(Element element, double value, int digits = 6);
// A time in seconds with 6 significant digits and an SI prefix: "15.8269 µs".
std::string timeText(double seconds);
// A share as percent with 4 decimals: "99.9952 %".
std::string percentText(double share);
// A relative change with its sign: "+5 %", "-0.5 %".
std::string changeText(double change);
const char *distributionName(Distribution distribution); // "uniform", "normal"
// "low-pass", "asymmetrical capacitive", ...: the network in a heading.
const char *networkTitle(DesignKind kind);
