// SPDX-License-Identifier: GPL-3.0-or-later
// The higher-order efficiency: the output voltage on a grid stepped by each mode's growth per
// step, then every grid maximum near the best refined as a root of the share's slope.
#include "higherorderefficiency.h"

#include "partserror.h"
#include "rootscan.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <vector>

namespace {

using Real = long double;
constexpr int sharePointsPerPeriod = 24; // of the fastest term of the share

} // namespace

HigherOrderLossyNetwork higherOrderNetworkOf(const RealNetwork &network)
{
    HigherOrderLossyNetwork n;
    n.network = *network.higherOrder;
    n.energyInL1 = network.energyInL1;
    for (const Element element : elementsOf(network)) {
        if (element == Element::k12)
            continue;
        (isCapacitor(element) ? n.C : n.L).push_back(network.value(element));
    }
    if (n.network == HigherOrderNetwork::Magnifier)
        n.mutualInductance = network.value(Element::k12) * std::sqrt(Real(n.L[0]) * Real(n.L[1]));
    for (size_t j = 0; j < n.nodes(); ++j)
        n.R.push_back(network.losses.R[j]);
    n.rload = network.losses.rload;
    n.streamer = network.losses.streamer;
    n.transferTime = network.transferTime;
    n.initial = 1;
    return n;
}

TransferEfficiency higherOrderTransferEfficiency(const RealNetwork &network)
{
    checkPhysical(network);
    std::optional<HigherOrderLossyResponse> built;
    try {
        built.emplace(higherOrderNetworkOf(network));
    } catch (const LossError &error) {
        throw PartsError(error.what());
    }
    const HigherOrderLossyResponse &r = *built;
    const size_t out = r.network().nodes() - 1;
    const Real lo = 0.5L * network.transferTime, hi = 1.5L * network.transferTime;
    Real fastest = 0;
    for (const auto &mode : r.modes())
        fastest = std::max(fastest, std::abs(mode.lambda.imag()));
    const size_t intervals = std::clamp<size_t>(
        size_t(std::ceil((hi - lo) * 2 * fastest / (2 * 3.14159265358979323846L)
                         * sharePointsPerPeriod)),
        16, 1 << 20);
    const Real h = (hi - lo) / Real(intervals);
    const auto &modes = r.modes();
    std::vector<std::complex<Real>> z(modes.size()), step(modes.size());
    for (size_t j = 0; j < modes.size(); ++j) {
        z[j] = std::exp(modes[j].lambda * lo);
        step[j] = std::exp(modes[j].lambda * h);
    }
    HigherOrderLossyResponse::State unit;
    unit.x[out] = 1;
    const Real weight = r.outputForm(unit, unit) / (2 * r.initialEnergy());
    std::vector<Real> values(intervals + 1);
    for (size_t i = 0; i <= intervals; ++i) {
        Real v = 0;
        for (size_t j = 0; j < modes.size(); ++j) {
            v += (modes[j].amplitude[out] * z[j]).real();
            z[j] *= step[j];
        }
        values[i] = weight * v * v;
    }
    const size_t top = size_t(std::max_element(values.begin(), values.end()) - values.begin());
    const auto timeAt = [&](size_t i) { return i == intervals ? hi : lo + Real(i) * h; };
    // The share's slope 2 w v v' and its own slope 2 w (v'^2 + v v'').
    const auto slope = [&](Real t) {
        HigherOrderLossyResponse::State x[3];
        r.derivatives(t, x, 3);
        const Real v = x[0].x[out], dv = x[1].x[out], ddv = x[2].x[out];
        return std::array<Real, 2> { 2 * weight * v * dv, 2 * weight * (dv * dv + v * ddv) };
    };
    TransferEfficiency best { double(values[top]), double(timeAt(top)) };
    // Each maximum lies within a grid step of a grid maximum, and the grid falls short of a
    // maximum by far less than `margin`: every grid maximum that close to the top is refined.
    const Real margin = 0.05L;
    const Real tolerance = 1e-15L * network.transferTime;
    for (size_t i = 1; i < intervals; ++i) {
        if (values[i] < values[top] - margin || values[i - 1] > values[i]
            || values[i + 1] > values[i])
            continue;
        const Real a = timeAt(i - 1), b = timeAt(i + 1);
        const Real sa = slope(a)[0];
        if (sa > 0 && slope(b)[0] < 0) {
            const Real t = refineRoot(slope, a, b, sa, tolerance);
            const double share = double(r.share(t));
            if (share >= best.efficiency)
                best = { share, double(t) };
        }
    }
    return best;
}
