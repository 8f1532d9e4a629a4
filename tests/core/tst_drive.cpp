// SPDX-License-Identifier: GPL-3.0-or-later
// The driven burst: the primary alone against its exact half cycles, the bus energy against
// the network's and the losses', the symmetries of the bridge, the ring-down's energy balance
// and clamp, the tap fed back, the on-time against the exact primary, the breakout instant and
// the element stress against dense sampling, and the refused inputs.
#include "driveanalysis.h"
#include "driveerror.h"

#include <QTest>

#include <cmath>
#include <functional>

namespace {

constexpr long double pi = 3.141592653589793238462643383279502884L;

// The coil of 100 uH tuned with 1 uF to the secondary of 50 mH and 2 nF, k12 0.2, on 100 V.
struct Case
{
    // L1 C1 and L2 C2 are both 1e-10, so each side alone rings at 1e5 rad/s (15.9 kHz), with a
    // half cycle of 31.4 us and a primary impedance sqrt(L1 / C1) of 10 ohm. Coupled at 0.2, the
    // poles split to 1e5 / sqrt(1.2) and 1e5 / sqrt(0.8) rad/s, about 14.5 and 17.8 kHz. Many
    // expected numbers below rest on these values.
    long double C1 = 1e-6L, L1 = 100e-6L, L2 = 50e-3L, C2 = 2e-9L, k12 = 0.2L;
    LossInputs losses;
    DriveSettings settings;

    // A burst's length is given either in half cycles or as an on-time, and giving both is
    // refused. As 10 half cycles are set here, a row that wants an on-time has to reset halfCycles
    // first.
    Case()
    {
        settings.bus = 100;
        settings.halfCycles = 10;
    }
    // Built from the fields at the moment of the call, so a change to the case must come before
    // it.
    LossyNetwork network() const { return driveNetwork(C1, L1, L2, C2, k12, losses); }
    DriveRequest request() const
    {
        DriveRequest r;
        r.C1 = C1;
        r.L1 = L1;
        r.L2 = L2;
        r.C2 = C2;
        r.k12 = k12;
        r.losses = losses;
        r.settings = settings;
        return r;
    }
};

using Change = std::function<void(Case &)>;

// An empty Change leaves the defaults, which is how the plain lossless rows are written.
Case changed(const Change &change)
{
    Case c;
    if (change)
        change(c);
    return c;
}

// Relative to the larger magnitude, so two zeros pass but a zero against any other finite value
// fails at the tolerances used here. Quantities expected to vanish are therefore checked against
// an explicit scale instead.
bool close(long double a, long double b, long double tolerance)
{
    return std::abs(a - b) <= tolerance * std::max(std::abs(a), std::abs(b));
}

// Looks only at the states stored at the ends of the half cycles, and serves as the scale for
// tolerances on values that may be zero.
long double largestV1(const DriveBurst &burst)
{
    long double largest = 0;
    for (const DriveHalfCycle &h : burst.halfCycles)
        largest = std::max(largest, std::abs(h.state[V1]));
    return largest;
}

// Samples of every piece: n + 1 a piece.
template<class F> void forSamples(const std::vector<DrivePiece> &pieces, int n, F f)
{
    // Both ends of a piece are sampled, so an instant shared by two pieces is visited twice, once
    // from each side. The callback gets tau counted from the start of the piece, not from the
    // start of the burst.
    for (const DrivePiece &piece : pieces)
        for (int j = 0; j <= n; ++j) {
            const long double tau = piece.length() * j / n;
            f(piece, tau, piece.atTau(tau));
        }
}

} // namespace

// Lets a std::function travel through the QVariant behind addColumn and QFETCH. The macro has to
// stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestDrive : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one of the same name plus _data, and runs the test once for
    // every row that one adds. Renaming one without the other breaks the pair.
    void primaryAlone_data();
    void primaryAlone();
    void busEnergy_data();
    void busEnergy();
    void symmetries();
    void ringDown_data();
    void ringDown();
    void tapFedBack_data();
    void tapFedBack();
    void onTimeOfThePrimaryAlone_data();
    void onTimeOfThePrimaryAlone();
    void onTimeNotReached();
    void breakout_data();
    void breakout();
    void stressAgainstSamples_data();
    void stressAgainstSamples();
    void refusals_data();
    void refusals();
};

// With k12 = 0 the n-th half cycle is a half sine of the primary alone: pi sqrt(L1 C1) long,
// peak (2n - 1) V / Z1, v1 = (-1)^(n+1) 2 n V at its end, whatever the secondary.
void TestDrive::primaryAlone_data()
{
    QTest::addColumn<Change>("change");
    // clang-format off
    QTest::newRow("secondary tuned alike") << Change([](Case &c) { c.k12 = 0; });
    QTest::newRow("secondary detuned") << Change([](Case &c) { c.k12 = 0; c.C2 = 3.3e-9L; });
    // Heavy losses on the secondary must leave no trace in the primary when nothing couples the
    // two.
    QTest::newRow("lossy secondary, streamers") << Change([](Case &c) {
        c.k12 = 0; c.losses.Q2 = 20; c.losses.rload = 1e6; c.losses.streamer = 1e-9L; });
    QTest::newRow("half bridge, 40 half cycles") << Change([](Case &c) {
        c.k12 = 0; c.settings.bridge = Bridge::Half; c.settings.halfCycles = 40; });
    QTest::newRow("other values") << Change([](Case &c) {
        c.k12 = 0; c.C1 = 47e-9L; c.L1 = 12e-6L; c.settings.bus = 340; c.settings.halfCycles = 25; });
    // clang-format on
}

void TestDrive::primaryAlone()
{
    QFETCH(Change, change);
    const Case c = changed(change);
    const DriveSystem system(c.network());
    const DriveBurst burst = runBurst(system, c.settings);
    // The half bridge puts half the bus across the primary, so every formula below takes V, not
    // the bus setting.
    const long double V = c.settings.bus * (c.settings.bridge == Bridge::Half ? 0.5L : 1);
    const long double Z1 = std::sqrt(c.L1 / c.C1), T = pi * std::sqrt(c.L1 * c.C1);
    QCOMPARE(burst.halfCycles.size(), *c.settings.halfCycles);
    for (size_t j = 0; j < burst.halfCycles.size(); ++j) {
        const DriveHalfCycle &h = burst.halfCycles[j];
        const long double n = j + 1;
        QVERIFY2(close(h.end - h.start, T, 1e-10L), qPrintable(QString::number(double(n))));
        // Each reversal finds C1 charged to 2(n - 1) V with the bridge now adding to it, so the
        // swing has amplitude (2n - 1) V and ends 2n V from zero. With 100 V and 10 ohm the peaks
        // are 10, 30, 50 A and v1 ends at 200, -400, 600 V.
        QVERIFY(close(h.i1Peak.value, (2 * n - 1) * V / Z1, 1e-10L));
        QVERIFY(close(h.state[V1], (j % 2 ? -2 : 2) * n * V, 1e-10L));
        // The expected value is zero, where a relative comparison would be useless, so the bound
        // is scaled by V.
        QVERIFY(std::abs(h.state[V2]) <= 1e-12L * V);
    }
}

// Lossless, the bus gives what the network holds at every switching; with losses, what it
// holds at the end and what the losses took over the burst.
void TestDrive::busEnergy_data()
{
    QTest::addColumn<Change>("change");
    // clang-format off
    QTest::newRow("lossless") << Change();
    QTest::newRow("lossless, lead") << Change([](Case &c) { c.settings.lead = 1e-6L; });
    // The open-loop frequencies lie outside the pair of poles: 14 kHz just below the slower one,
    // and 25 kHz in the next row well above the faster one. The balance thus also covers switching
    // away from the current's zeros.
    QTest::newRow("lossless, open-loop start") << Change([](Case &c) {
        c.settings.start = OpenLoopStart { 14e3L, 3 }; });
    QTest::newRow("lossless, start above the poles") << Change([](Case &c) {
        c.settings.start = OpenLoopStart { 25e3L, 2 }; });
    QTest::newRow("lossless, ramp") << Change([](Case &c) {
        c.settings.halfCycles.reset(); c.settings.onTime = 400e-6L; c.settings.qcwStart = 20; });
    QTest::newRow("lossy") << Change([](Case &c) {
        c.losses.Q1 = 50; c.losses.Q2 = 80; c.losses.rload = 2e5L; c.losses.streamer = 5e-12L; });
    QTest::newRow("lossy, ramp, lead") << Change([](Case &c) {
        c.losses.R1 = 0.2L; c.losses.R2 = 30; c.settings.halfCycles.reset();
        c.settings.onTime = 300e-6L; c.settings.qcwStart = 5; c.settings.lead = 5e-7L; });
    // clang-format on
}

void TestDrive::busEnergy()
{
    QFETCH(Change, change);
    const Case c = changed(change);
    const DriveSystem system(c.network());
    const DriveBurst burst = runBurst(system, c.settings);
    // Decided by comparing with default losses, so a row that sets any loss to another value skips
    // the check at every switching and keeps only the balance at the end.
    const bool lossless = c.losses == LossInputs {};
    if (lossless) {
        // The half cycle's busEnergy is a running total from the start of the burst, not its own
        // share: it is compared with everything the network holds at that switching.
        for (const DriveHalfCycle &h : burst.halfCycles)
            QVERIFY2(close(h.busEnergy, system.energy(h.state), 1e-11L),
                     qPrintable(QString::number(double(h.end))));
    }
    QVERIFY(close(burst.busEnergy, system.energy(burst.end()) + burst.dissipated, 1e-11L));
    // Also guards the lossless rows: rounding must not show up there as a positive loss.
    QCOMPARE(burst.dissipated > 0, !lossless);
}

// Negating the first sign negates every state; a half bridge on V is a full bridge on V / 2.
void TestDrive::symmetries()
{
    // Loss, lead and a ramped bus are combined so that the symmetries are tested with all of them
    // at work at once.
    Case c;
    c.losses.Q1 = 60;
    c.settings.lead = 3e-7L;
    c.settings.halfCycles.reset();
    c.settings.onTime = 250e-6L;
    c.settings.qcwStart = 30;
    const DriveSystem system(c.network());
    const DriveBurst burst = runBurst(system, c.settings);
    Case negated = c;
    negated.settings.firstSign = -1;
    Case half = c;
    half.settings.bridge = Bridge::Half;
    // The ramp's start is a voltage of the same bus, so it doubles along with it: 200 V rising
    // from 60 V through a half bridge must equal 100 V rising from 30 V through the full one.
    half.settings.bus *= 2;
    *half.settings.qcwStart *= 2;
    for (const auto &[other, sign] : { std::pair { negated, -1 }, std::pair { half, 1 } }) {
        const DriveBurst b = runBurst(system, other.settings);
        QCOMPARE(b.halfCycles.size(), burst.halfCycles.size());
        for (size_t j = 0; j < b.halfCycles.size(); ++j) {
            QVERIFY(close(b.halfCycles[j].end, burst.halfCycles[j].end, 1e-13L));
            // The current is near zero at a switching, so the difference is measured against the
            // burst's largest values rather than against the state itself: the v2 peak for V2, the
            // largest v1 for the other three.
            for (const DriveRow r : { V1, I1, V2, I2 })
                QVERIFY(std::abs(b.halfCycles[j].state[r] - sign * burst.halfCycles[j].state[r])
                        <= 1e-12L * (r == V2 ? burst.v2Peak.value : largestV1(burst)));
        }
    }
}

// The energy at the end of the burst is what the diodes return, what is left and what the
// losses take; open, the terminal voltage stays within the clamp; clamped, the current flows
// back into the bus.
void TestDrive::ringDown_data()
{
    QTest::addColumn<Change>("change");
    // clang-format off
    QTest::newRow("lossless") << Change();
    QTest::newRow("lossless, lead") << Change([](Case &c) { c.settings.lead = 1e-6L; });
    QTest::newRow("lossless, primary alone") << Change([](Case &c) { c.k12 = 0; });
    QTest::newRow("lossy, half bridge") << Change([](Case &c) {
        c.losses.Q1 = 100; c.losses.Q2 = 200; c.settings.bridge = Bridge::Half; });
    QTest::newRow("lossy, load, open-loop end") << Change([](Case &c) {
        c.losses.rload = 3e5L; c.settings.start = OpenLoopStart { 16e3L, 10 }; });
    // clang-format on
}

void TestDrive::ringDown()
{
    QFETCH(Change, change);
    const Case c = changed(change);
    const DriveSystem system(c.network());
    const DriveBurst burst = runBurst(system, c.settings);
    const long double V = clampVoltage(c.settings, burst.endTime());
    // The leading :: is needed because the slot of the same name hides the free function inside
    // this class.
    const RingDown r = ::ringDown(system, burst, V, 2e-3L);
    const long double before = system.energy(burst.end());
    QVERIFY(close(before, r.returned + system.energy(r.state) + r.dissipated, 1e-11L));
    QVERIFY(r.returned > 0);
    QVERIFY(close(r.end - r.start, 2e-3L, 1e-15L));
    // With the primary open, i1 is zero and the voltage across L2 is v2 less the drop in R2; M /
    // L2 scales it to what the primary winding shows. Here the ratio is 0.2 sqrt(100e-6 / 50e-3) =
    // 0.0089, so 20 kV on the secondary adds some 179 V, enough to pass a 100 V clamp without any
    // help from C1.
    const long double k = system.mutual() / c.L2;
    // A QVERIFY that fails inside the lambda returns from the lambda only: the failure is recorded
    // and the remaining samples still run.
    forSamples(r.pieces, 64, [&](const DrivePiece &piece, long double, const DriveState &x) {
        // While open, the terminal voltage may touch the clamp but not pass it. Otherwise the
        // product of applied voltage and current must not be positive beyond rounding, since a
        // positive one would mean the bus is feeding the primary.
        if (piece.kind == PieceKind::Open)
            QVERIFY(std::abs(x[V1] + k * (x[V2] - system.network().R2 * x[I2])) <= V * (1 + 1e-9L));
        else
            QVERIFY(piece.e0 * x[I1] <= 1e-12L * V * burst.i1Peak.value);
    });
    // Ten half cycles leave v1 at 2000 V, and each clamped half cycle takes 2V = 200 V off it, so
    // it is empty after ten more. That takes 314 us of the 2 ms, and nearly all the energy goes
    // back to the bus.
    if (c.k12 == 0) // the primary alone rings down in as many half cycles as it rang up
        QVERIFY(std::abs(r.state[V1]) <= V && r.returned >= before * (1 - 1e-12L));
}

// The tap found gives a burst whose last switching finds C1 empty, so that every joule from
// the bus is in the secondary (lossless) or there and in the losses.
void TestDrive::tapFedBack_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("found");
    // clang-format off
    QTest::newRow("lossless, 10 half cycles") << Change() << true;
    QTest::newRow("light losses, 10 half cycles") << Change([](Case &c) {
        c.losses.Q1 = 1000; c.losses.Q2 = 2000; }) << true;
    QTest::newRow("lossless, open-loop start") << Change([](Case &c) {
        c.settings.start = OpenLoopStart { 16e3L, 2 }; }) << true;
    QTest::newRow("lossless, 9 half cycles: none") << Change([](Case &c) {
        c.settings.halfCycles = 9; }) << false;
    QTest::newRow("losses, 10 half cycles: gone") << Change([](Case &c) {
        c.losses.Q1 = 100; c.losses.Q2 = 200; }) << false;
    // clang-format on
}

void TestDrive::tapFedBack()
{
    QFETCH(Change, change);
    QFETCH(bool, found);
    const Case c = changed(change);
    // L1 is the unknown, so it has no place in this network and the case's own 100 uH is not used
    // by the solve.
    const TapNetwork network { c.C1, c.L2, c.C2, c.k12, c.losses };
    const TapSolution tap = solveTap(network, c.settings, tunedL1(network));
    QCOMPARE(tap.found, found);
    QCOMPARE(tap.reason.empty(), found);
    // The solution is checked by a fresh burst on a network built with the L1 found, not by the
    // solver's own figures.
    Case at = c;
    at.L1 = tap.L1;
    const DriveSystem system(at.network());
    const DriveBurst burst = runBurst(system, at.settings);
    // The solver reports an L1 within its range even when it finds no tap, which is why this holds
    // for every row.
    QVERIFY(tap.L1 >= tap.low && tap.L1 <= tap.high);
    if (!found) {
        // Without a solution, v1End is what remains on C1 at the reported L1, counted along the
        // sign of the last half cycle; multiplying by that sign gives v1 itself. The next check
        // makes sure the remainder is real and not a zero the solver missed.
        QVERIFY(close(burst.end()[V1], tap.v1End * burst.halfCycles.back().sign, 1e-9L));
        QVERIFY(std::abs(burst.end()[V1]) > 1e-6L * largestV1(burst));
        return;
    }
    QVERIFY(std::abs(burst.end()[V1]) <= 1e-12L * largestV1(burst));
    // Exactly zero, with no tolerance: the burst has to stop on a zero of the current, which is
    // also why the solve refuses a lead.
    QCOMPARE(burst.end()[I1], 0.0L);
    // With v1 and i1 both zero the primary holds nothing, so the secondary's energy stands in for
    // the whole network's.
    QVERIFY(close(burst.busEnergy, system.secondaryEnergy(burst.end()) + burst.dissipated, 1e-11L));
}

// With k12 = 0 the target is first reached in half cycle N = ceil((A Z1 / V + 1) / 2), at
// asin(A Z1 / ((2N - 1) V)) / w into it.
void TestDrive::onTimeOfThePrimaryAlone_data()
{
    QTest::addColumn<double>("target");
    QTest::newRow("in the first half cycle") << 4.0;
    // The second half cycle peaks at 30 A, so 30.5 A just misses it: N = ceil((3.05 + 1) / 2) = 3.
    // It is then reached at asin(305 / 500) = 0.656 rad, or 6.6 us, into the third, 69.4 us from
    // the start.
    QTest::newRow("at the rise of the third") << 30.5;
    // Half cycle 100 peaks at 1990 A, so 1985 A lies where the sine is nearly flat and a small
    // error in current becomes a larger one in time. The case still says 10 half cycles, so the
    // solve must run past that count.
    QTest::newRow("a hundred half cycles on, near the peak") << 1985.0;
}

void TestDrive::onTimeOfThePrimaryAlone()
{
    QFETCH(double, target);
    Case c;
    c.k12 = 0;
    const DriveSystem system(c.network());
    const OnTimeSolution s = solveOnTime(system, c.settings, target);
    const long double Z1 = std::sqrt(c.L1 / c.C1), w = 1 / std::sqrt(c.L1 * c.C1);
    const long double N = std::ceil((target * Z1 / c.settings.bus + 1) / 2);
    QVERIFY(s.reached);
    QCOMPARE(s.halfCycles, size_t(N));
    const long double into = std::asin(target * Z1 / ((2 * N - 1) * c.settings.bus)) / w;
    QVERIFY(close(s.time, (N - 1) * pi / w + into, 1e-10L));
}

void TestDrive::onTimeNotReached()
{
    Case c;
    c.losses.Q1 = 5;
    const DriveSystem system(c.network());
    const OnTimeSolution s = solveOnTime(system, c.settings, 150);
    QVERIFY(!s.reached);
    // Only a loose bracket; the message checked next pins the level to 73.54 A.
    QVERIFY(s.levelledAt > 10 && s.levelledAt < 150);
    QVERIFY(QString::fromStdString(s.reason).startsWith(
        "The primary current levels off at 73.54 A, below the target"));
    // The same unreachable target through analyzeDrive ends in an exception, where solveOnTime
    // itself returns a result with a reason. The half cycles are reset because the on-time is now
    // what gives the length.
    DriveRequest request = c.request();
    request.settings.halfCycles.reset();
    request.solveOnTime = 150;
    QVERIFY_THROWS_EXCEPTION(DriveUnmet, analyzeDrive(request));
}

// The breakout instant: |v2| reaches the voltage there and nowhere before it on a dense grid.
void TestDrive::breakout_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("voltage");
    QTest::addColumn<int>("halfCycle"); // 0: in the ring-down, -1: never
    // clang-format off
    QTest::newRow("in the burst") << Change() << 20e3 << 7;
    QTest::newRow("at the first peak above it") << Change() << 27.7e3 << 10;
    QTest::newRow("lossy, in the ring-down") << Change([](Case &c) {
        c.losses.Q1 = 300; c.settings.halfCycles = 8; }) << 25e3 << 0;
    QTest::newRow("never") << Change() << 40e3 << -1;
    // clang-format on
}

void TestDrive::breakout()
{
    QFETCH(Change, change);
    QFETCH(double, voltage);
    QFETCH(int, halfCycle);
    Case c = changed(change);
    // Set after the row's change so that every row has a ring-down; the pieces of a.ringdown are
    // used below without a check.
    c.settings.ringdown = 1e-3L;
    c.settings.breakout = voltage;
    const DriveAnalysis a = analyzeDrive(c.request());
    QCOMPARE(a.breakout.has_value(), halfCycle >= 0);
    if (!a.breakout)
        return;
    QCOMPARE(a.breakout->halfCycle, size_t(halfCycle));
    // Burst and ring-down share one clock, so their pieces can be joined and compared with the
    // breakout time directly.
    std::vector<DrivePiece> pieces = a.burst.pieces;
    pieces.insert(pieces.end(), a.ringdown->pieces.begin(), a.ringdown->pieces.end());
    forSamples(pieces, 4000, [&](const DrivePiece &piece, long double tau, const DriveState &x) {
        // The small margin leaves out a sample that falls on the breakout instant itself, where
        // |v2| equals the voltage and the strict comparison would fail.
        if (piece.start + tau < a.breakout->time * (1 - 1e-12L))
            QVERIFY(std::abs(x[V2]) < voltage);
        // The condition on tau makes this run once for the piece holding the instant instead of at
        // all its 4001 samples.
        if (a.breakout->time >= piece.start && a.breakout->time <= piece.end && tau == 0) {
            // at() takes the time on the burst's clock, while atTau() takes the offset within the
            // piece.
            const DriveState at = piece.at(a.breakout->time);
            QVERIFY(close(std::abs(at[V2]), voltage, 1e-12L));
            const DriveSystem system(a.network);
            QVERIFY(close(a.breakout->secondaryEnergy, system.secondaryEnergy(at), 1e-12L));
        }
    });
}

// Each element's peaks, charge and integral of i^2 against the pieces sampled densely (the
// trapezoidal rule for the integrals), over the burst and the ring-down.
void TestDrive::stressAgainstSamples_data()
{
    QTest::addColumn<Change>("change");
    // clang-format off
    QTest::newRow("lossless") << Change();
    QTest::newRow("lossy, ramp") << Change([](Case &c) {
        c.losses.Q1 = 80; c.losses.rload = 5e5L; c.settings.halfCycles.reset();
        c.settings.onTime = 300e-6L; c.settings.qcwStart = 10; });
    // clang-format on
}

void TestDrive::stressAgainstSamples()
{
    QFETCH(Change, change);
    Case c = changed(change);
    c.settings.ringdown = 5e-4L;
    // The rate is needed for the rms current and the power, both dereferenced below. At 200 bursts
    // a second there are 5 ms for each, well above the burst and its 0.5 ms ring-down.
    c.settings.bps = 200;
    const DriveAnalysis a = analyzeDrive(c.request());
    const DriveSystem system(a.network);
    std::vector<DrivePiece> pieces = a.burst.pieces;
    pieces.insert(pieces.end(), a.ringdown->pieces.begin(), a.ringdown->pieces.end());
    struct Brute
    {
        long double vPeak = 0, iPeak = 0, charge = 0, square = 0;
    } c1, l2;
    const int n = 4000;
    for (const DrivePiece &piece : pieces) {
        const long double h = piece.length() / n;
        for (int j = 0; j <= n; ++j) {
            const DriveState x = piece.atTau(h * j);
            // The ends of each piece count half. The rule is restarted at every piece, so no step
            // straddles a switching, where the waveforms have a kink.
            const long double weight = (j == 0 || j == n) ? h / 2 : h;
            // The first member is a pointer, so although the tuples are copies the sums land in c1
            // and l2.
            for (auto [brute, v, i] :
                 { std::tuple { &c1, x[V1], x[I1] }, std::tuple { &l2, x[V2], x[I2] } }) {
                brute->vPeak = std::max(brute->vPeak, std::abs(v));
                brute->iPeak = std::max(brute->iPeak, std::abs(i));
                brute->charge += weight * std::abs(i);
                brute->square += weight * i * i;
            }
        }
    }
    for (const auto &[element, brute] :
         { std::pair { Element::C1, c1 }, std::pair { Element::L2, l2 } }) {
        const ElementStress &s = stressOf(a.stress, element);
        // Samples can only fall short of the true peak, so the reported one must not be below
        // theirs. The shortfall is small: a half sine cut in 4000 steps misses its top by at most
        // (pi / 8000)^2 / 2, about 8e-8, well inside 1e-6.
        QVERIFY(s.vPeak >= brute.vPeak * (1 - 1e-15L) && close(s.vPeak, brute.vPeak, 1e-6L));
        QVERIFY(s.iPeak >= brute.iPeak * (1 - 1e-15L) && close(s.iPeak, brute.iPeak, 1e-6L));
        QVERIFY(close(s.charge, brute.charge, 1e-6L));
        QVERIFY(close(s.currentSquared, brute.square, 1e-6L));
        // The mean square over a repetition is the integral for one burst times the 200 bursts a
        // second.
        QVERIFY(close(*s.iRms, std::sqrt(brute.square * 200), 1e-6L));
    }
    // What the diodes return in the ring-down is credited, so the power is the net energy of one
    // burst times the rate.
    QVERIFY(close(*a.stress.power, 200 * (a.burst.busEnergy - a.ringdown->returned), 1e-12L));
}

void TestDrive::refusals_data()
{
    // The messages are compared word for word, numbers included, so rewording one in the library
    // or changing the default case means changing its row here.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("no bus") << Change([](Case &c) { c.settings.bus = 0; })
        << "The bus voltage must be a finite number above 0";
    QTest::newRow("no length") << Change([](Case &c) { c.settings.halfCycles.reset(); })
        << "Give the burst's length as a number of half cycles or as an on-time, one of them";
    QTest::newRow("both lengths") << Change([](Case &c) { c.settings.onTime = 1e-4L; })
        << "Give the burst's length as a number of half cycles or as an on-time, one of them";
    QTest::newRow("no half cycle") << Change([](Case &c) { c.settings.halfCycles = 0; })
        << "The burst needs at least one half cycle";
    QTest::newRow("too many half cycles") << Change([](Case &c) { c.settings.halfCycles = 100001; })
        << "A burst holds at most 100000 half cycles";
    QTest::newRow("negative lead") << Change([](Case &c) { c.settings.lead = -1e-7L; })
        << "The lead must be a finite number of seconds from 0";
    // The faster pole's half cycle is pi 1e-5 sqrt(0.8) = 28.10 us, so 30 us is just too long.
    QTest::newRow("lead of a half cycle") << Change([](Case &c) { c.settings.lead = 3e-5L; })
        << "The lead of 30.00 µs is not shorter than a half cycle of the faster pole (28.10 µs)";
    QTest::newRow("ramp without on-time") << Change([](Case &c) { c.settings.qcwStart = 10; })
        << "The ramp of the bus needs an on-time: it rises over the on-time";
    QTest::newRow("ramp above the bus") << Change([](Case &c) {
        c.settings.halfCycles.reset(); c.settings.onTime = 1e-4L; c.settings.qcwStart = 200; })
        << "The ramp must start from 0 to the bus voltage";
    QTest::newRow("start at 0 Hz") << Change([](Case &c) { c.settings.start = OpenLoopStart { 0, 2 }; })
        << "The start frequency must be a finite number above 0";
    QTest::newRow("ring-down negative") << Change([](Case &c) { c.settings.ringdown = -1; })
        << "The ring-down must be a finite number of seconds from 0";
    // The slower pole's period is 2 pi 1e-5 sqrt(1.2) = 68.83 us; a hundred thousand of them make
    // 6.883 s, which 7 s exceeds.
    QTest::newRow("ring-down of a hundred thousand periods") << Change([](Case &c) { c.settings.ringdown = 7; })
        << "The ring-down is longer than a hundred thousand periods of the slower pole: at most 6.88288 s";
    QTest::newRow("breakout at 0 V") << Change([](Case &c) { c.settings.breakout = 0; })
        << "The breakout voltage must be a finite number above 0";
    // 5000 bursts a second leave 200 us for each, and the ring-down alone takes 1 ms.
    QTest::newRow("bursts overlap") << Change([](Case &c) {
        c.settings.bps = 5000; c.settings.ringdown = 1e-3L; })
        << "The bursts overlap: at this rate a burst and its ring-down last longer than the time "
           "between bursts";
    QTest::newRow("k12 of 1") << Change([](Case &c) { c.k12 = 1; })
        << "The coupling k12 must lie from 0 up to (not including) 1";
    QTest::newRow("negative k12") << Change([](Case &c) { c.k12 = -0.1L; })
        << "The coupling k12 must lie from 0 up to (not including) 1";
    QTest::newRow("C1 of 0") << Change([](Case &c) { c.C1 = 0; })
        << "C1 must be a finite number above 0";
    // Uncoupled, the primary stops oscillating once R1 reaches 2 sqrt(L1 / C1) = 20 ohm. At 50 ohm
    // the current decays without crossing zero, so there is no instant to switch at.
    QTest::newRow("current that never reverses") << Change([](Case &c) { c.k12 = 0; c.losses.R1 = 50; })
        << "The primary current does not reverse in half cycle 1, so the bridge cannot switch: "
           "the losses damp it, or a ramp of the bus holds it on one side";
    // A negative L1 here is a marker, not a value under test: refusals() turns it into a request
    // to solve for the tap.
    QTest::newRow("tap with an on-time") << Change([](Case &c) {
        c.settings.halfCycles.reset(); c.settings.onTime = 1e-4L; c.L1 = -1; })
        << "The tap solve needs the burst's length as a number of half cycles: an on-time ends it "
           "after a count that moves with the tap";
    QTest::newRow("tap over too long a burst") << Change([](Case &c) {
        c.settings.halfCycles = 1001; c.L1 = -1; })
        << "The tap solve takes a burst of at most 1000 half cycles: its scan grows with the "
           "square of their number";
    QTest::newRow("tap with a lead") << Change([](Case &c) { c.settings.lead = 1e-7L; c.L1 = -1; })
        << "The tap solve needs the bridge to stop at a zero of the current: leave out the lead";
    // clang-format on
}

void TestDrive::refusals()
{
    QFETCH(Change, change);
    QFETCH(QString, message);
    const Case c = changed(change);
    DriveRequest request = c.request();
    // L1 is cleared because it is the unknown of the solve, so the marker never reaches the
    // library. A row meant to test a negative L1 itself could not be written this way.
    if (c.L1 < 0) { // the rows of the tap solve
        request.L1 = 0;
        request.solveL1 = true;
    }
    try {
        analyzeDrive(request);
        QFAIL("no refusal");
    } catch (const DriveError &error) {
        QCOMPARE(QString::fromStdString(error.message()), message);
    }
}

// Runs on QCoreApplication, so no display is needed. The .moc is included at the end because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDrive)
#include "tst_drive.moc"
