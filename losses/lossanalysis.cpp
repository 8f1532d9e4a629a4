// SPDX-License-Identifier: GPL-3.0-or-later
// The lossy analysis of the four designs, by the modal analysis of their responses.
#include "lossanalysis.h"

#include "analysedmodes.h"
#include "faults.h"
#include "lossyresponse.h"
#include "modalanalysis.h"

#include <cmath>

namespace {

// The network of a design whose multipliers the analysis does not take.
void checkAnalysedMode(const LossyNetwork &network)
{
    // A network without designed forms has no multipliers to test, so it passes.
    if (!network.designed)
        return;
    if (const std::optional<std::string> refusal
        = analysedModeRefusal(int32_t(network.designed->k), int32_t(network.designed->l)))
        throw LossError(*refusal);
}

} // namespace

LossAnalysis analyzeLosses(const LossyNetwork &network, size_t halfcycles)
{
    // Done before the response is built, so that a refused design throws without any modal work.
    checkAnalysedMode(network);
    const LossyResponse response(network);
    LossAnalysis a = modal::analyze(response, network.transferTime, halfcycles);
    // modal::analyze receives the response, T and the peak limit but not the network, so the
    // resistances are filled in here.
    a.R1 = network.R1;
    a.R2 = network.R2;
    requireFiniteFigures(a);
    return a;
}

void requireFiniteFigures(const LossAnalysis &a)
{
    // These calls are made for their throw alone; the converted values are dropped.
    finiteDouble(a.transferTime);
    finiteDouble(a.shareAtT);
    for (const SharePeak &peak : a.peaks) {
        finiteDouble(peak.time);
        finiteDouble(peak.share);
    }
    for (const QuenchInstant &zero : a.currentZeros) {
        finiteDouble(zero.time);
        finiteDouble(zero.trapped);
    }
    for (const ModeFigures &mode : a.modes) {
        finiteDouble(mode.frequency);
        // Only infinity is let through: a NaN is not infinite and still reaches finiteDouble.
        if (!std::isinf(mode.quality))
            finiteDouble(mode.quality);
    }
}

std::vector<SharePeak> sharePeaks(const LossyNetwork &network)
{
    checkAnalysedMode(network);
    return modal::sharePeaksOf(LossyResponse(network), network.transferTime);
}

long double bestShare(const LossyNetwork &network, size_t halfcycles)
{
    const std::vector<SharePeak> peaks = sharePeaks(network);
    const std::optional<size_t> best = modal::bestOf(peaks, halfcycles);
    // bestOf gives an index into peaks, and only the chosen share is checked for the range of a
    // double.
    return best ? finiteDouble(peaks[*best].share) : 0;
}
