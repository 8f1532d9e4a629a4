// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the real-parts figures for people: values with SI prefixes, shares in percent.
#pragma once

#include "montecarlo.h"
#include "realnetwork.h"

#include <string>

// 6 significant digits and an SI prefix from p to G, UTF-8: "15.8625 mH", "360 pF".
std::string siText(double value, const char *unit);
// An element's value with its unit ("F", "H", none for k12).
std::string elementValueText(Element element, double value);
// A share as percent with 4 decimals: "99.9952 %".
std::string percentText(double share);
// A relative change with its sign: "+5 %", "-0.5 %".
std::string changeText(double change);
const char *distributionName(Distribution distribution); // "uniform", "normal"
// "low-pass", "asymmetrical capacitive", ...: the network in a heading.
const char *networkTitle(DesignKind kind);
