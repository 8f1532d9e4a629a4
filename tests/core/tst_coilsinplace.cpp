// SPDX-License-Identifier: GPL-3.0-or-later
// The surface field of a top load and the secondary in place against independent oracles: the
// field of a sphere alone and over a plane by image charges, the horned toroid's capacitance by
// inversion into a cylinder, the inductance of sections by direct sums, the lumped limit of a
// large capacitor at the top, the convergence in the number of sections, and Medhurst's
// measured coils.
#include "coilerror.h"
#include "insitu.h"
#include "medhurst.h"
#include "surfacefield.h"

#include <QTest>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

double relative(long double value, long double reference)
{
    return double(std::fabs(value / reference - 1));
}

// The sphere of radius a, centre at height h over the grounded plane, at 1 V: the charge at
// its centre and the images of the mirror sphere's charges in it, each at its height (charges
// in units of 4 pi eps0 V).
struct Image
{
    double q;
    double z;
};

std::vector<Image> sphereImages(double a, double h)
{
    std::vector<Image> images { { a, h } };
    while (images.back().q > 1e-17 * a) {
        const Image &last = images.back();
        const double d = h + last.z; // from the centre to the mirror charge -q at -z
        images.push_back({ last.q * a / d, h - a * a / d });
    }
    return images;
}

// The field at the sphere's surface point at angle `angle` above its equator, V/m: the images
// and their mirror charges below the plane.
double sphereField(const std::vector<Image> &images, double a, double h, double angle)
{
    const double r = a * std::cos(angle);
    const double z = h + a * std::sin(angle);
    double Er = 0, Ez = 0;
    for (const Image &image : images) {
        for (const double sign : { 1.0, -1.0 }) {
            const double dz = z - sign * image.z;
            const double d = std::hypot(r, dz);
            Er += sign * image.q * r / (d * d * d);
            Ez += sign * image.q * dz / (d * d * d);
        }
    }
    return std::hypot(Er, Ez);
}

// The horned torus of tube radius rho inverts about its centre into a cylinder of radius
// 1/(2 rho) whose wall carries the potential 1/|y|; its value on the axis, by the Fourier
// transform along the axis, gives C = 16 eps0 rho times the integral of K0(t)/I0(t) over
// t > 0 (t = u^2 takes the logarithm at 0 away).
double hornedTorusCapacitance(double rho)
{
    const int n = 200000;
    const double top = 6; // u: K0/I0 has fallen below e^-70
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double u = (i + 0.5) * top / n;
        const double t = u * u;
        sum += std::cyl_bessel_k(0.0, t) / std::cyl_bessel_i(0.0, t) * 2 * u;
    }
    return 16 * double(vacuumPermittivity) * rho * sum * top / n;
}

Solenoid teslaSecondary()
{
    return { 0.16L, 1000, 0.6e-3L, 0.5e-3L };
}

} // namespace

class TestCoilsInPlace : public QObject
{
    Q_OBJECT

private slots:
    void sphereFieldAgainstImages_data();
    void sphereFieldAgainstImages();
    void hornedToroid();
    void sectionInductancesAgainstSums();
    void lumpedLimit();
    void convergenceInSections_data();
    void convergenceInSections();
    void bareCoilAgainstMedhurst_data();
    void bareCoilAgainstMedhurst();
    void loadOverATinyCoil();
    void refused_data();
    void refused();
};

void TestCoilsInPlace::sphereFieldAgainstImages_data()
{
    QTest::addColumn<double>("height"); // of the centre, radii; 0: isolated
    // clang-format off
    QTest::newRow("isolated")         << 0.0;
    QTest::newRow("4 radii up")       << 4.0;
    QTest::newRow("1.5 radii up")     << 1.5;
    QTest::newRow("a tenth off")      << 1.1;
    QTest::newRow("1 % off")          << 1.01;
    // clang-format on
}

// The largest field on a sphere at 1 V, alone (1/r everywhere) or over the plane (at its
// lowest point, by the image charges), and where it is.
void TestCoilsInPlace::sphereFieldAgainstImages()
{
    QFETCH(double, height);
    const double a = 0.15;
    TopLoad sphere { TopLoadKind::Sphere, 2 * a, 0, {} };
    if (height > 0)
        sphere.height = height * a;
    const TopLoadField field = topLoadField(sphere);
    if (height == 0) {
        QVERIFY2(relative(field.peak.perVolt, 1 / a) < 1e-6,
                 qPrintable(QString::number(double(field.peak.perVolt))));
        return;
    }
    const std::vector<Image> images = sphereImages(a, height * a);
    double largest = 0;
    for (int i = 0; i <= 2000; ++i)
        largest = std::max(largest, sphereField(images, a, height * a, -pi / 2 + pi * i / 2000));
    QCOMPARE(largest, sphereField(images, a, height * a, -pi / 2)); // at the bottom
    QVERIFY2(relative(field.peak.perVolt, largest) < 1e-4,
             qPrintable(QString::number(relative(field.peak.perVolt, largest))));
    QVERIFY(std::fabs(double(field.peak.r)) < 1e-9);
    QVERIFY(std::fabs(double(field.peak.z) - (height - 1) * a) < 1e-9);
    QVERIFY(breakoutVoltage(field.peak, defaultBreakoutField) < 3e6 * a);
}

// The horned toroid (tube half the outside diameter) closes its hole on the axis: its
// capacitance is the exact one, and its field stays finite there, the largest on the outer
// rim and near the field of a toroid with the smallest hole.
void TestCoilsInPlace::hornedToroid()
{
    const double outer = 0.6;
    const TopLoad horned { TopLoadKind::Toroid, outer, outer / 2, {} };
    const TopLoadField field = topLoadField(horned);
    const double exact = hornedTorusCapacitance(outer / 4);
    QVERIFY2(relative(field.capacitance, exact) < 1e-5,
             qPrintable(QString::number(relative(field.capacitance, exact))));
    QVERIFY(relative(topLoadCapacitance(horned, 256), exact) < 1e-7);
    QVERIFY(std::isfinite(double(field.peak.perVolt)));
    QVERIFY(std::fabs(double(field.peak.r) - outer / 2) < 1e-4);
    QVERIFY(std::fabs(double(field.peak.z)) < 1e-4);
    const TopLoad holed { TopLoadKind::Toroid, outer, outer / 2 * 0.999, {} };
    QVERIFY(relative(topLoadField(holed).peak.perVolt, field.peak.perVolt) < 1e-3);
}

// Each block of the sections' inductance matrix is the sum over their turns, and the whole
// matrix sums to the coil's inductance.
void TestCoilsInPlace::sectionInductancesAgainstSums()
{
    const Solenoid coil { 0.1L, 40, 2e-3L, 1e-3L };
    const std::vector<size_t> first { 0, 7, 20, 21 };
    const std::vector<long double> L = sectionInductances(coil, first);
    const Winding all = solenoidWinding(coil);
    const auto section = [&](size_t i) {
        Winding w;
        w.wireDiameter = coil.wireDiameter;
        const size_t end = i + 1 < first.size() ? first[i + 1] : all.turns.size();
        w.turns.assign(all.turns.begin() + std::ptrdiff_t(first[i]),
                       all.turns.begin() + std::ptrdiff_t(end));
        return w;
    };
    long double total = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        QVERIFY(relative(L[i * 4 + i], windingInductance(section(i))) < 1e-15);
        for (size_t j = 0; j < first.size(); ++j) {
            total += L[i * 4 + j];
            if (j != i)
                QVERIFY(relative(L[i * 4 + j], windingMutualInductance(section(i), section(j)))
                        < 1e-14);
        }
    }
    QVERIFY(relative(total, solenoidInductance(coil)) < 1e-15);
}

// With a capacitor at the top far larger than the coil's own, the current is the same in every
// turn: the equivalent L is the coil's whole filament sum and the resonance the lumped one.
void TestCoilsInPlace::lumpedLimit()
{
    SecondaryInPlace secondary;
    secondary.coil = teslaSecondary();
    secondary.base = 0.3L;
    secondary.extraTopCapacitance = 10e-9L;
    const InPlaceFigures f = secondaryInPlace(secondary);
    const long double L = solenoidInductance(secondary.coil);
    QVERIFY2(relative(f.L, L) < 1e-5, qPrintable(QString::number(relative(f.L, L))));
    QVERIFY(f.C > 10e-9L && f.C < 10.02e-9L);
    QVERIFY(relative(f.frequency, selfResonance(L, f.C)) < 1e-5);
    for (const ProfilePoint &point : f.current)
        QVERIFY(std::fabs(double(point.value) - 1) < 1e-3);
    QVERIFY(relative(f.currentAtBase, 1) < 1e-3);
}

void TestCoilsInPlace::convergenceInSections_data()
{
    QTest::addColumn<int>("load"); // 0 none, 1 a toroid
    QTest::newRow("bare, on the ground") << 0;
    QTest::newRow("toroid, on a base") << 1;
}

// Doubling the sections shrinks the frequency's change at least threefold (its error falls as
// the square of the section's length, nearly); the sections chosen leave a change below the
// tolerance, and the finest chain agrees with them within it.
void TestCoilsInPlace::convergenceInSections()
{
    QFETCH(int, load);
    SecondaryInPlace secondary;
    secondary.coil = teslaSecondary();
    if (load) {
        secondary.base = 0.3L;
        secondary.topLoad = TopLoad { TopLoadKind::Toroid, 0.6096L, 0.1524L, {} };
        secondary.gap = 0.02L;
    }
    std::vector<long double> f;
    for (const int sections : { 8, 16, 32, 64 })
        f.push_back(secondaryInPlace(secondary, sections).frequency);
    for (size_t i = 2; i < f.size(); ++i)
        QVERIFY(std::fabs(f[i] - f[i - 1]) * 3 < std::fabs(f[i - 1] - f[i - 2]));
    const InPlaceFigures chosen = secondaryInPlace(secondary);
    QVERIFY(chosen.change < inPlaceTolerance);
    const InPlaceFigures finest = secondaryInPlace(secondary, inPlaceLargestSections);
    QVERIFY(relative(chosen.frequency, finest.frequency) < inPlaceTolerance);
    QCOMPARE(chosen.voltage.front().value, 0.0L);
    QCOMPARE(chosen.voltage.back().value, 1.0L);
    QCOMPARE(chosen.voltage.size(), size_t(chosen.sections + 1));
    // The stored energy at the top's voltage and the resonance, both held by the lumped pair.
    QVERIFY(relative(selfResonance(chosen.L, chosen.C), chosen.frequency) < 1e-12);
}

void TestCoilsInPlace::bareCoilAgainstMedhurst_data()
{
    QTest::addColumn<double>("ratio"); // winding length / diameter
    for (const double ratio : { 1.0, 2.0, 3.0, 4.0 })
        QTest::newRow(qPrintable(QStringLiteral("H/D %1").arg(ratio))) << ratio;
}

// Medhurst measured coils standing on a grounded base: the bare coil in place on the ground
// resonates as his capacitance with the coil's whole inductance does, within his table's
// scatter (8 % in C) where Tesla secondaries are wound.
void TestCoilsInPlace::bareCoilAgainstMedhurst()
{
    QFETCH(double, ratio);
    const double D = 0.1;
    const double pitch = ratio * D / 400;
    SecondaryInPlace secondary;
    secondary.coil = { D, 400, pitch, 0.8 * pitch };
    secondary.base = pitch / 2;
    const InPlaceFigures f = secondaryInPlace(secondary);
    const long double L = solenoidInductance(secondary.coil);
    const long double omega = 2 * std::numbers::pi_v<long double> * f.frequency;
    const long double C = 1 / (omega * omega * L);
    QVERIFY2(relative(C, medhurstCapacitance(secondary.coil)) < 0.08,
             qPrintable(QString::number(relative(C, medhurstCapacitance(secondary.coil)))));
}

// A coil far smaller than the sphere and far below it barely changes the sphere's field: in
// place it is the field over the ground alone.
void TestCoilsInPlace::loadOverATinyCoil()
{
    SecondaryInPlace secondary;
    secondary.coil = { 0.01L, 10, 1e-3L, 0.5e-3L };
    secondary.topLoad = TopLoad { TopLoadKind::Sphere, 0.3L, 0, {} };
    secondary.gap = 0.5L;
    const InPlaceFigures f = secondaryInPlace(secondary);
    QVERIFY(f.topLoadField);
    const TopLoadField alone = topLoadField(*secondary.placedTopLoad());
    QVERIFY2(relative(f.topLoadField->perVolt, alone.peak.perVolt) < 1e-2,
             qPrintable(QString::number(relative(f.topLoadField->perVolt, alone.peak.perVolt))));
}

void TestCoilsInPlace::refused_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("gap");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("base under the ground") << -1e-3 << 0.0  << 3e6 << "secondary base: at -1.00000 mm the lowest turn lies under the ground; 0 or more is expected";
    QTest::newRow("load into the coil")    << 0.3   << -1e-3 << 3e6 << "top load gap: the top load would reach below the coil's top turn";
    QTest::newRow("no threshold")          << 0.3   << 0.0  << 0.0 << "--threshold: the breakout field must be a positive field in V/m (3M is the usual 30 kV/cm)";
    // clang-format on
}

void TestCoilsInPlace::refused()
{
    QFETCH(double, base);
    QFETCH(double, gap);
    QFETCH(double, threshold);
    QFETCH(QString, message);
    SecondaryInPlace secondary;
    secondary.coil = teslaSecondary();
    secondary.base = base;
    secondary.topLoad = TopLoad { TopLoadKind::Sphere, 0.3L, 0, {} };
    secondary.gap = gap;
    try {
        checkSecondaryInPlace(secondary);
        breakoutVoltage({ 1, 0, 0 }, threshold);
        QFAIL("not refused");
    } catch (const CoilError &error) {
        QCOMPARE(QString::fromStdString(error.message()), message);
    }
}

QTEST_GUILESS_MAIN(TestCoilsInPlace)
#include "tst_coilsinplace.moc"
