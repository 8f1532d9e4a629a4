// SPDX-License-Identifier: GPL-3.0-or-later
// The design file (.tav4) of a higher-order network: its name, multipliers and given values.
#pragma once

#include "designfile.h"
#include "higherorder.h"

#include <optional>
#include <string>
#include <string_view>

// UTF-8 JSON ending in a line break: {"format": 1, "design": "ladder6", "inputs": {"k": 1,
// ..., "C1": "1e-09", "L3": ..., "v1": ..., "i1": ..., "mode": "c1"}}, the values as texts that
// read back to the same 80-bit value. With `results` it adds the element values for readers; they
// are never read.
std::string higherOrderDesignFileText(const HigherOrderInputs &inputs,
                                      const HigherOrderDesign *results = nullptr);

// The inputs of a higher-order design file; `fileName` names it in messages. Throws
// DesignFileError for anything else, and for a file of another network than `network`.
HigherOrderInputs parseHigherOrderDesignFile(std::string_view bytes, const std::string &fileName,
                                             HigherOrderNetwork network);
// The network a design file names, or none (a design file of the four designs, or no design
// file at all).
std::optional<HigherOrderNetwork> higherOrderNetworkOfFile(std::string_view bytes);

// The same for the file at `path` (none when it cannot be read or is too large).
std::optional<HigherOrderNetwork> higherOrderNetworkOfPath(const std::string &path);

HigherOrderInputs readHigherOrderDesignFile(const std::string &path, HigherOrderNetwork network);
void writeHigherOrderDesignFile(const std::string &path, const HigherOrderInputs &inputs,
                                const HigherOrderDesign *results = nullptr);
