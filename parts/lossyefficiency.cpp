// SPDX-License-Identifier: GPL-3.0-or-later
// The lossy efficiency: the share on a grid stepped by each mode's growth per step, then the
// best grid maximum refined as a root of the share's slope.
#include "lossyefficiency.h"

#include "higherorderefficiency.h"
#include "lossyresponse.h"
#include "partserror.h"
#include "rootscan.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

using Response = BasicLossyResponse<double>;
constexpr int pointsPerPeriod = 24; // of the fastest term of the share

// The share on the grid t0 + i h, i = 0..count-1, into `values`.
void shareGrid(const Response &r, double t0, double h, size_t count, std::vector<double> &values)
{
    const auto &modes = r.modes();
    std::array<std::complex<double>, 4> z {}, step {};
    for (size_t j = 0; j < modes.size(); ++j) {
        z[j] = std::exp(modes[j].lambda * t0);
        step[j] = std::exp(modes[j].lambda * h);
    }
    const double perEnergy = 1 / (2 * r.initialEnergy());
    Response::State unitV1, unitV2; // the output energy's form in v1 and v2
    unitV1.v1 = 1;
    unitV2.v2 = 1;
    const double w11 = r.outputForm(unitV1, unitV1) * perEnergy;
    const double w12 = r.outputForm(unitV1, unitV2) * perEnergy;
    const double w22 = r.outputForm(unitV2, unitV2) * perEnergy;
    values.resize(count);
    for (size_t i = 0; i < count; ++i) {
        double v1 = 0, v2 = 0;
        for (size_t j = 0; j < modes.size(); ++j) {
            v1 += (modes[j].amplitude[0] * z[j]).real();
            v2 += (modes[j].amplitude[2] * z[j]).real();
            z[j] *= step[j];
        }
        values[i] = w11 * v1 * v1 + 2 * w12 * v1 * v2 + w22 * v2 * v2;
    }
}

} // namespace

RealLosses realLosses(const RealNetwork &network, const LossInputs &inputs)
{
    LossyNetwork n = lossyNetworkOf(network);
    applyLosses(n, inputs);
    RealLosses losses;
    losses.R[0] = double(n.R1);
    losses.R[1] = double(n.R2);
    losses.rload = double(n.rload);
    losses.streamer = double(n.streamer);
    return losses;
}

RealLosses realLosses(const RealNetwork &network, const NetworkLossInputs &inputs)
{
    if (!network.higherOrder) {
        checkNetworkLossInputs(inputs, 2);
        return realLosses(network, fourthOrderLossInputs(inputs));
    }
    HigherOrderLossyNetwork n = higherOrderNetworkOf(network);
    applyHigherOrderLosses(n, inputs);
    RealLosses losses;
    for (size_t j = 0; j < n.nodes(); ++j)
        losses.R[j] = double(n.R[j]);
    losses.rload = double(n.rload);
    losses.streamer = double(n.streamer);
    return losses;
}

LossyNetwork lossyNetworkOf(const RealNetwork &network)
{
    LossyNetwork n;
    n.kind = network.kind;
    n.energyInL1 = network.energyInL1;
    n.C1 = network.value(Element::C1);
    n.L1 = network.value(Element::L1);
    n.L2 = network.value(Element::L2);
    n.C2 = network.value(Element::C2);
    n.C3 = network.value(Element::C3);
    n.k12 = network.value(Element::k12);
    n.R1 = network.losses.R[0];
    n.R2 = network.losses.R[1];
    n.rload = network.losses.rload;
    n.streamer = network.losses.streamer;
    n.transferTime = network.transferTime;
    return n;
}

TransferEfficiency lossyTransferEfficiency(const RealNetwork &network)
{
    checkPhysical(network);
    std::optional<Response> built;
    try {
        built.emplace(lossyNetworkOf(network));
    } catch (const LossError &error) {
        throw PartsError(error.what());
    }
    const Response &r = *built;
    const double lo = 0.5 * network.transferTime, hi = 1.5 * network.transferTime;
    double fastest = 0;
    for (const auto &mode : r.modes())
        fastest = std::max(fastest, std::abs(mode.lambda.imag()));
    const size_t intervals = efficiencyGridIntervals(hi - lo, 2 * fastest, pointsPerPeriod);
    const double h = (hi - lo) / double(intervals);
    thread_local std::vector<double> values;
    shareGrid(r, lo, h, intervals + 1, values);
    const size_t top = size_t(std::max_element(values.begin(), values.end()) - values.begin());
    const auto timeAt = [&](size_t i) { return i == intervals ? hi : lo + double(i) * h; };
    const auto slope = [&r](double t) {
        const std::array<double, 3> s = r.shareWithSlopes(t);
        return std::array<double, 2> { s[1], s[2] };
    };
    TransferEfficiency best { values[top], timeAt(top) };
    // Each maximum lies within a grid step of a grid maximum, and the grid falls short of a
    // maximum by far less than `margin`: every grid maximum that close to the top is refined,
    // as the root of the share's slope between its two neighbours.
    const double margin = 0.05;
    const double tolerance = 1e-14 * network.transferTime;
    for (size_t i = 1; i < intervals; ++i) {
        if (values[i] < values[top] - margin || values[i - 1] > values[i]
            || values[i + 1] > values[i])
            continue;
        const double a = timeAt(i - 1), b = timeAt(i + 1);
        const double sa = slope(a)[0];
        if (sa > 0 && slope(b)[0] < 0) {
            const double t = refineRoot(slope, a, b, sa, tolerance);
            const double share = r.share(t);
            if (share >= best.efficiency)
                best = { share, t };
        }
    }
    return best;
}
