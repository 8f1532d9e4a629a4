// SPDX-License-Identifier: GPL-3.0-or-later
#include "ringcharges.h"

#include "elliptic.h"

#include <Eigen/Dense>

#include <cmath>
#include <numbers>

RingPanel RingPanel::arcPiece(double rc, double zc, double rho, double start, double span)
{
    RingPanel p;
    p.arc = true;
    p.rc = rc;
    p.zc = zc;
    p.rho = rho;
    p.start = start;
    p.span = span;
    return p;
}

RingPanel RingPanel::segment(double r0, double z0, double r1, double z1)
{
    RingPanel p;
    p.r0 = r0;
    p.z0 = z0;
    p.r1 = r1;
    p.z1 = z1;
    return p;
}

double RingPanel::r(double s) const
{
    return arc ? rc + rho * std::cos(start + s * span) : r0 + s * (r1 - r0);
}

double RingPanel::z(double s) const
{
    return arc ? zc + rho * std::sin(start + s * span) : z0 + s * (z1 - z0);
}

double RingPanel::length() const
{
    return arc ? rho * std::fabs(span) : std::hypot(r1 - r0, z1 - z0);
}

double RingPanel::area() const
{
    // 2 pi times the integral of r along the profile.
    if (arc)
        return 2 * std::numbers::pi * rho
            * std::fabs(rc * span + rho * (std::sin(start + span) - std::sin(start)));
    return std::numbers::pi * (r0 + r1) * length();
}

namespace {

// Gauss-Legendre nodes and weights on [0, 1], by Newton's method on the Legendre polynomial.
struct GaussRule
{
    std::vector<double> nodes;
    std::vector<double> weights;
};

GaussRule gaussRule(int n)
{
    GaussRule rule;
    for (int i = 0; i < n; ++i) {
        double x = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
        double derivative = 1;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1;
            double p1 = x;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = n * (x * p1 - p0) / (x * x - 1);
            const double step = p1 / derivative;
            x -= step;
            if (std::fabs(step) < 1e-16)
                break;
        }
        rule.nodes.push_back((1 - x) / 2);
        rule.weights.push_back(1 / ((1 - x * x) * derivative * derivative));
    }
    return rule;
}

const GaussRule &farRule()
{
    static const GaussRule rule = gaussRule(4);
    return rule;
}

const GaussRule &nearRule()
{
    static const GaussRule rule = gaussRule(10);
    return rule;
}

const GaussRule &singularRule()
{
    static const GaussRule rule = gaussRule(12);
    return rule;
}

// Potential at (r, z) of a ring of radius rr at height zr carrying the charge 4 pi eps0:
// (2/pi) K(m) / sqrt((r + rr)^2 + (z - zr)^2), m = 4 r rr / that square.
double ringPotential(double r, double z, double rr, double zr)
{
    const double dz = z - zr;
    const double sum = r + rr;
    const double difference = r - rr;
    const double s = sum * sum + dz * dz;
    double K = 0;
    double E = 0;
    ellipticKE(4 * r * rr / s, (difference * difference + dz * dz) / s, K, E);
    return 2 / std::numbers::pi * K / std::sqrt(s);
}

struct Point
{
    double r;
    double z;
};

// The potential at `point` of the piece s0 <= s <= s1 of a ring of unit density: the
// integral of 2 pi r ringPotential along it, by a rule chosen for the distance, halving the
// piece where it is long against its distance from the point.
double piecePotential(const RingPanel &p, const Point &point, double s0, double s1, int depth = 0)
{
    const double length = p.length() * (s1 - s0);
    const double mid = (s0 + s1) / 2;
    const double distance = std::hypot(point.r - p.r(mid), point.z - p.z(mid));
    if (distance < 1.5 * length && depth < 12)
        return piecePotential(p, point, s0, mid, depth + 1)
            + piecePotential(p, point, mid, s1, depth + 1);
    const GaussRule &rule = distance > 4 * length ? farRule() : nearRule();
    double sum = 0;
    for (size_t q = 0; q < rule.nodes.size(); ++q) {
        const double s = s0 + (s1 - s0) * rule.nodes[q];
        const double rr = p.r(s);
        sum += rule.weights[q] * 2 * std::numbers::pi * rr
            * ringPotential(point.r, point.z, rr, p.z(s));
    }
    return sum * length;
}

// The ring's own midpoint, where the kernel has a logarithmic singularity: each half mapped
// by s = 1/2 +- t^3 / 2, which makes the integrand smooth.
double ownPotential(const RingPanel &p, const Point &point)
{
    const GaussRule &rule = singularRule();
    double sum = 0;
    for (const double side : { -1.0, 1.0 }) {
        for (size_t q = 0; q < rule.nodes.size(); ++q) {
            const double t = rule.nodes[q];
            const double s = 0.5 + side * 0.5 * t * t * t;
            const double rr = p.r(s);
            sum += rule.weights[q] * 3 * t * t * 2 * std::numbers::pi * rr
                * ringPotential(point.r, point.z, rr, p.z(s));
        }
    }
    return sum * p.length() / 2;
}

} // namespace

struct RingCharges::Factor
{
    Eigen::PartialPivLU<Eigen::MatrixXd> lu;
};

RingCharges::RingCharges(std::vector<RingPanel> panels, bool grounded)
    : m_panels(std::move(panels))
    , m_factor(std::make_unique<Factor>())
{
    const auto n = Eigen::Index(m_panels.size());
    std::vector<Point> points;
    points.reserve(m_panels.size());
    for (const RingPanel &p : m_panels)
        points.push_back({ p.r(0.5), p.z(0.5) });
    Eigen::MatrixXd system(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const Point &point = points[size_t(i)];
        const Point image { point.r, -point.z };
        for (Eigen::Index j = 0; j < n; ++j) {
            const RingPanel &p = m_panels[size_t(j)];
            double value = i == j ? ownPotential(p, point) : piecePotential(p, point, 0, 1);
            // The ground's image ring at the point is the ring at the point's mirror image.
            if (grounded)
                value -= piecePotential(p, image, 0, 1);
            system(i, j) = value;
        }
    }
    m_factor->lu.compute(system);
}

RingCharges::~RingCharges() = default;
RingCharges::RingCharges(RingCharges &&) noexcept = default;
RingCharges &RingCharges::operator=(RingCharges &&) noexcept = default;

std::vector<double> RingCharges::densities(const std::vector<double> &potentials,
                                           size_t columns) const
{
    const auto n = Eigen::Index(m_panels.size());
    const Eigen::Map<const Eigen::MatrixXd> right(potentials.data(), n, Eigen::Index(columns));
    const Eigen::MatrixXd solution = m_factor->lu.solve(right);
    return std::vector<double>(solution.data(), solution.data() + solution.size());
}

long double ringsCharge(const RingCharges &charges, const double *density, size_t first,
                        size_t last)
{
    double charge = 0;
    for (size_t j = first; j < last; ++j)
        charge += density[j] * charges.panels()[j].area();
    return 4 * std::numbers::pi_v<long double> * vacuumPermittivity * (long double)(charge);
}
