// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputnames.h"

// Translates modes and units to their short names and back; matching is exact and case-sensitive,
// and an unknown name yields an empty optional for the caller to handle.
const char *transferModeName(TransferMode mode)
{
    return mode == TransferMode::EnergyInL1 ? "l1" : "c1";
}

const char *currentUnitName(CurrentUnit unit)
{
    switch (unit) {
    case CurrentUnit::Amperes:
        return "A";
    case CurrentUnit::Milliamperes:
        return "mA";
    case CurrentUnit::Microamperes:
        return "uA";
    }
    return "mA";
}

std::optional<TransferMode> transferModeNamed(std::string_view name)
{
    if (name == "c1")
        return TransferMode::EnergyInC1;
    if (name == "l1")
        return TransferMode::EnergyInL1;
    return {};
}

std::optional<CurrentUnit> currentUnitNamed(std::string_view name)
{
    if (name == "A")
        return CurrentUnit::Amperes;
    if (name == "mA")
        return CurrentUnit::Milliamperes;
    // The literal is split because A is a hexadecimal digit: written together, it would be read as
    // part of the \xB5 escape.
    if (name == "uA"
        || name
            == "\xC2\xB5"
               "A")
        return CurrentUnit::Microamperes;
    return {};
}
