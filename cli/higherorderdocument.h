// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON document of one higher-order design run, completed, refused or faulted.
#pragma once

#include "designdescription.h"
#include "higherorder.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// design, multipliers (null when the texts cannot be read), mode, currents, inputs (the texts
// read), status ("ok", "refused", "fault"), message (null when ok), then when ok values (by
// element), f (Hz), w0, voltageGain or transresistanceGain, transferTime, share, v1 or i1 and
// peaks; report (the report lines, empty unless ok) and value_file.
nlohmann::ordered_json higherOrderDocument(const DesignDescription &description,
                                           const std::optional<HigherOrderInputs> &inputs,
                                           const HigherOrderDesign *design,
                                           const std::string &status, const std::string &message,
                                           const std::optional<std::string> &valueFile);
