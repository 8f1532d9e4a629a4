// SPDX-License-Identifier: GPL-3.0-or-later
#include "designrun.h"

#include "designs.h"
#include "faults.h"

#include <QFile>

// Runs one design procedure and gathers its state, log lines and fault text in a single result,
// and builds the inputs such a run takes.
QStringList DesignRunResult::log() const
{
    QStringList texts;
    for (const QByteArray &line : lines)
        texts << QString::fromLatin1(line);
    return texts;
}

DesignRunResult runDesign(DesignKind kind, const InputTexts &texts, const DesignState &before,
                          const ValueFileDestination &destination)
{
    DesignRunResult run;
    run.state = before;
    const LogSink addLine
        = [&run](const std::string &line) { run.lines << QByteArray::fromStdString(line); };
    // The procedure works directly on the result's state and lines, so whatever it changed or
    // logged before a throw is kept. A throw skips the assignment, which leaves completed false.
    try {
        run.completed = designProcedure(kind)(run.state, texts, addLine, destination);
    } catch (const Fault &fault) {
        run.fault = QString::fromStdString(withFullStop(fault.message()));
        run.floatingPointFault = dynamic_cast<const FloatFault *>(&fault) != nullptr;
    }
    return run;
}

InputTexts pairInputs(TransferMode mode, const std::string &k, const std::string &l)
{
    InputTexts texts;
    texts.transferMode = mode;
    texts.k = k;
    texts.l = l;
    return texts;
}

InputTexts pairInputs(TransferMode mode, int k, int l)
{
    return pairInputs(mode, std::to_string(k), std::to_string(l));
}

std::vector<std::pair<int, int>> listedPairs(TransferMode mode)
{
    std::vector<std::pair<int, int>> pairs;
    // Tries 400 candidates with k in the outer loop, so the result is ordered by k, then l: (1,2)
    // is tested first, (1,21) comes before (2,2), and (20,21) is last.
    for (int k = 1; k <= 20; ++k) {
        for (int l = 2; l <= 21; ++l) {
            if (multipliersFit(k, l, mode == TransferMode::EnergyInL1))
                pairs.emplace_back(k, l);
        }
    }
    return pairs;
}
