// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design --batch where the program is built without libcsv (the browser page): refused.
#include "designbatch.h"

#include "exitstatus.h"

#include <ostream>

int runBatch(const BatchOptions &, CommandContext &context)
{
    context.streams.err << "tav4 design: --batch is not available in this build (it reads its "
                           "rows with libcsv); run the installed tav4 for batches.\n";
    return exitstatus::usage;
}
