// SPDX-License-Identifier: GPL-3.0-or-later
// RealNetwork: the element names, the network of a design and the check of its values.
#include "realnetwork.h"

#include "analysedmodes.h"
#include "higherorder.h"
#include "partserror.h"
#include "valuefile.h"

#include <cmath>

const char *elementName(Element element)
{
    // Indexed by the enum's value, so the order must match that of Element: k12 is 5 and finds the
    // sixth name. A new element needs its name at the same position.
    static const char *const names[] = { "C1", "L1", "L2", "C2", "C3", "k12", "L3", "L4", "C4" };
    return names[size_t(element)];
}

// The match is exact, including case: "K12" or "c1" gives nothing.
std::optional<Element> elementFromName(std::string_view name)
{
    for (const Element element : allElements) {
        if (name == elementName(element))
            return element;
    }
    return std::nullopt;
}

bool isCapacitor(Element element)
{
    return element == Element::C1 || element == Element::C2 || element == Element::C3
        || element == Element::C4;
}

bool RealLosses::any() const
{
    for (const double r : R) {
        if (r != 0)
            return true;
    }
    return rload != 0 || streamer != 0;
}

// A set higherOrder decides alone; `kind` then merely holds its default and must not be read.
NetworkKind RealNetwork::network() const
{
    return higherOrder ? networkKind(*higherOrder) : networkKind(kind);
}

RealNetwork networkFromDesign(DesignKind kind, const DesignState &state)
{
    // Checked before any value is copied, so a refused design yields no half-filled network.
    if (const std::optional<std::string> refusal = analysedModeRefusal(state))
        throw PartsError(*refusal);
    RealNetwork network;
    network.kind = kind;
    network.energyInL1 = state.energyInL1;
    network.value(Element::C1) = double(state.C1.value());
    network.value(Element::L1) = double(state.L1.value());
    network.value(Element::L2) = double(state.L2.value());
    network.value(Element::C2) = double(state.C2.value());
    // C3 and k12 are set to 0 for the kinds that do not use them, whatever the state holds.
    // elementsOf depends on this, as it tells by C3 != 0 whether the network has that capacitor.
    const bool capacitive = kind == DesignKind::Asymmetrical || kind == DesignKind::Symmetrical;
    network.value(Element::C3) = capacitive ? double(state.C3.value()) : 0;
    network.value(Element::k12) = kind == DesignKind::Transformer ? double(state.k12.value()) : 0;
    network.transferTime = double(energyTransferTime(state).value());
    return network;
}

RealNetwork networkFromDesign(const HigherOrderDesign &design)
{
    RealNetwork network;
    network.higherOrder = design.inputs.network;
    network.energyInL1 = design.inputs.mode == TransferMode::EnergyInL1;
    // Elements the design does not list keep the 0 that `values` starts with.
    for (const HigherOrderElement &e : design.elements)
        network.value(*elementFromName(e.name)) = double(e.value.value());
    network.transferTime = double(design.transferTime.value());
    return network;
}

// The order matters as well as the contents: results such as the worst corner are matched to
// elements by their position in this list.
std::vector<Element> elementsOf(const RealNetwork &network)
{
    if (network.higherOrder) {
        std::vector<Element> elements { Element::C1, Element::L1, Element::L2,
                                        Element::C2, Element::L3, Element::C3 };
        if (*network.higherOrder == HigherOrderNetwork::Ladder8) {
            elements.push_back(Element::L4);
            elements.push_back(Element::C4);
        }
        if (*network.higherOrder == HigherOrderNetwork::Magnifier)
            elements.push_back(Element::k12);
        return elements;
    }
    std::vector<Element> elements { Element::C1, Element::L1, Element::L2, Element::C2 };
    if (network.value(Element::C3) != 0)
        elements.push_back(Element::C3);
    if (network.kind == DesignKind::Transformer)
        elements.push_back(Element::k12);
    return elements;
}

std::vector<Element> computedElements(const RealNetwork &network)
{
    if (network.higherOrder) {
        if (*network.higherOrder == HigherOrderNetwork::Ladder8)
            return { Element::C2, Element::C3, Element::L1, Element::L2, Element::L3 };
        return { Element::C2, Element::L1, Element::L2 };
    }
    switch (network.kind) {
    case DesignKind::LowPass:
        return { Element::C2, Element::L1 };
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        // With C3 = 0 the capacitor does not exist, so it must not be offered a standard value;
        // the list is then the same as for the low-pass design.
        if (network.value(Element::C3) != 0)
            return { Element::C3, Element::C2, Element::L1 };
        return { Element::C2, Element::L1 };
    case DesignKind::Transformer:
        return { Element::L1 };
    }
    // Reached only if `kind` holds none of the enumerators. The switch has no default, so a
    // compiler can warn when a new kind is not handled.
    return {};
}

// Goes through elementsOf, so a C3 of 0 passes in a 4th-order network, where it is left out, but
// not in a higher-order one, where C3 is always listed. The conditions are written as negations so
// that NaN, which fails every comparison, is refused too.
void checkPhysical(const RealNetwork &network)
{
    for (const Element element : elementsOf(network)) {
        const double value = network.value(element);
        if (element == Element::k12) {
            // A negative coupling is allowed. At 1 or -1 the transformer's determinant L1 L2 (1 -
            // k12^2) would be 0, and NetworkResponse could not invert the inductance matrix.
            if (!(std::abs(value) < 1))
                throw PartsError("The coupling k12 must lie between -1 and 1");
        } else if (!(value > 0 && std::isfinite(value))) {
            throw PartsError(std::string("The value of ") + elementName(element)
                             + " must be positive");
        }
    }
    if (!(network.transferTime > 0 && std::isfinite(network.transferTime)))
        throw PartsError("The design has no positive energy transfer time");
}
