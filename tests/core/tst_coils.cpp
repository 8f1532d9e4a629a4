// SPDX-License-Identifier: GPL-3.0-or-later
// The coils against independent oracles: Neumann's integral by quadrature, the current sheet
// with its corrections, the exact capacitances of a sphere, a sphere over a plane and a torus,
// the limits of the skin effect, and the fitted primary fed back through the forward
// calculation.
#include "coilcoupling.h"
#include "coilerror.h"
#include "elliptic.h"
#include "medhurst.h"
#include "primaryfit.h"
#include "skineffect.h"
#include "topload.h"

#include <QTest>

using namespace Qt::StringLiterals;

#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

// Neumann's integral for coaxial circles reduced to one angle,
// M = mu0 a b / 2 * integral over 2 pi of cos(phi) / |r1 - r2|, by the trapezoidal rule,
// which converges geometrically for a periodic integrand.
long double neumann(long double a, long double b, long double d)
{
    const int n = 1 << 17;
    long double sum = 0;
    for (int i = 0; i < n; ++i) {
        const long double phi = 2 * pi * i / n;
        sum += std::cos(phi) / std::sqrt(a * a + b * b - 2 * a * b * std::cos(phi) + d * d);
    }
    return vacuumPermeability * a * b / 2 * sum * (2 * pi / n);
}

long double relative(long double value, long double reference)
{
    return std::fabs(value - reference) / std::fabs(reference);
}

// Legendre functions of half-odd degree at cosh(mu) by their integrals over a period, the
// trapezoidal rule: Laplace's for P_(n-1/2), Heine's for Q_(n-1/2).
long double legendreP(int n, long double mu)
{
    const int m = 2000;
    long double sum = 0;
    for (int i = 0; i <= m; ++i) {
        const long double w = (i == 0 || i == m) ? 0.5L : 1;
        sum += w * std::pow(std::cosh(mu) + std::sinh(mu) * std::cos(pi * i / m), n - 0.5L);
    }
    return sum / m;
}

long double legendreQ(int n, long double mu)
{
    const int m = 2000;
    long double sum = 0;
    for (int i = 0; i <= m; ++i) {
        const long double w = (i == 0 || i == m) ? 0.5L : 1;
        const long double phi = pi * i / m;
        sum += w * std::cos(n * phi) / std::sqrt(std::cosh(mu) - std::cos(phi));
    }
    return sum * pi / m / std::sqrt(2.0L);
}

// The isolated torus in toroidal coordinates: C = 8 eps0 c (Q0/P0 + 2 sum Qn/Pn), with the
// focal radius c = sqrt(R^2 - rho^2) and cosh(mu0) = R / rho.
long double torusCapacitance(long double outer, long double tube)
{
    const long double rho = tube / 2;
    const long double R = outer / 2 - rho;
    const long double mu = std::acosh(R / rho);
    long double sum = legendreQ(0, mu) / legendreP(0, mu);
    for (int n = 1; n < 40; ++n)
        sum += 2 * legendreQ(n, mu) / legendreP(n, mu);
    return 8 * vacuumPermittivity * std::sqrt(R * R - rho * rho) * sum;
}

// Image charges: C = 4 pi eps0 a sinh(alpha) sum 1/sinh(n alpha), cosh(alpha) = h / a.
long double sphereOverPlane(long double radius, long double height)
{
    const long double alpha = std::acosh(height / radius);
    long double sum = 0;
    for (int n = 1; n < 400; ++n)
        sum += 1 / std::sinh(n * alpha);
    return 4 * pi * vacuumPermittivity * radius * std::sinh(alpha) * sum;
}

// R_ac/R_dc from the power series of J0 and J1 (small arguments only).
long double skinRatioBySeries(long double x)
{
    using C = std::complex<long double>;
    const C z(x, -x);
    C j0 = 0, j1 = 0, term0 = 1, term1 = z / C(2);
    for (int k = 0; k < 80; ++k) {
        j0 += term0;
        j1 += term1;
        term0 *= -(z * z / C(4)) / C((k + 1.0L) * (k + 1.0L));
        term1 *= -(z * z / C(4)) / C((k + 1.0L) * (k + 2.0L));
    }
    return std::real(z / C(2) * j0 / j1);
}

Solenoid typicalSecondary()
{
    return { 0.16L, 1000, 0.6e-3L, 0.5e-3L };
}

Primary spiral(long double turns)
{
    return { PrimaryKind::Spiral, 0.25L, turns, 10e-3L, 6e-3L, 0 };
}

} // namespace

class TestCoils : public QObject
{
    Q_OBJECT

private slots:
    void ellipticIntegralsKnownValues();
    void filamentsAgainstNeumann_data();
    void filamentsAgainstNeumann();
    void windingSumsAgainstNeumann();
    void conePrimaryAgainstNeumann_data();
    void conePrimaryAgainstNeumann();
    void solenoidAgainstCurrentSheet_data();
    void solenoidAgainstCurrentSheet();
    void selfCapacitanceAgainstMedhurstsTable_data();
    void selfCapacitanceAgainstMedhurstsTable();
    void topLoadAgainstExact_data();
    void topLoadAgainstExact();
    void skinEffectAgainstSeriesAndLimits();
    void fitFedBack_data();
    void fitFedBack();
    void fitOutOfReach();
    void refusedGeometry_data();
    void refusedGeometry();
    void closeWoundAcceptance_data();
    void closeWoundAcceptance();
    void medhurstBetweenTheRows();
};

// K(1/sqrt 2) = Gamma(1/4)^2 / (4 sqrt(pi)), and Legendre's relation at k^2 = 1/2:
// 2 E K - K^2 = pi / 2.
void TestCoils::ellipticIntegralsKnownValues()
{
    const EllipticIntegrals e = ellipticIntegrals(0.5L, 0.5L);
    const long double gamma = std::tgamma(0.25L);
    QVERIFY(relative(e.K, gamma * gamma / (4 * std::sqrt(pi))) < 1e-18L);
    QVERIFY(relative(2 * e.E * e.K - e.K * e.K, pi / 2) < 1e-18L);
    const EllipticIntegrals zero = ellipticIntegrals(0, 1);
    QCOMPARE(zero.K, pi / 2);
    QCOMPARE(zero.E, pi / 2);
}

void TestCoils::filamentsAgainstNeumann_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("d");
    QTest::newRow("close neighbours") << 0.1 << 0.1 << 1e-3;
    QTest::newRow("spiral turns") << 0.125 << 0.135 << 0.0;
    QTest::newRow("primary to secondary") << 0.08 << 0.2 << 0.05;
    QTest::newRow("far apart") << 0.05 << 1.0 << 3.0;
}

void TestCoils::filamentsAgainstNeumann()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, d);
    const long double oracle = neumann(a, b, d);
    QVERIFY2(relative(mutualInductance(a, b, d), oracle) < 1e-12L,
             qPrintable(QString::number(double(relative(mutualInductance(a, b, d), oracle)))));
}

// The sums over turns: a 3.5-turn spiral's mutual inductance to a 5-turn solenoid, term by
// term against Neumann's integral.
void TestCoils::windingSumsAgainstNeumann()
{
    const Solenoid secondary { 0.16L, 5, 2e-3L, 1e-3L };
    const Winding primary = primaryWinding(spiral(3.5L));
    long double oracle = 0;
    for (const Filament &p : primary.turns)
        for (int j = 0; j < 5; ++j)
            oracle += p.weight * neumann(p.radius, 0.08L, 0.02L + j * 2e-3L - p.z);
    QVERIFY(relative(coilMutualInductance(primary, secondary, 0.02L), oracle) < 1e-12L);

    // The primary's own pairs, its tapped turn with its fraction, beside the rings' own.
    long double pairs = 0;
    long double rings = 0;
    for (size_t i = 0; i < primary.turns.size(); ++i) {
        const Filament &p = primary.turns[i];
        rings += p.weight * p.weight * ringSelfInductance(p.radius, 3e-3L);
        for (size_t j = i + 1; j < primary.turns.size(); ++j)
            pairs += 2 * p.weight * primary.turns[j].weight
                * neumann(p.radius, primary.turns[j].radius, 0);
    }
    QVERIFY(relative(windingInductance(primary) - rings, pairs) < 1e-12L);
    // The solenoid's sum over distances is the sum over every pair of its turns.
    const Solenoid coil { 0.1L, 60, 1.5e-3L, 1e-3L };
    QVERIFY(relative(solenoidInductance(coil), windingInductance(solenoidWinding(coil))) < 1e-15L);
}

void TestCoils::conePrimaryAgainstNeumann_data()
{
    QTest::addColumn<double>("angle"); // degrees above the plane
    QTest::addColumn<int>("turns");
    QTest::newRow("flat cone") << 20.0 << 6;
    QTest::newRow("steep cone") << 60.0 << 9;
}

// A cone primary straight from its geometry: turn i a circle i pitches up the slope, at radius
// a + i p cos(angle) and height i p sin(angle); each pair by Neumann's integral, each turn's
// own inductance by the same integral between its wire's centre line and a circle at the
// wire's geometric mean distance from it, rho e^(-1/4), which holds to (rho/R)^2.
void TestCoils::conePrimaryAgainstNeumann()
{
    QFETCH(double, angle);
    QFETCH(int, turns);
    const long double inner = 0.25L, pitch = 12e-3L, wire = 6e-3L;
    const Primary cone { PrimaryKind::Cone, inner, (long double)turns, pitch, wire, angle };
    const long double slope = angle * pi / 180;
    const auto radius = [&](int i) { return inner / 2 + i * pitch * std::cos(slope); };
    const auto height = [&](int i) { return i * pitch * std::sin(slope); };
    long double oracle = 0;
    for (int i = 0; i < turns; ++i) {
        oracle += neumann(radius(i), radius(i), wire / 2 * std::exp(-0.25L));
        for (int j = i + 1; j < turns; ++j)
            oracle += 2 * neumann(radius(i), radius(j), height(j) - height(i));
    }
    QVERIFY2(relative(primaryInductance(cone), oracle) < 1e-4L,
             qPrintable(QString::number(double(relative(primaryInductance(cone), oracle)))));
    QVERIFY(relative(primaryTop(cone), height(turns - 1)) < 1e-15L);
    QVERIFY(relative(primaryOuterRadius(cone), radius(turns - 1)) < 1e-15L);
}

void TestCoils::solenoidAgainstCurrentSheet_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<int>("turns");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("wire");
    QTest::newRow("tesla secondary") << 0.16 << 1000 << 0.6e-3 << 0.5e-3;
    QTest::newRow("short and wide") << 0.3 << 40 << 2e-3 << 1.5e-3;
    QTest::newRow("open pitch") << 0.1 << 200 << 3e-3 << 1e-3;
}

// Rosa's corrections take every pair of turns as close against the radius: the filament sum
// and the corrected sheet agree to a fraction p/D of the corrections.
void TestCoils::solenoidAgainstCurrentSheet()
{
    QFETCH(double, diameter);
    QFETCH(int, turns);
    QFETCH(double, pitch);
    QFETCH(double, wire);
    const Solenoid coil { diameter, (long double)turns, pitch, wire };
    const long double filaments = solenoidInductance(coil);
    const SheetInductance sheet = sheetInductance(coil);
    const long double correction = std::fabs(sheet.sheet - sheet.corrected);
    const long double ratio = pitch / diameter;
    QVERIFY(std::fabs(filaments - sheet.corrected) < ratio * correction);
    // Without the corrections it is far off.
    QVERIFY(std::fabs(filaments - sheet.sheet) > 10 * std::fabs(filaments - sheet.corrected));
}

void TestCoils::selfCapacitanceAgainstMedhurstsTable_data()
{
    QTest::addColumn<double>("ratio"); // winding length over diameter
    QTest::addColumn<double>("K"); // pF per cm of diameter
    // Medhurst's measured table (Wireless Engineer, 1947), from short coils to long ones.
    // clang-format off
    QTest::newRow("H/D 0.1") << 0.1 << 0.96;
    QTest::newRow("H/D 0.2") << 0.2 << 0.70;
    QTest::newRow("H/D 0.5") << 0.5 << 0.50;
    QTest::newRow("H/D 1")   << 1.0 << 0.46;
    QTest::newRow("H/D 2")   << 2.0 << 0.50;
    QTest::newRow("H/D 3")   << 3.0 << 0.61;
    QTest::newRow("H/D 4")   << 4.0 << 0.72;
    QTest::newRow("H/D 5")   << 5.0 << 0.81;
    QTest::newRow("H/D 7")   << 7.0 << 1.01;
    QTest::newRow("H/D 10")  << 10.0 << 1.32;
    QTest::newRow("H/D 20")  << 20.0 << 2.36;
    QTest::newRow("H/D 50")  << 50.0 << 5.8;
    // clang-format on
}

// The self-capacitance is the published table's at its rows, C = K D with D in centimetres
// (a fit of it departed by up to 7.6 % at H/D 3 to 5).
void TestCoils::selfCapacitanceAgainstMedhurstsTable()
{
    QFETCH(double, ratio);
    QFETCH(double, K);
    const long double diameter = 0.1L; // m: 10 cm
    const long double pitch = 0.5e-3L;
    const Solenoid coil { diameter, std::round(ratio * diameter / pitch), pitch, 0.4e-3L };
    QCOMPARE(double(coil.length() / diameter), ratio);
    const long double expected = K * 10 * 1e-12L;
    QVERIFY2(relative(medhurstCapacitance(coil), expected) <= 1e-9L,
             qPrintable(QStringLiteral("%1 pF, the table %2 pF")
                            .arg(double(medhurstCapacitance(coil) * 1e12L))
                            .arg(double(expected * 1e12L))));
}

void TestCoils::topLoadAgainstExact_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("tube");
    QTest::addColumn<double>("height"); // 0: isolated
    QTest::addColumn<double>("exact");
    const long double sphere = 4 * pi * vacuumPermittivity * 0.15L;
    // clang-format off
    QTest::newRow("isolated sphere")        << int(TopLoadKind::Sphere) << 0.3 << 0.0 << 0.0  << double(sphere);
    QTest::newRow("sphere at 1.5 radii")    << int(TopLoadKind::Sphere) << 0.3 << 0.0 << 0.225 << double(sphereOverPlane(0.15L, 0.225L));
    QTest::newRow("sphere 1 % off the ground") << int(TopLoadKind::Sphere) << 0.3 << 0.0 << 0.1515 << double(sphereOverPlane(0.15L, 0.1515L));
    QTest::newRow("sphere at 4 radii")      << int(TopLoadKind::Sphere) << 0.3 << 0.0 << 0.6  << double(sphereOverPlane(0.15L, 0.6L));
    QTest::newRow("torus 24 x 6 inches")    << int(TopLoadKind::Toroid) << 0.6096 << 0.1524 << 0.0 << double(torusCapacitance(0.6096L, 0.1524L));
    QTest::newRow("slender torus")          << int(TopLoadKind::Toroid) << 1.0 << 0.05 << 0.0 << double(torusCapacitance(1.0L, 0.05L));
    // clang-format on
}

// The default rings within 10^-5, and refining converges: more rings, a closer value.
void TestCoils::topLoadAgainstExact()
{
    QFETCH(int, kind);
    QFETCH(double, diameter);
    QFETCH(double, tube);
    QFETCH(double, height);
    QFETCH(double, exact);
    TopLoad load { TopLoadKind(kind), diameter, tube, {} };
    if (height > 0)
        load.height = height;
    const long double coarse = topLoadCapacitance(load, 12);
    const long double standard = topLoadCapacitance(load);
    const long double fine = topLoadCapacitance(load, 256);
    QVERIFY2(relative(standard, exact) < 1e-5L,
             qPrintable(QString::number(double(relative(standard, exact)))));
    QVERIFY(relative(fine, exact) <= relative(standard, exact));
    QVERIFY(relative(standard, exact) < relative(coarse, exact));
}

void TestCoils::skinEffectAgainstSeriesAndLimits()
{
    const long double f = 1e6L;
    const long double delta = std::sqrt(2 * copperResistivity / (2 * pi * f * vacuumPermeability));
    for (const long double x : { 0.05L, 0.5L, 1.0L, 2.5L, 5.0L })
        QVERIFY(relative(skinEffectRatio(x * delta, f), skinRatioBySeries(x)) < 1e-13L);
    // Low frequency: 1 + x^4/48; high: x/2 + 1/4 + 3/(32 x), each to its next term.
    QVERIFY(std::fabs(skinEffectRatio(0.01L * delta, f) - (1 + 1e-8L / 48)) < 1e-15L);
    const long double x = 400;
    QVERIFY(std::fabs(skinEffectRatio(x * delta, f) - (x / 2 + 0.25L + 3 / (32 * x))) < 1e-6L);
    QCOMPARE(skinEffectRatio(delta, 0), 1.0L);
}

void TestCoils::fitFedBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("L1");
    QTest::addColumn<double>("k12");
    // clang-format off
    QTest::newRow("spiral, loose")         << int(PrimaryKind::Spiral) << 60e-6  << 0.1;
    QTest::newRow("spiral, threaded")      << int(PrimaryKind::Spiral) << 60e-6  << 0.22;
    QTest::newRow("helix, tight")          << int(PrimaryKind::Helix)  << 40e-6  << 0.35;
    QTest::newRow("cone, first tap turn")  << int(PrimaryKind::Cone)   << 0.9e-6 << 0.05;
    // clang-format on
}

// The fitted turns and height, fed back through the forward calculation, give the target.
void TestCoils::fitFedBack()
{
    QFETCH(int, kind);
    QFETCH(double, L1);
    QFETCH(double, k12);
    const Primary shape { PrimaryKind(kind), 0.25L, 0, 10e-3L, 6e-3L, 30 };
    const PrimaryFit fit = fitPrimary(typicalSecondary(), shape, L1, k12);
    QVERIFY2(fit.found, fit.reason.c_str());
    Primary primary = shape;
    primary.turns = fit.turns;
    const CoilCoupling forward = coilCoupling(primary, typicalSecondary(), fit.height);
    QVERIFY(relative(forward.L1, L1) < 1e-6L);
    QVERIFY(relative(forward.k12, k12) < 1e-6L);
    QVERIFY(fit.largestK12 >= k12);
}

void TestCoils::fitOutOfReach()
{
    const Primary shape { PrimaryKind::Spiral, 0.25L, 0, 10e-3L, 6e-3L, 0 };
    const PrimaryFit fit = fitPrimary(typicalSecondary(), shape, 60e-6L, 0.6L);
    QVERIFY(!fit.found);
    QVERIFY(fit.largestK12 > 0.15L && fit.largestK12 < 0.6L);
    QVERIFY(QString::fromStdString(fit.reason).contains(u"the design needs 0.6000"));
    // The strongest coupling is the largest: a little above and below it is weaker.
    Primary primary = shape;
    primary.turns = fit.turns;
    const Winding winding = primaryWinding(primary);
    const long double M = coilMutualInductance(winding, typicalSecondary(), fit.heightOfLargest);
    for (const long double step : { -5e-3L, 5e-3L })
        QVERIFY(coilMutualInductance(winding, typicalSecondary(), fit.heightOfLargest + step) < M);
    const PrimaryFit huge = fitPrimary(typicalSecondary(), shape, 100.0L, 0.1L);
    QVERIFY(!huge.found);
    QVERIFY(QString::fromStdString(huge.reason).contains(u"needs more than 1000 turns"));
}

void TestCoils::refusedGeometry_data()
{
    QTest::addColumn<int>("which"); // 0 secondary, 1 primary, 2 coupling, 3 top load
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("zero diameter")        << 0 << "secondary diameter: 0 m is not a positive size";
    QTest::newRow("pitch below wire")     << 1 << "primary pitch: 5.00000 mm is smaller than the wire 6.00000 mm, neighbouring turns would overlap";
    QTest::newRow("coils overlap")        << 2 << "height: at 0 m the secondary's wire overlaps the primary's; it clears the primary from a height of 43.2500 mm up";
    QTest::newRow("top load at ground")   << 3 << "top load height: at 100.000 mm the top load reaches the ground plane; its centre must be higher than 150.000 mm";
    // clang-format on
}

void TestCoils::refusedGeometry()
{
    QFETCH(int, which);
    QFETCH(QString, message);
    try {
        switch (which) {
        case 0:
            checkSolenoid({ 0, 100, 1e-3L, 0.5e-3L });
            break;
        case 1:
            checkPrimary({ PrimaryKind::Spiral, 0.25L, 10, 5e-3L, 6e-3L, 0 });
            break;
        case 2:
            coilCoupling({ PrimaryKind::Helix, 0.16L, 5, 10e-3L, 6e-3L, 0 }, typicalSecondary(), 0);
            break;
        default:
            topLoadCapacitance({ TopLoadKind::Sphere, 0.3L, 0, 0.1L });
        }
        QFAIL("not refused");
    } catch (const CoilError &error) {
        QCOMPARE(QString::fromStdString(error.message()), message);
    }
}

void TestCoils::closeWoundAcceptance_data()
{
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QString>("message"); // empty: accepted
    // The wire is 0.5 mm; a pitch down to 5 % below it is a close-wound coil.
    // clang-format off
    QTest::newRow("spaced")           << 0.6e-3   << "";
    QTest::newRow("touching")         << 0.5e-3   << "";
    QTest::newRow("2 % below")        << 0.49e-3  << "";
    QTest::newRow("5 % below")        << 0.475e-3 << "";
    QTest::newRow("beyond 5 %")       << 0.4749e-3 << "secondary pitch: 474.900 µm is more than 5 % below the wire 500.000 µm, the turns would cut into each other; a close-wound coil needs a pitch of at least 475.000 µm (a winding length of at least 475.000 mm) or a wire of at most 499.895 µm";
    QTest::newRow("far below")        << 0.4e-3   << "secondary pitch: 400.000 µm is more than 5 % below the wire 500.000 µm, the turns would cut into each other; a close-wound coil needs a pitch of at least 475.000 µm (a winding length of at least 475.000 mm) or a wire of at most 421.053 µm";
    // clang-format on
}

// A close-wound coil's published figures are rounded: a pitch a little below the wire is
// taken as touching turns; beyond the tolerance the refusal names the figures that fit, and
// they do.
void TestCoils::closeWoundAcceptance()
{
    QFETCH(double, pitch);
    QFETCH(QString, message);
    const Solenoid coil { 0.16L, 1000, pitch, 0.5e-3L };
    try {
        checkSolenoid(coil);
        QVERIFY2(message.isEmpty(), "accepted");
        QCOMPARE(closeWound(coil), pitch <= 0.5e-3);
        QVERIFY(solenoidInductance(coil) > 0);
    } catch (const CoilError &error) {
        QCOMPARE(QString::fromStdString(error.message()), message);
        Solenoid longer = coil;
        longer.pitch = (1 - closeWoundTolerance) * coil.wireDiameter;
        checkSolenoid(longer);
        Solenoid thinner = coil;
        thinner.wireDiameter = coil.pitch / (1 - closeWoundTolerance);
        checkSolenoid(thinner);
    }
}

// Between its rows the interpolated K stays within the two rows' values: no overshoot where the
// table turns (its minimum near H/D = 1, the flat 0.46 from 0.8 to 1.0) or bends; beyond the
// table it is marked as extrapolated and runs on from the end rows without a step.
void TestCoils::medhurstBetweenTheRows()
{
    // clang-format off
    const double rows[][2] = {
        { 0.10, 0.96 }, { 0.15, 0.79 }, { 0.20, 0.70 }, { 0.25, 0.64 }, { 0.30, 0.60 },
        { 0.35, 0.57 }, { 0.40, 0.54 }, { 0.45, 0.52 }, { 0.50, 0.50 }, { 0.60, 0.48 },
        { 0.70, 0.47 }, { 0.80, 0.46 }, { 0.90, 0.46 }, { 1.0, 0.46 },  { 1.5, 0.47 },
        { 2.0, 0.50 },  { 2.5, 0.56 },  { 3.0, 0.61 },  { 3.5, 0.67 },  { 4.0, 0.72 },
        { 4.5, 0.77 },  { 5.0, 0.81 },  { 6.0, 0.92 },  { 7.0, 1.01 },  { 8.0, 1.12 },
        { 9.0, 1.22 },  { 10, 1.32 },   { 15, 1.86 },   { 20, 2.36 },   { 25, 2.9 },
        { 30, 3.4 },    { 40, 4.6 },    { 50, 5.8 },
    };
    // clang-format on
    for (size_t i = 0; i + 1 < std::size(rows); ++i) {
        const double low = std::min(rows[i][1], rows[i + 1][1]);
        const double high = std::max(rows[i][1], rows[i + 1][1]);
        for (int step = 0; step <= 16; ++step) {
            const double ratio = rows[i][0] * std::pow(rows[i + 1][0] / rows[i][0], step / 16.0);
            const auto K = double(medhurstK(ratio));
            QVERIFY2(K >= low - 1e-12 && K <= high + 1e-12,
                     qPrintable(QString::number(ratio) + u" gives "_s + QString::number(K)));
        }
    }
    // C = K D pF with D in cm: a coil 16 cm across and 56 cm long, H/D 3.5 and K 0.67.
    const MedhurstCapacitance row = medhurstSelfCapacitance({ 0.16L, 1000, 0.56e-3L, 0.5e-3L });
    QVERIFY(!row.extrapolated);
    QVERIFY(std::fabs(double(row.capacitance) / (0.67 * 16e-12) - 1) < 1e-12);
    for (const double edge : { 0.1, 50.0 }) {
        const Solenoid coil { 0.1L, 100, edge * 0.1 / 100, 1e-9L };
        QVERIFY(!medhurstSelfCapacitance(coil).extrapolated);
        for (const double side : { 1 - 1e-6, 1 + 1e-6 })
            QVERIFY(std::fabs(double(medhurstK(edge * side) / medhurstK(edge)) - 1) < 1e-5);
    }
    QVERIFY(medhurstSelfCapacitance({ 0.1L, 10, 0.5e-3L, 0.4e-3L }).extrapolated); // H/D 0.05
}

QTEST_GUILESS_MAIN(TestCoils)
#include "tst_coils.moc"
