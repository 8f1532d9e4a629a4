// SPDX-License-Identifier: GPL-3.0-or-later
#include "insitu.h"

#include "coilerror.h"
#include "coilgeometry.h"
#include "skineffect.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numbers>

std::optional<TopLoad> SecondaryInPlace::placedTopLoad() const
{
    if (!topLoad)
        return std::nullopt;
    TopLoad load = *topLoad;
    load.height = topTurn() + gap + load.halfHeight();
    return load;
}

void checkSecondaryInPlace(const SecondaryInPlace &secondary)
{
    checkSolenoid(secondary.coil);
    requireHeight("secondary base", secondary.base);
    if (!(secondary.base >= 0))
        throw CoilError("secondary base: at " + lengthText(secondary.base)
                        + " the lowest turn lies under the ground; 0 or more is expected");
    if (secondary.topLoad) {
        requireHeight("top load gap", secondary.gap);
        if (!(secondary.gap >= 0))
            throw CoilError("top load gap: the top load would reach below the coil's top turn");
        checkTopLoad(*secondary.placedTopLoad());
    }
}

std::vector<long double> sectionInductances(const Solenoid &coil,
                                            const std::vector<size_t> &firstTurn)
{
    const auto turns = size_t(coil.turns);
    // m[d]: henries between two turns d pitches apart (d = 0: a turn's own); P and Q their
    // first and second running sums, so that each block of turn pairs is a few differences.
    std::vector<long double> m(turns);
    m[0] = ringSelfInductance(coil.radius(), coil.wireDiameter / 2);
    for (size_t d = 1; d < turns; ++d)
        m[d] = mutualInductance(coil.radius(), coil.radius(), (long double)(d)*coil.pitch);
    std::vector<long double> P(turns + 1, 0);
    for (size_t x = 1; x <= turns; ++x)
        P[x] = P[x - 1] + m[x - 1];
    std::vector<long double> Q(turns + 2, 0);
    for (size_t x = 1; x <= turns + 1; ++x)
        Q[x] = Q[x - 1] + P[x - 1];
    const size_t n = firstTurn.size();
    const auto end = [&](size_t i) { return i + 1 < n ? firstTurn[i + 1] : turns; };
    std::vector<long double> L(n * n);
    for (size_t i = 0; i < n; ++i) {
        const size_t a = firstTurn[i];
        const size_t b = end(i);
        const size_t k = b - a;
        L[i * n + i] = 2 * (Q[k + 1] - Q[1]) - (long double)(k)*m[0];
        for (size_t j = i + 1; j < n; ++j) {
            // Sum over t in [a, b) of P(e - t) - P(c - t), each a difference of Q.
            const size_t c = firstTurn[j];
            const size_t e = end(j);
            const long double sum = (Q[e - a + 1] - Q[e - b + 1]) - (Q[c - a + 1] - Q[c - b + 1]);
            L[i * n + j] = sum;
            L[j * n + i] = sum;
        }
    }
    return L;
}

namespace {

// `count` runs of whole turns as equal as they can be, from the lowest turn up.
std::vector<size_t> sectionStarts(size_t turns, size_t count)
{
    std::vector<size_t> first(count);
    for (size_t i = 0; i < count; ++i)
        first[i] = i * turns / count;
    return first;
}

// The height (m) at which the top load's surface passes over the winding's radius; none
// when it passes beside it.
std::optional<double> loadSurfaceOver(const TopLoad &load, double radius)
{
    const double zc = double(*load.height);
    if (load.kind == TopLoadKind::Sphere) {
        const double R = double(load.diameter / 2);
        if (radius >= R)
            return std::nullopt;
        return zc - std::sqrt(R * R - radius * radius);
    }
    const double rho = double(load.tube / 2);
    const double off = radius - (double(load.diameter / 2) - rho);
    if (std::fabs(off) >= rho)
        return std::nullopt;
    return zc - std::sqrt(rho * rho - off * off);
}

// The winding's sheet: its rings, and for each the section it belongs to and where its
// midpoint lies along that section (0 at the section's lower end, 1 at its upper).
struct Sheet
{
    std::vector<RingPanel> rings;
    std::vector<size_t> section;
    std::vector<double> along;
};

constexpr int ringsPerSection = 2;
constexpr int edgeHalvings = 12; // the ring at an open edge halved towards the edge so often

void addSectionRings(Sheet &sheet, size_t section, double low, double high, double radius,
                     bool gradedLow, bool gradedHigh)
{
    // The cuts along the section as fractions: equal rings, the ones at an open edge cut
    // into halves towards it (the density there grows as one over the root of the distance).
    std::vector<double> cuts;
    const double ring = 1.0 / ringsPerSection;
    for (int i = 0; i <= ringsPerSection; ++i)
        cuts.push_back(i * ring);
    if (gradedLow)
        for (int h = 1; h <= edgeHalvings; ++h)
            cuts.push_back(ring / double(1 << h));
    if (gradedHigh)
        for (int h = 1; h <= edgeHalvings; ++h)
            cuts.push_back(1 - ring / double(1 << h));
    std::sort(cuts.begin(), cuts.end());
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const double z0 = low + cuts[c] * (high - low);
        const double z1 = low + cuts[c + 1] * (high - low);
        sheet.rings.push_back(RingPanel::segment(radius, z0, radius, z1));
        sheet.section.push_back(section);
        sheet.along.push_back((cuts[c] + cuts[c + 1]) / 2);
    }
}

Sheet windingSheet(const SecondaryInPlace &s, const std::vector<size_t> &firstTurn)
{
    const Solenoid &coil = s.coil;
    const double p = double(coil.pitch);
    const double base = double(s.base);
    const double radius = double(coil.radius());
    const double low = std::max(0.0, base - p / 2);
    double high = double(s.topTurn()) + p / 2;
    if (const std::optional<TopLoad> load = s.placedTopLoad())
        if (const std::optional<double> over = loadSurfaceOver(*load, radius))
            high = std::max(double(s.topTurn()), std::min(high, *over));
    Sheet sheet;
    const size_t n = firstTurn.size();
    for (size_t i = 0; i < n; ++i) {
        const double z0 = i == 0 ? low : base + (double(firstTurn[i]) - 0.5) * p;
        const double z1 = i + 1 == n ? high : base + (double(firstTurn[i + 1]) - 0.5) * p;
        addSectionRings(sheet, i, z0, z1, radius, i == 0 && low > 0, i + 1 == n);
    }
    return sheet;
}

// The potentials of the rings when end `k` (1..n) of the sections is at 1 V and the others
// at 0: linear along the sections it ends, and on the top load for the top end.
double endPotential(const Sheet &sheet, size_t ring, size_t k, size_t ends)
{
    if (ring >= sheet.rings.size())
        return k == ends ? 1 : 0;
    const size_t section = sheet.section[ring];
    if (section + 1 == k)
        return sheet.along[ring];
    if (section == k)
        return 1 - sheet.along[ring];
    return 0;
}

struct Electrostatics
{
    Eigen::MatrixXd C; // F, between the section ends 1..n
    std::vector<RingPanel> rings; // the sheet's, then the top load's
    Eigen::MatrixXd density; // per ring, per end at 1 V
    size_t sheetRings = 0;
};

Electrostatics electrostatics(const SecondaryInPlace &s, const std::vector<size_t> &firstTurn)
{
    const Sheet sheet = windingSheet(s, firstTurn);
    std::vector<RingPanel> rings = sheet.rings;
    if (const std::optional<TopLoad> load = s.placedTopLoad())
        for (const RingPanel &ring : topLoadPanels(*load))
            rings.push_back(ring);
    const size_t n = firstTurn.size();
    const size_t count = rings.size();
    std::vector<double> potentials(count * n);
    for (size_t k = 1; k <= n; ++k)
        for (size_t j = 0; j < count; ++j)
            potentials[(k - 1) * count + j] = endPotential(sheet, j, k, n);
    const RingCharges charges(rings, true);
    Electrostatics e;
    e.sheetRings = sheet.rings.size();
    e.density = Eigen::Map<const Eigen::MatrixXd>(charges.densities(potentials, n).data(),
                                                  Eigen::Index(count), Eigen::Index(n));
    const Eigen::Map<const Eigen::MatrixXd> phi(potentials.data(), Eigen::Index(count),
                                                Eigen::Index(n));
    Eigen::VectorXd area { Eigen::Index(count) };
    for (size_t j = 0; j < count; ++j)
        area(Eigen::Index(j)) = rings[j].area();
    // The charge of end k: the integral of its potential shape times the density, exact for a
    // shape linear and a density uniform along each ring.
    const Eigen::MatrixXd C = 4 * std::numbers::pi * double(vacuumPermittivity) * phi.transpose()
        * area.asDiagonal() * e.density;
    e.C = (C + C.transpose()) / 2;
    e.rings = std::move(rings);
    return e;
}

struct Mode
{
    double omega = 0; // rad/s
    Eigen::VectorXd voltage; // of the ends 1..n, the top at 1
    Eigen::VectorXd current; // A per section, from the base up
};

Mode firstMode(const Eigen::MatrixXd &L, const Eigen::MatrixXd &C)
{
    const Eigen::Index n = L.rows();
    // D v: the voltage across each section, from its upper end's voltage less its lower's.
    Eigen::MatrixXd D = Eigen::MatrixXd::Identity(n, n);
    for (Eigen::Index i = 1; i < n; ++i)
        D(i, i - 1) = -1;
    const Eigen::LLT<Eigen::MatrixXd> inductance(L);
    const Eigen::MatrixXd LinvD = inductance.solve(D);
    Eigen::MatrixXd K = D.transpose() * LinvD;
    K = (K + K.transpose()) / 2;
    const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> solver(K, C);
    Mode mode;
    mode.omega = std::sqrt(solver.eigenvalues()(0));
    mode.voltage = solver.eigenvectors().col(0) / solver.eigenvectors()(n - 1, 0);
    mode.current = LinvD * mode.voltage / mode.omega;
    if (mode.current(0) < 0)
        mode.current = -mode.current;
    return mode;
}

struct Solution
{
    InPlaceFigures figures;
    Electrostatics electric;
    Mode mode;
};

Eigen::MatrixXd matrixOf(const std::vector<long double> &values, size_t n)
{
    Eigen::MatrixXd m { Eigen::Index(n), Eigen::Index(n) };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            m(Eigen::Index(i), Eigen::Index(j)) = double(values[i * n + j]);
    return m;
}

Eigen::MatrixXd capacitances(const SecondaryInPlace &s, const Electrostatics &electric)
{
    Eigen::MatrixXd C = electric.C;
    const Eigen::Index top = C.rows() - 1;
    C(top, top) += double(s.extraTopCapacitance);
    return C;
}

Solution solve(const SecondaryInPlace &s, size_t count)
{
    Solution solution;
    InPlaceFigures &f = solution.figures;
    const Solenoid &coil = s.coil;
    f.firstTurn = sectionStarts(size_t(coil.turns), count);
    const size_t n = f.firstTurn.size();
    const Eigen::MatrixXd L = matrixOf(sectionInductances(coil, f.firstTurn), n);
    solution.electric = electrostatics(s, f.firstTurn);
    const Eigen::MatrixXd C = capacitances(s, solution.electric);
    const Mode mode = firstMode(L, C);
    f.sections = int(n);
    f.frequency = mode.omega / (2 * std::numbers::pi_v<long double>);
    f.C = mode.voltage.dot(C * mode.voltage);
    f.L = 1 / ((long double)(mode.omega) * mode.omega * f.C);
    const long double magnetic = mode.current.dot(L * mode.current); // twice the energy
    const long double equivalent = std::sqrt(magnetic / f.L);
    f.currentAtBase = equivalent / mode.current(0);
    // Each section's wire: its turns, each one pitch of a helix.
    const long double perTurn = coil.wireLength() / coil.turns;
    const double p = double(coil.pitch);
    for (size_t i = 0; i < n; ++i) {
        const size_t turns = (i + 1 < n ? f.firstTurn[i + 1] : size_t(coil.turns)) - f.firstTurn[i];
        const long double share = mode.current(Eigen::Index(i)) / equivalent;
        f.sectionCurrent.push_back(share);
        f.R += wireResistance(perTurn * (long double)(turns), coil.wireDiameter, f.frequency)
            * share * share;
        const double middle = double(s.base) + (double(f.firstTurn[i]) + double(turns - 1) / 2) * p;
        f.current.push_back({ middle, mode.current(Eigen::Index(i)) / mode.current(0) });
    }
    f.Q = qualityFactor(f.L, f.R, f.frequency);
    const Sheet sheet = windingSheet(s, f.firstTurn);
    f.voltage.push_back({ sheet.rings.front().z0, 0 });
    for (size_t j = 0; j < sheet.rings.size(); ++j)
        if (j + 1 == sheet.rings.size() || sheet.section[j + 1] != sheet.section[j])
            f.voltage.push_back(
                { sheet.rings[j].z1, mode.voltage(Eigen::Index(sheet.section[j])) });
    solution.mode = mode;
    return solution;
}

// The largest field on the top load in the mode: the winding's rings at the mode's voltages,
// the load at 1 V, refined where the load's density peaks.
FieldPeak loadFieldInMode(const SecondaryInPlace &s, const Solution &solution)
{
    const Electrostatics &e = solution.electric;
    const Sheet sheet = windingSheet(s, solution.figures.firstTurn);
    const size_t n = solution.figures.firstTurn.size();
    std::vector<double> sheetVoltage(e.sheetRings);
    for (size_t j = 0; j < e.sheetRings; ++j)
        for (size_t k = 1; k <= n; ++k)
            sheetVoltage[j]
                += endPotential(sheet, j, k, n) * solution.mode.voltage(Eigen::Index(k - 1));
    const auto solve = [&](const std::vector<RingPanel> &load) {
        std::vector<RingPanel> rings = sheet.rings;
        rings.insert(rings.end(), load.begin(), load.end());
        std::vector<double> potentials = sheetVoltage;
        potentials.resize(rings.size(), 1.0);
        const RingCharges charges(rings, true);
        const std::vector<double> density = charges.densities(potentials);
        return std::vector<double>(density.begin() + std::ptrdiff_t(e.sheetRings), density.end());
    };
    const Eigen::VectorXd density = e.density * solution.mode.voltage;
    const std::vector<RingPanel> load(e.rings.begin() + std::ptrdiff_t(e.sheetRings),
                                      e.rings.end());
    const std::vector<double> loadDensity(density.data() + e.sheetRings,
                                          density.data() + density.size());
    const ProfileEnds ends
        = s.topLoad->kind == TopLoadKind::Sphere ? ProfileEnds::OnAxis : ProfileEnds::Closed;
    return refinedFieldPeak(load, loadDensity, ends, solve);
}

} // namespace

FitSecondary fitSecondaryInPlace(const SecondaryInPlace &secondary, const InPlaceFigures &figures)
{
    FitSecondary fit = uniformSecondary(secondary.coil);
    fit.L2 = figures.L;
    const size_t sections = figures.firstTurn.size();
    for (size_t i = 0; i < sections; ++i) {
        const size_t end = i + 1 < sections ? figures.firstTurn[i + 1] : fit.turns.turns.size();
        for (size_t t = figures.firstTurn[i]; t < end; ++t)
            fit.turns.turns[t].weight = figures.sectionCurrent[i];
    }
    return fit;
}

SectionedSecondary sectionedSecondary(const SecondaryInPlace &secondary, int sections)
{
    checkSecondaryInPlace(secondary);
    SectionedSecondary chain;
    chain.firstTurn
        = sectionStarts(size_t(secondary.coil.turns),
                        std::min(size_t(secondary.coil.turns), size_t(std::max(1, sections))));
    chain.L = sectionInductances(secondary.coil, chain.firstTurn);
    const Eigen::MatrixXd C = capacitances(secondary, electrostatics(secondary, chain.firstTurn));
    chain.C.assign(C.data(), C.data() + C.size());
    return chain;
}

InPlaceFigures secondaryInPlace(const SecondaryInPlace &secondary, int sections)
{
    checkSecondaryInPlace(secondary);
    const auto turns = size_t(secondary.coil.turns);
    Solution solution;
    if (sections > 0) {
        solution = solve(secondary, std::min(turns, size_t(sections)));
    } else {
        const size_t largest = std::min(turns, size_t(inPlaceLargestSections));
        size_t count = std::min(largest, size_t(8));
        solution = solve(secondary, count);
        while (count < largest) {
            count = std::min(largest, 2 * count);
            const long double before = solution.figures.frequency;
            const int sectionsBefore = solution.figures.sections;
            solution = solve(secondary, count);
            solution.figures.change = std::fabs(solution.figures.frequency / before - 1);
            solution.figures.sectionsBefore = sectionsBefore;
            if (solution.figures.change < inPlaceTolerance)
                break;
        }
    }
    if (secondary.topLoad)
        solution.figures.topLoadField = loadFieldInMode(secondary, solution);
    return solution.figures;
}
