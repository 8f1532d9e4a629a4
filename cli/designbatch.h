// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design --batch: many designs in one process, one CSV row each.
#pragma once

#include "commandcontext.h"
#include "designkinds.h"
#include "designoptions.h"

#include <optional>
#include <string>

struct BatchOptions
{
    std::string source; // a file, or "-" for standard input
    bool csv = false; // CSV rows instead of JSON Lines records
    bool report = false; // the report lines in each JSON Lines record
    std::optional<std::string> valueFolder; // one value file per row there; none without it
    bool asTyped = false;
    const DesignNames *design = nullptr; // for rows without a design
    DesignInputs defaults; // for the inputs a row leaves out
};

// Reads the header and the rows and writes one record per row, in order, as each row is read.
// Returns 0 once every row has its record, whatever their statuses; 2 for an unusable header;
// 1 when the source cannot be read.
int runBatch(const BatchOptions &options, CommandContext &context);
