// SPDX-License-Identifier: GPL-3.0-or-later
// RealNetwork: any network with arbitrary element values, and its initial state.
#pragma once

#include "designkinds.h"
#include "designstate.h"
#include "networkkinds.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

struct HigherOrderDesign;

// The elements a network may have: those of the 4th-order designs, then the higher-order
// networks' further coils and capacitors.
enum class Element { C1, L1, L2, C2, C3, k12, L3, L4, C4 };
inline constexpr std::array<Element, 9> allElements { Element::C1, Element::L1, Element::L2,
                                                      Element::C2, Element::C3, Element::k12,
                                                      Element::L3, Element::L4, Element::C4 };
// Those the 4th-order designs may have.
inline constexpr std::array<Element, 6> fourthOrderElements {
    Element::C1, Element::L1, Element::L2, Element::C2, Element::C3, Element::k12
};

const char *elementName(Element element); // "C1", ..., "k12"
std::optional<Element> elementFromName(std::string_view name);
bool isCapacitor(Element element);

// The losses of a real network (ohms, farads), fixed while the elements vary: R[j] in series
// with the coil L(j+1), a load and the streamers across the output capacitor; 0: none.
struct RealLosses
{
    std::array<double, largestCoilCount> R {};
    double rload = 0, streamer = 0;

    bool any() const;
};

// Units: farads, henries; k12 has none. The energy starts in C1 (the capacitive networks:
// C1 and C2 both at v1 with v2 = 0) or in L1, as the design's mode says.
struct RealNetwork
{
    DesignKind kind = DesignKind::LowPass; // of a 4th-order network
    std::optional<HigherOrderNetwork> higherOrder; // of a higher-order network: its kind
    bool energyInL1 = false;
    std::array<double, allElements.size()> values {}; // by Element
    double transferTime = 0; // s: the design's, pi/w0 (energy in C1) or pi/(2*w0) (in L1)
    RealLosses losses; // none: the lossless network of the closed-form response

    double value(Element element) const { return values[size_t(element)]; }
    double &value(Element element) { return values[size_t(element)]; }
    NetworkKind network() const;
};

// The network of a completed design run of `kind`. Throws PartsError for a design whose
// multipliers lie beyond largestAnalysedMultiplier.
RealNetwork networkFromDesign(DesignKind kind, const DesignState &state);
// The network of a higher-order design.
RealNetwork networkFromDesign(const HigherOrderDesign &design);

// The elements the network has: of the 4th-order designs C1, L1, L2, C2, C3 (only when it is
// not 0) and k12 (only in the transformer); of the higher-order networks C1, L1, then each
// further node's coil and capacitor, and the magnifier's k12.
std::vector<Element> elementsOf(const RealNetwork &network);
// The elements the design computes (not the fixed inputs), capacitors first, k12 left out:
// low-pass C2, L1; capacitive C3 (when not 0), C2, L1; transformer L1; magnifier and
// 6th-order ladder C2, L1, L2; 8th-order ladder C2, C3, L1, L2, L3.
std::vector<Element> computedElements(const RealNetwork &network);

// Throws PartsError unless every element is positive (C3 may be 0) and |k12| < 1.
void checkPhysical(const RealNetwork &network);
