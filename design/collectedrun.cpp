// SPDX-License-Identifier: GPL-3.0-or-later
#include "collectedrun.h"

#include "designs.h"
#include "faults.h"

// Runs the design procedure of a kind and returns its outcome as one value: a Fault becomes text
// and a flag, other exceptions pass through, and lines collected before the fault stay in the
// result.
CollectedRun runCollected(DesignKind kind, DesignState &state, const InputTexts &texts,
                          const ValueFileDestination &destination, bool keepLines)
{
    CollectedRun run;
    const LogSink addLine = keepLines
        ? LogSink([&run](const std::string &line) { run.lines.push_back(line); })
        : discardLines;
    try {
        run.completed = designProcedure(kind)(state, texts, addLine, destination);
    } catch (const Fault &fault) {
        run.fault = withFullStop(fault.message());
        run.floatingPointFault = dynamic_cast<const FloatFault *>(&fault) != nullptr;
    }
    return run;
}
