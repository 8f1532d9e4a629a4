// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer efficiency: a scan of the output share over the window on a grid fine enough
// for its fastest term, then each promising grid maximum refined by safeguarded Newton steps.
#include "efficiency.h"

#include "higherorderefficiency.h"
#include "lossyefficiency.h"
#include "partserror.h"
#include "response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int samplesPerPeriod = 24; // of the fastest term of the share, at 2 w_max

// The share and its first two time derivatives at one time.
struct ShareAt
{
    double value;
    double slope; // per s
    double curvature; // per s^2
};

class Share
{
public:
    explicit Share(const NetworkResponse &r)
        : m_omega(r.angularFrequencies())
        , m_p(r.cosineAmplitudes())
        , m_q(r.sineAmplitudes())
        , m_w(r.shareWeights())
    {
    }

    ShareAt at(double t) const
    {
        std::array<double, 2> g {}, dg {}, ddg {};
        for (size_t j = 0; j < 2; ++j) {
            const double c = std::cos(m_omega[j] * t), s = std::sin(m_omega[j] * t);
            g[j] = m_p[j] * c + m_q[j] * s;
            dg[j] = m_omega[j] * (m_q[j] * c - m_p[j] * s);
            ddg[j] = -m_omega[j] * m_omega[j] * g[j];
        }
        ShareAt share { 0, 0, 0 };
        for (size_t j = 0; j < 2; ++j) {
            for (size_t m = 0; m < 2; ++m) {
                share.value += m_w[j][m] * g[j] * g[m];
                share.slope += 2 * m_w[j][m] * g[j] * dg[m];
                share.curvature += 2 * m_w[j][m] * (dg[j] * dg[m] + g[j] * ddg[m]);
            }
        }
        return share;
    }

    // A bound of |share''| over all times.
    double curvatureBound() const
    {
        double bound = 0;
        for (size_t j = 0; j < 2; ++j)
            for (size_t m = 0; m < 2; ++m)
                bound += std::abs(m_w[j][m]) * std::hypot(m_p[j], m_q[j])
                    * std::hypot(m_p[m], m_q[m]) * (m_omega[j] + m_omega[m])
                    * (m_omega[j] + m_omega[m]);
        return bound;
    }

    // The share on the grid t0 + i*h, i = 0..count-1, by rotating each mode's phase, into
    // `values` (reused, so that a Monte Carlo thread allocates it once).
    void grid(double t0, double h, size_t count, std::vector<double> &values) const
    {
        std::array<double, 2> c {}, s {}, stepC {}, stepS {};
        for (size_t j = 0; j < 2; ++j) {
            c[j] = std::cos(m_omega[j] * t0);
            s[j] = std::sin(m_omega[j] * t0);
            stepC[j] = std::cos(m_omega[j] * h);
            stepS[j] = std::sin(m_omega[j] * h);
        }
        values.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const double g0 = m_p[0] * c[0] + m_q[0] * s[0];
            const double g1 = m_p[1] * c[1] + m_q[1] * s[1];
            values[i] = m_w[0][0] * g0 * g0 + 2 * m_w[0][1] * g0 * g1 + m_w[1][1] * g1 * g1;
            for (size_t j = 0; j < 2; ++j) {
                const double nextC = c[j] * stepC[j] - s[j] * stepS[j];
                s[j] = s[j] * stepC[j] + c[j] * stepS[j];
                c[j] = nextC;
            }
        }
    }

private:
    std::array<double, 2> m_omega;
    std::array<double, 2> m_p;
    std::array<double, 2> m_q;
    std::array<std::array<double, 2>, 2> m_w;
};

// The maximum of the share on [a, b], a grid neighbourhood of a grid maximum: a root of the
// slope by Newton steps kept inside a shrinking bracket, or an end of the window.
TransferEfficiency refine(const Share &share, double a, double b, double start, double lo,
                          double hi)
{
    const ShareAt atA = share.at(a), atB = share.at(b);
    TransferEfficiency best { -1, start };
    const auto take = [&best](double value, double t) {
        if (value > best.efficiency)
            best = { value, t };
    };
    if (a == lo && atA.slope <= 0)
        take(atA.value, a);
    if (b == hi && atB.slope >= 0)
        take(atB.value, b);
    if (atA.slope > 0 && atB.slope < 0) {
        double low = a, high = b, t = start;
        const double tolerance = 1e-15 * hi;
        for (int iteration = 0; iteration < 100; ++iteration) {
            const ShareAt here = share.at(t);
            if (here.slope > 0)
                low = t;
            else
                high = t;
            double next = here.curvature < 0 ? t - here.slope / here.curvature : low - 1;
            if (!(next > low && next < high))
                next = (low + high) / 2;
            const bool converged = std::abs(next - t) <= tolerance || high - low <= tolerance;
            t = next;
            if (converged)
                break;
        }
        take(share.at(t).value, t);
    }
    if (best.efficiency < 0) {
        // No slope change in the neighbourhood: the grid value itself.
        take(share.at(start).value, start);
    }
    return best;
}

} // namespace

TransferEfficiency transferEfficiency(const RealNetwork &network)
{
    if (network.higherOrder)
        return higherOrderTransferEfficiency(network);
    if (network.losses.any())
        return lossyTransferEfficiency(network);
    const NetworkResponse response(network);
    const Share share(response);
    const double lo = 0.5 * network.transferTime;
    const double hi = 1.5 * network.transferTime;
    const double fastest = 2
        * std::max(response.angularFrequencies()[0],
                   response.angularFrequencies()[1]); // rad/s
    const size_t intervals = efficiencyGridIntervals(hi - lo, fastest, samplesPerPeriod);
    const double h = (hi - lo) / double(intervals);
    thread_local std::vector<double> values;
    share.grid(lo, h, intervals + 1, values);

    // A maximum lies within h/2 of a grid point, so the grid falls short of it by at most
    // bound * h^2 / 8: only grid maxima that close to the best are refined.
    const double best = *std::max_element(values.begin(), values.end());
    const double margin = share.curvatureBound() * h * h / 4;
    TransferEfficiency result { -1, lo };
    const auto timeAt = [&](size_t i) { return i == intervals ? hi : lo + double(i) * h; };
    for (size_t i = 0; i <= intervals; ++i) {
        const double here = values[i];
        if (here < best - margin)
            continue;
        if ((i > 0 && values[i - 1] > here) || (i < intervals && values[i + 1] > here))
            continue;
        const TransferEfficiency candidate
            = refine(share, timeAt(i > 0 ? i - 1 : 0), timeAt(std::min(i + 1, intervals)),
                     timeAt(i), lo, hi);
        if (candidate.efficiency > result.efficiency)
            result = candidate;
    }
    return result;
}
