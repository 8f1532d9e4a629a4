// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table: one design run for every multiplier pair a transfer mode accepts.
#include "modetable.h"

#include "collectedrun.h"
#include "faults.h"
#include "interruption.h"
#include "synthesis.h"
#include "valuefile.h"

namespace {

// Hz from rad/s.
Extended hertz(int32_t multiplier, Extended w0)
{
    // For example, multiplier 2 and w0 = 1e6 rad/s give 2e6 / (2*pi), about 318310 Hz.
    return (Extended(multiplier) * w0) * Extended(constants::invTwoPi);
}

} // namespace

std::vector<MultiplierPair> modePairs(bool energyInL1, int32_t maxL)
{
    std::vector<MultiplierPair> pairs;
    // The outer loop over l gives the order by l, then by k. It starts at 2, the smallest l with a
    // k below it, so a maxL under 2 gives no pairs. A maxL of 21 tries 1 + 2 + ... + 20 = 210
    // pairs before multipliersFit thins them out.
    for (int32_t l = 2; l <= maxL; ++l) {
        for (int32_t k = 1; k < l; ++k) {
            if (multipliersFit(k, l, energyInL1))
                pairs.push_back({ k, l });
        }
    }
    return pairs;
}

ModeRow modeRow(DesignKind kind, const InputTexts &texts, MultiplierPair pair)
{
    ModeRow row;
    row.pair = pair;
    // A copy, because the caller's texts serve every row; only k and l differ from one run to the
    // next.
    InputTexts pairTexts = texts;
    pairTexts.k = std::to_string(pair.k);
    pairTexts.l = std::to_string(pair.l);
    DesignState s;
    const CollectedRun run
        = runCollected(kind, s, pairTexts, ValueFileDestination { false, {} }, false);
    // A run can stop without a fault message. The row then gets the refusal text of its transfer
    // mode, so its fault is never left empty by that path, which would mark it as completed with
    // zeros for values.
    if (!run.completed) {
        if (!run.fault.empty())
            row.fault = run.fault;
        else
            row.fault = s.energyInL1 ? refusalEnergyInL1 : refusalEnergyInC1;
        return row;
    }
    try {
        const WaveformSet waves = synthesizeWaveforms(s, CurrentUnit::Amperes);
        // Filled apart, so that a fault in a later value leaves the row without values.
        ModeRow done = row;
        done.C2 = s.C2;
        done.C3 = s.C3;
        done.L1 = s.L1;
        done.k12 = s.k12;
        done.f1 = hertz(pair.k, s.w0);
        done.f2 = hertz(pair.l, s.w0);
        // The two gains have different units, so a reader of the row needs the table's energyInL1
        // to label this one.
        done.gain = s.energyInL1 ? s.transresistanceGain : s.voltageGain;
        done.transferTime = energyTransferTime(s);
        done.v1Peak = waves.v1Peak;
        done.i1Peak = waves.i1Peak;
        done.v2Peak = waves.v2Peak;
        done.i2Peak = waves.i2Peak;
        done.v1PeakTime = waves.v1PeakTime;
        done.i1PeakTime = waves.i1PeakTime;
        done.v2PeakTime = waves.v2PeakTime;
        done.i2PeakTime = waves.i2PeakTime;
        return done;
    } catch (const Fault &fault) {
        // row still holds only the pair at this point, so the message goes out with values of 0.
        row.fault = withFullStop(fault.message());
        return row;
    }
}

ModeTable buildModeTable(DesignKind kind, const InputTexts &texts, int32_t maxL)
{
    ModeTable table;
    table.kind = kind;
    table.energyInL1 = texts.transferMode == TransferMode::EnergyInL1;
    const std::vector<MultiplierPair> pairs = modePairs(table.energyInL1, maxL);
    table.rows.reserve(pairs.size());
    for (const MultiplierPair &pair : pairs) {
        // Asked before each row, so that a long table can be interrupted between two design runs.
        checkInterruption();
        table.rows.push_back(modeRow(kind, texts, pair));
    }
    return table;
}
