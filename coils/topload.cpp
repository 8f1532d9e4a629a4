// SPDX-License-Identifier: GPL-3.0-or-later
#include "topload.h"

#include "coilerror.h"
#include "coilgeometry.h"
#include "elliptic.h"

#include <Eigen/Dense>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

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

// The profile of the body in the (r, z) half plane: a circle's arc of centre (rc, zc) and
// radius rho from angle `start` over `span` radians.
struct Profile
{
    double rc = 0;
    double zc = 0;
    double rho = 0;
    double start = 0;
    double span = 0;
    bool closed = false; // the arc is the whole circle (a torus)

    double r(double angle) const { return rc + rho * std::cos(angle); }
    double z(double angle) const { return zc + rho * std::sin(angle); }
};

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

struct Collocation
{
    double r;
    double z;
};

// The potential at `point` of the rings from angle a to b, unit surface charge (times
// 4 pi eps0), the ground's image included: the integral of 2 pi r rho over the angle.
double panelPotential(const Profile &p, const Collocation &point, double a, double b,
                      const GaussRule &rule, bool grounded)
{
    double sum = 0;
    for (size_t q = 0; q < rule.nodes.size(); ++q) {
        const double angle = a + (b - a) * rule.nodes[q];
        const double rr = p.r(angle);
        const double zr = p.z(angle);
        double potential = ringPotential(point.r, point.z, rr, zr);
        if (grounded)
            potential -= ringPotential(point.r, point.z, rr, -zr);
        sum += rule.weights[q] * 2 * std::numbers::pi * rr * potential;
    }
    return sum * (b - a) * p.rho;
}

// The same for the ring's own panel, whose kernel has a logarithmic singularity at its
// midpoint: each half mapped by angle = mid +- half t^3, which makes the integrand smooth.
double selfPanelPotential(const Profile &p, const Collocation &point, double mid, double half,
                          bool grounded)
{
    const GaussRule &rule = singularRule();
    double sum = 0;
    for (const double side : { -1.0, 1.0 }) {
        for (size_t q = 0; q < rule.nodes.size(); ++q) {
            const double t = rule.nodes[q];
            const double angle = mid + side * half * t * t * t;
            const double rr = p.r(angle);
            const double zr = p.z(angle);
            double potential = ringPotential(point.r, point.z, rr, zr);
            if (grounded)
                potential -= ringPotential(point.r, point.z, rr, -zr);
            sum += rule.weights[q] * 3 * t * t * 2 * std::numbers::pi * rr * potential;
        }
    }
    return sum * half * p.rho;
}

// Farads of the body of that profile, by n rings.
long double profileCapacitance(const Profile &p, int n, bool grounded)
{
    const double width = p.span / n;
    std::vector<Collocation> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double mid = p.start + (i + 0.5) * width;
        points[size_t(i)] = { p.r(mid), p.z(mid) };
    }
    Eigen::MatrixXd system(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double a = p.start + j * width;
            int apart = std::abs(i - j);
            if (p.closed)
                apart = std::min(apart, n - apart);
            const Collocation &point = points[size_t(i)];
            system(i, j) = i == j ? selfPanelPotential(p, point, a + width / 2, width / 2, grounded)
                                  : panelPotential(p, point, a, a + width,
                                                   apart <= 3 ? nearRule() : farRule(), grounded);
        }
    }
    const Eigen::VectorXd density = system.partialPivLu().solve(Eigen::VectorXd::Ones(n));
    // Charge: the density times each ring's area, 2 pi rho times the integral of r.
    double charge = 0;
    for (int j = 0; j < n; ++j) {
        const double a = p.start + j * width;
        const double area = 2 * std::numbers::pi * p.rho
            * (p.rc * width + p.rho * (std::sin(a + width) - std::sin(a)));
        charge += density(j) * area;
    }
    return 4 * std::numbers::pi_v<long double> * vacuumPermittivity * (long double)(charge);
}

} // namespace

void checkTopLoad(const TopLoad &load)
{
    if (load.kind == TopLoadKind::Sphere) {
        requirePositive("top load diameter", load.diameter);
    } else {
        requirePositive("top load outer diameter", load.diameter);
        requirePositive("top load tube", load.tube);
        if (!(load.tube < load.diameter / 2))
            throw CoilError("top load tube: " + lengthText(load.tube)
                            + " is not less than half the outer diameter "
                            + lengthText(load.diameter) + ", the toroid would have no hole");
    }
    if (load.height)
        requireHeight("top load height", *load.height);
    if (load.height && !(*load.height > load.halfHeight()))
        throw CoilError("top load height: at " + lengthText(*load.height)
                        + " the top load reaches the ground plane; its centre must be higher "
                          "than "
                        + lengthText(load.halfHeight()));
}

namespace {

// The default rings: 48 on a sphere, 64 on a toroid, more for a load close to the ground,
// whose charge gathers over the gap (as the square root of its size over the gap, up to 512).
int defaultRings(const TopLoad &load)
{
    const double base = load.kind == TopLoadKind::Sphere ? 48 : 64;
    if (!load.height)
        return int(base);
    const double gap = double((*load.height - load.halfHeight()) / load.halfHeight());
    return int(std::min(512.0, std::ceil(base * std::max(1.0, std::sqrt(0.1 / gap)))));
}

} // namespace

long double topLoadCapacitance(const TopLoad &load, int rings)
{
    checkTopLoad(load);
    if (rings <= 0)
        rings = defaultRings(load);
    Profile p;
    p.zc = double(load.height.value_or(0));
    if (load.kind == TopLoadKind::Sphere) {
        p.rho = double(load.diameter / 2);
        p.start = -std::numbers::pi / 2;
        p.span = std::numbers::pi;
        return profileCapacitance(p, rings, bool(load.height));
    }
    p.rho = double(load.tube / 2);
    p.rc = double(load.diameter / 2) - p.rho;
    p.start = -std::numbers::pi;
    p.span = 2 * std::numbers::pi;
    p.closed = true;
    return profileCapacitance(p, rings, bool(load.height));
}

long double designC2(long double topLoadCapacitance, long double selfCapacitance)
{
    return topLoadCapacitance + selfCapacitance;
}
