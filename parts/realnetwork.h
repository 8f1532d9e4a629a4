// SPDX-License-Identifier: GPL-3.0-or-later
// RealNetwork: one of the four networks with arbitrary element values, and its initial state.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// The elements a network may have, in the order the analyses list them.
enum class Element { C1, L1, L2, C2, C3, k12 };
inline constexpr std::array<Element, 6> allElements { Element::C1, Element::L1, Element::L2,
                                                      Element::C2, Element::C3, Element::k12 };

const char *elementName(Element element); // "C1", ..., "k12"
std::optional<Element> elementFromName(std::string_view name);
bool isCapacitor(Element element);

// The losses of a real network (ohms, farads), fixed while the elements vary: R1 and R2 in
// series with L1 and L2, a load and the streamers across the output capacitor; 0: none.
struct RealLosses
{
    double R1 = 0, R2 = 0, rload = 0, streamer = 0;

    bool any() const { return R1 != 0 || R2 != 0 || rload != 0 || streamer != 0; }
};

// Units: farads, henries; k12 has none. The energy starts in C1 (the capacitive networks:
// C1 and C2 both at v1 with v2 = 0) or in L1, as the design's mode says.
struct RealNetwork
{
    DesignKind kind = DesignKind::LowPass;
    bool energyInL1 = false;
    std::array<double, 6> values {}; // by Element
    double transferTime = 0; // s: the design's, pi/w0 (energy in C1) or pi/(2*w0) (in L1)
    RealLosses losses; // none: the lossless network of the closed-form response

    double value(Element element) const { return values[size_t(element)]; }
    double &value(Element element) { return values[size_t(element)]; }
};

// The network of a completed design run of `kind`. Throws PartsError for a design whose
// multipliers lie beyond largestAnalysedMultiplier.
RealNetwork networkFromDesign(DesignKind kind, const DesignState &state);

// The elements the network has (C3 only when it is not 0, k12 only in the transformer).
std::vector<Element> elementsOf(const RealNetwork &network);
// The elements the design computes (not the fixed inputs), capacitors first, k12 left out:
// low-pass C2, L1; capacitive C3 (when not 0), C2, L1; transformer L1.
std::vector<Element> computedElements(const RealNetwork &network);

// Throws PartsError unless every element is positive (C3 may be 0) and |k12| < 1.
void checkPhysical(const RealNetwork &network);
