// SPDX-License-Identifier: GPL-3.0-or-later
// The higher-order networks: the exact 1:2:3 cases, the refusals of the transfer rule, and
// every design checked against the eigenproblem of its own elements (Eigen) and brute force.
#include "higherorder.h"
#include "higherordermodes.h"
#include "higherordernetlist.h"
#include "higherorderreport.h"
#include "higherorderwaves.h"
#include "transferrule.h"

#include <Eigen/Eigenvalues>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

// The tolerance is absolute for expected values up to 1 in size and relative above that: with a
// tolerance of 1e-12, an expected 5000 may be missed by 5e-9 and an expected 0.2 by 1e-12. A NaN
// fails, because its comparison is false.
bool near(long double actual, long double expected, long double tolerance = 1e-15L)
{
    return std::fabs(actual - expected) <= tolerance * std::max(1.0L, std::fabs(expected));
}

// Both values are printed with 18 digits on failure, so actual and expected appear twice in the
// expansion: pass expressions without side effects. QVERIFY2 returns from the enclosing function
// when it fails, so the macro belongs directly in a test slot. Tolerances of 1e-17 near 1 need a
// long double wider than double, whose spacing there is 2.2e-16.
#define QVERIFY_NEAR(actual, expected, tolerance)                                                  \
    QVERIFY2(near((actual), (expected), (tolerance)),                                              \
             qPrintable(QString::number(double(actual), 'g', 18) + " is not "                      \
                        + QString::number(double(expected), 'g', 18)))

// Elements are looked up by the name they carry in the design, such as "C1", "L3" or the
// magnifier's "k12", and turned into long double for Eigen and the comparisons.
long double value(const HigherOrderDesign &d, const char *name)
{
    return d.value(name).value();
}

// The nodal inverse-inductance matrix G of the designed elements, built from the network's
// drawing, and the capacitors C: the network's own eigenproblem G v = w^2 C v.
struct Nodal
{
    // C is diagonal, one capacitor from each node to ground; G is symmetric, which the
    // self-adjoint solver relies on.
    Matrix G, C;
};

// Row and column j stand for node j + 1, so index 0 is C1 and index n - 1 the output. The result
// uses the element values alone and none of the design's closed forms, which keeps the
// eigenproblem an independent check.
Nodal nodal(const HigherOrderDesign &d)
{
    const int n = int(d.voltages.size());
    Nodal m { Matrix::Zero(n, n), Matrix::Zero(n, n) };
    for (int j = 0; j < n; ++j)
        m.C(j, j) = value(d, ("C" + std::to_string(j + 1)).c_str());
    // Stamps a coil of inverse inductance y between nodes a and b, with b = -1 meaning ground. For
    // the normalized 1:2:3 ladder, L1 = 11/24 and L2 = 11/20 give G(0,0) = 24/11 + 20/11 = 4 and
    // G(0,1) = -20/11.
    auto coil = [&m](int a, int b, long double y) {
        m.G(a, a) += y;
        if (b >= 0) {
            m.G(b, b) += y;
            m.G(a, b) -= y;
            m.G(b, a) -= y;
        }
    };
    // L1 and L2 of the magnifier are coupled, so they cannot be stamped one by one: their 2 x 2
    // inductance matrix, with M = k12 sqrt(L1 L2), is inverted as a whole. This needs a coupling
    // below 1, or the matrix is singular.
    if (d.inputs.network == HigherOrderNetwork::Magnifier) {
        const long double L1 = value(d, "L1"), L2 = value(d, "L2");
        const long double M = value(d, "k12") * std::sqrt(L1 * L2);
        Eigen::Matrix<long double, 2, 2> L;
        L << L1, M, M, L2;
        // The block is assigned, not added, so it has to come before the stamp of L3, whose share
        // of G(1,1) it would otherwise overwrite.
        m.G.topLeftCorner(2, 2) = L.inverse();
        coil(1, 2, 1 / value(d, "L3"));
    } else {
        // In the ladders L1 goes from node 1 to ground and each further coil joins two
        // neighbouring nodes, giving a tridiagonal G.
        coil(0, -1, 1 / value(d, "L1"));
        for (int j = 1; j < n; ++j)
            coil(j - 1, j, 1 / value(d, ("L" + std::to_string(j + 1)).c_str()));
    }
    return m;
}

// The element values and the start stay at the network's defaults; tests that need another start
// or charge change the returned inputs before designing.
HigherOrderInputs inputs(HigherOrderNetwork network, std::vector<int32_t> multipliers)
{
    HigherOrderInputs in = defaultHigherOrderInputs(network);
    in.multipliers = std::move(multipliers);
    return in;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row of its
// namesake ending in _data. A new test has to be a private slot to be run at all.
class TestHigherOrder : public QObject
{
    Q_OBJECT

private slots:
    void normalizedLadder123();
    void magnifierCoupling123();
    void refusals_data();
    void refusals();
    void eigenproblemOracle_data();
    void eigenproblemOracle();
    void allowedSetsByBruteForce();
    void reportAndExports();
};

// C1 = 1 F and w0 = 1 rad/s: the output coil that gives w0 = 1 is L3 = 121/100 H.
void TestHigherOrder::normalizedLadder123()
{
    // The expected fractions can be checked by hand: G/C on the diagonal is 4, 6 and 4, whose sum
    // 14 equals 1 + 4 + 9, the squares of the multipliers. The gain is sqrt(C1/C3) = sqrt(121/25)
    // = 11/5.
    HigherOrderInputs in = inputs(HigherOrderNetwork::Ladder6, { 1, 2, 3 });
    in.C1 = 1;
    in.outputCoil = 1.21L;
    in.v1 = 1;
    const HigherOrderDesign d = designHigherOrder(in);
    QVERIFY_NEAR(d.w0.value(), 1.0L, 1e-17L);
    QVERIFY_NEAR(value(d, "L1"), 11.0L / 24, 1e-17L);
    QVERIFY_NEAR(value(d, "L2"), 11.0L / 20, 1e-17L);
    QVERIFY_NEAR(value(d, "C2"), 160.0L / 363, 1e-17L);
    QVERIFY_NEAR(value(d, "L3"), 121.0L / 100, 1e-17L);
    QVERIFY_NEAR(value(d, "C3"), 25.0L / 121, 1e-17L);
    QVERIFY_NEAR(d.voltageGain.value(), 11.0L / 5, 1e-17L);
    QVERIFY_NEAR(d.transferTime.value(), constants::pi, 1e-17L);
    QVERIFY_NEAR(d.share.value(), 1.0L, 1e-17L);
    // The normalized values do not depend on the given ones.
    const HigherOrderDesign defaults = designHigherOrder(defaultHigherOrderInputs(in.network));
    // elements[3] is C2, since the elements run C1, L1, L2, C2, L3, C3. Changing that order breaks
    // this index as well as the report below.
    QVERIFY_NEAR(defaults.elements[3].normalized.value(), 160.0L / 363, 1e-17L);
}

void TestHigherOrder::magnifierCoupling123()
{
    const HigherOrderDesign d
        = designHigherOrder(inputs(HigherOrderNetwork::Magnifier, { 1, 2, 3 }));
    QVERIFY_NEAR(d.k12.value(), std::sqrt(5.0L / 11), 1e-17L);
    // The coupling comes last, after the coils and capacitors; back() ties the test to that
    // position.
    QCOMPARE(d.elements.back().name, std::string("k12"));
    // C1, L3 and C3 are kept as given; the coupling depends on the mode only.
    QCOMPARE(value(d, "C1"), 1e-9L);
    QCOMPARE(value(d, "L3"), 28.2e-3L);
    QCOMPARE(value(d, "C3"), 15e-12L);
    HigherOrderInputs other = inputs(HigherOrderNetwork::Magnifier, { 1, 2, 3 });
    other.C1 = 47e-9L;
    other.topLoad = 8e-12L;
    QVERIFY_NEAR(designHigherOrder(other).k12.value(), std::sqrt(5.0L / 11), 1e-17L);
}

void TestHigherOrder::refusals_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<std::vector<int32_t>>("multipliers");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    // The enumerators travel through the data table as int and are cast back in refusals(). A mode
    // of -1 is no enumerator but a marker: start from C1 with v1 set to 0.
    const int c1 = int(TransferMode::EnergyInC1);
    const auto ladder = int(HigherOrderNetwork::Ladder6);
    const auto magnifier = int(HigherOrderNetwork::Magnifier);
    // The four places are the whole mode, the two neighbours and their difference. The arg()
    // overload with several strings fills them in one pass, so text already put in is not searched
    // for further places.
    const QString even = u"Mode %1 breaks the transfer rule: every step between neighbouring "
                         "multipliers must be odd, and %2 to %3 is %4; such a network leaves "
                         "energy behind however it is tuned"_qs;
    // clang-format off
    QTest::newRow("1:3:4") << ladder << std::vector<int32_t> { 1, 3, 4 } << c1
                           << even.arg("1:3:4", "1", "3", "2");
    QTest::newRow("2:3:5") << magnifier << std::vector<int32_t> { 2, 3, 5 } << c1
                           << even.arg("2:3:5", "3", "5", "2");
    // Both steps, 1 to 3 and 3 to 5, are even; the message names the first.
    QTest::newRow("1:3:5") << ladder << std::vector<int32_t> { 1, 3, 5 } << c1
                           << even.arg("1:3:5", "1", "3", "2");
    QTest::newRow("1:2:3:5") << int(HigherOrderNetwork::Ladder8)
                             << std::vector<int32_t> { 1, 2, 3, 5 } << c1
                             << even.arg("1:2:3:5", "3", "5", "2");
    // The steps of 3:6:9 are 3 and 3, both odd, so the step rule alone would let it through; the
    // common factor is what refuses it.
    QTest::newRow("common factor") << ladder << std::vector<int32_t> { 3, 6, 9 } << c1
        << u"Mode 3:6:9 has the common factor 3: give it in lowest terms, 1:2:3, the same "
           "network with its transfer at T = pi/w0"_qs;
    // The differences are -1 and -1, odd, and there is no common factor: the order alone is at
    // fault here.
    QTest::newRow("falling") << ladder << std::vector<int32_t> { 3, 2, 1 } << c1
        << u"Mode 3:2:1 is refused: the multipliers rise from the first to the last"_qs;
    // The range is tested at both ends with sets that satisfy the other rules: 0:1:2 rises in
    // steps of 1, and 1:2:1001 has steps of 1 and 999.
    QTest::newRow("zero") << ladder << std::vector<int32_t> { 0, 1, 2 } << c1
        << u"Mode 0:1:2 is refused: every multiplier is a whole number from 1 to 1000"_qs;
    QTest::newRow("too large") << ladder << std::vector<int32_t> { 1, 2, 1001 } << c1
        << u"Mode 1:2:1001 is refused: every multiplier is a whole number from 1 to 1000"_qs;
    QTest::newRow("count") << int(HigherOrderNetwork::Ladder8) << std::vector<int32_t> { 1, 2, 3 }
        << c1 << u"The 8th-order low-pass ladder network takes 4 multipliers"_qs;
    QTest::newRow("no charge") << ladder << std::vector<int32_t> { 1, 2, 3 } << -1
        << u"The charge v1 of C1 at the start must not be 0"_qs;
    // The same 1:2:3 is allowed from C1. From L1 the transfer ends at a quarter of the base
    // period, where sin(2 pi/2) = 0, so the even mode would bring nothing to the output.
    QTest::newRow("from L1, even") << ladder << std::vector<int32_t> { 1, 2, 3 }
        << int(TransferMode::EnergyInL1)
        << u"Mode 1:2:3 breaks the transfer rule from L1: every multiplier must be odd, and 2 is even"_qs;
    // The multipliers are odd, but sin(3 pi/2) and sin(7 pi/2) are both -1, while neighbouring
    // modes need opposite signs to add up at the output.
    QTest::newRow("from L1, step 4") << magnifier << std::vector<int32_t> { 1, 3, 7 }
        << int(TransferMode::EnergyInL1)
        << u"Mode 1:3:7 breaks the transfer rule from L1: every step between neighbouring multipliers must be 2 modulo 4, and 3 to 7 is 4; such a network leaves energy behind however it is tuned"_qs;
    // The steps are 6 and 6, which are 2 modulo 4, and the multipliers are odd, so again the
    // common factor decides.
    QTest::newRow("from L1, common factor") << ladder << std::vector<int32_t> { 3, 9, 15 }
        << int(TransferMode::EnergyInL1)
        << u"Mode 3:9:15 has the common factor 3: give it in lowest terms, 1:3:5, the same network with its transfer at T = pi/(2 w0)"_qs;
    // clang-format on
}

void TestHigherOrder::refusals()
{
    QFETCH(int, network);
    QFETCH(std::vector<int32_t>, multipliers);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    HigherOrderInputs in = inputs(HigherOrderNetwork(network), multipliers);
    in.mode = mode < 0 ? TransferMode::EnergyInC1 : TransferMode(mode);
    // A zero charge leaves the multipliers valid, so the refusal must come from v1.
    if (mode < 0)
        in.v1 = 0;
    // Only HigherOrderRefusal is caught, so an exception of another type is not mistaken for a
    // refusal. The whole text is compared, which means a reworded message needs its row changed
    // too.
    try {
        designHigherOrder(in);
        QFAIL("the design was not refused");
    } catch (const HigherOrderRefusal &refusal) {
        QCOMPARE(QString::fromUtf8(refusal.what()), reason);
    }
}

void TestHigherOrder::eigenproblemOracle_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<std::vector<int32_t>>("multipliers");
    QTest::addColumn<int>("mode");
    const auto ladder6 = int(HigherOrderNetwork::Ladder6);
    const auto magnifier = int(HigherOrderNetwork::Magnifier);
    const auto ladder8 = int(HigherOrderNetwork::Ladder8);
    const int c1 = int(TransferMode::EnergyInC1);
    const int l1 = int(TransferMode::EnergyInL1);
    using Sets = std::vector<std::vector<int32_t>>;
    // Each triple is run on both three-node networks, since the rule depends on the start and not
    // on the network. The 13 triples make 26 rows, and the ladder8 rows bring the total to 31.
    for (const auto &[mode, sets] :
         { std::pair(c1,
                     Sets { { 1, 2, 3 },
                            { 2, 3, 4 },
                            { 1, 2, 5 },
                            { 1, 4, 5 },
                            { 3, 4, 9 },
                            { 1, 2, 39 },
                            { 20, 21, 40 },
                            { 7, 12, 19 } }),
           std::pair(
               l1,
               Sets { { 1, 3, 5 }, { 3, 5, 7 }, { 1, 3, 9 }, { 1, 11, 13 }, { 33, 35, 37 } }) }) {
        for (const std::vector<int32_t> &m : sets) {
            const std::string tag = multiplierText(m) + (mode == l1 ? " from L1" : "");
            QTest::newRow(("ladder6 " + tag).c_str()) << ladder6 << m << mode;
            QTest::newRow(("magnifier " + tag).c_str()) << magnifier << m << mode;
        }
    }
    // The four-node sets obey the same rules: 1:4:7:10 steps by 3, 2:5:8:11 starts on an even
    // number, and 3:5:11:13 from L1 steps by 2, 6 and 2.
    QTest::newRow("ladder8 1:2:3:4") << ladder8 << std::vector<int32_t> { 1, 2, 3, 4 } << c1;
    QTest::newRow("ladder8 1:4:7:10") << ladder8 << std::vector<int32_t> { 1, 4, 7, 10 } << c1;
    QTest::newRow("ladder8 2:5:8:11") << ladder8 << std::vector<int32_t> { 2, 5, 8, 11 } << c1;
    QTest::newRow("ladder8 1:3:5:7 from L1")
        << ladder8 << std::vector<int32_t> { 1, 3, 5, 7 } << l1;
    QTest::newRow("ladder8 3:5:11:13 from L1")
        << ladder8 << std::vector<int32_t> { 3, 5, 11, 13 } << l1;
}

// The design's own elements, put back into the network's eigenproblem by Eigen: the natural
// frequencies are n_i w0, all the initial energy (of C1, or of L1) is in the output capacitor
// at T, and the closed forms start from v1 (or i1) alone and end at the gain.
void TestHigherOrder::eigenproblemOracle()
{
    QFETCH(int, network);
    QFETCH(std::vector<int32_t>, multipliers);
    QFETCH(int, mode);
    HigherOrderInputs in = inputs(HigherOrderNetwork(network), multipliers);
    in.mode = TransferMode(mode);
    const bool fromL1 = in.mode == TransferMode::EnergyInL1;
    const HigherOrderDesign d = designHigherOrder(in);
    const Nodal m = nodal(d);
    const int n = int(m.C.rows());
    // Scaling both sides with C^(-1/2) turns G v = w^2 C v into an ordinary symmetric
    // eigenproblem, whose eigenvectors are orthonormal. Solving with C^(-1) G instead would lose
    // the symmetry that the solver assumes.
    const Matrix scale = m.C.diagonal().cwiseSqrt().cwiseInverse().asDiagonal();
    const Eigen::SelfAdjointEigenSolver<Matrix> solver(scale * m.G * scale);
    const long double w0 = d.w0.value();
    // The solver returns its eigenvalues in rising order and the multipliers rise too, so they
    // pair up index by index. For 1:2:3 they are w0^2, 4 w0^2 and 9 w0^2.
    for (int i = 0; i < n; ++i)
        QVERIFY_NEAR(std::sqrt(solver.eigenvalues()(i)) / w0, multipliers[i], 1e-12L);
    // y = C^(1/2) v: from C1 y(T) = sum_i q_i q_1i cos(n_i pi) y(0); from L1
    // y(T) = sum_i q_i q_1i sin(n_i pi/2) / (n_i w0) y'(0), and the energy of y'(0) = i1/sqrt(C1)
    // in L1 is L1 i1^2 / 2.
    long double overlap = 0;
    // An eigenvector's sign is arbitrary, but it enters both the first and the last component, so
    // the product does not depend on it. For the 1:2:3 ladder the products are 0.3125, -0.5 and
    // 0.1875, the factors -1, 1 and -1, and the overlap -1: the whole energy, with the output
    // voltage reversed.
    for (int i = 0; i < n; ++i) {
        const int k = multipliers[i];
        // cos(k pi) is -1 for odd k and 1 for even k. From L1 k is odd, so sin(k pi/2) is 1 when k
        // is 1 modulo 4 and -1 when it is 3: 1:3:5 gives 1, -1/3 and 1/5. The factor 1/w0 is left
        // for the share.
        const long double factor = fromL1 ? (k % 4 == 1 ? 1.0L : -1.0L) / k : (k % 2 ? -1 : 1);
        overlap += factor * solver.eigenvectors()(0, i) * solver.eigenvectors()(n - 1, i);
    }
    const long double C1 = value(d, "C1"), L1 = value(d, "L1");
    // The energy at the output is y(T)^2 / 2. From C1 it is divided by y(0)^2 / 2, which leaves
    // the squared overlap; from L1, y'(0)^2 = i1^2 / C1 over L1 i1^2 leaves 1 / (L1 C1 w0^2).
    const long double share = fromL1 ? overlap * overlap / (L1 * C1 * w0 * w0) : overlap * overlap;
    QVERIFY_NEAR(share, 1.0L, 1e-12L);
    QVERIFY_NEAR(d.share.value(), 1.0L, 1e-12L);

    const long double start = fromL1 ? d.inputs.i1.value() : d.inputs.v1.value();
    const long double cOut = value(d, ("C" + std::to_string(n)).c_str());
    const long double gain = fromL1 ? d.transresistanceGain.value() : d.voltageGain.value();
    // Full transfer fixes the gain: C1 v1^2 = Cout vout^2, or L1 i1^2 = Cout vout^2, where the
    // gain is in ohms. With 1000 pF and 206.6116 pF it is 2.2.
    QVERIFY_NEAR(gain, std::sqrt((fromL1 ? L1 : C1) / cOut), 1e-15L);
    const Extended T = d.transferTime;
    QVERIFY_NEAR(T.value(), (fromL1 ? constants::halfPi : constants::pi) / w0, 1e-17L);
    // This is a voltage for either start and sets what counts as zero; from L1 the start is a
    // current, so it is first multiplied by the gain.
    const long double scaleV = fromL1 ? gain * start : d.inputs.v1.value();
    QVERIFY_NEAR(waveAt(d, d.voltages[0], 0).value(), fromL1 ? 0.0L : start, 1e-12L);
    QVERIFY_NEAR(waveAt(d, d.currents[0], 0).value(), fromL1 ? start : 0.0L, 1e-12L);
    // The output may arrive with either sign, as 1:2:3 does at -2.2 times v1, so its size is
    // compared.
    QVERIFY_NEAR(std::fabs(waveAt(d, d.voltages.back(), T).value()), gain * start, 1e-12L);
    // There are as many coils as nodes, so one index runs over both lists. Index 0 was checked
    // above because C1 or L1 holds the start.
    for (int j = 1; j < n; ++j) {
        QVERIFY(std::fabs(waveAt(d, d.voltages[j], 0).value()) < 1e-12L * scaleV);
        QVERIFY(std::fabs(waveAt(d, d.currents[j], 0).value()) < 1e-12L * (1 + start));
    }
    // At T the other nodes are at rest: no voltage and no current anywhere.
    for (int j = 0; j + 1 < n; ++j)
        QVERIFY(std::fabs(waveAt(d, d.voltages[j], T).value()) < 1e-9L * scaleV);
    for (const ClosedFormWave &current : d.currents)
        QVERIFY(std::fabs(waveAt(d, current, T).value()) < 1e-9L * scaleV);
    // With all the energy in the output capacitor at T and none lost, its voltage cannot be larger
    // at another instant, so the peak has to equal the value at T.
    const WavePeak peak = wavePeak(d, d.voltages.back());
    QVERIFY_NEAR(std::fabs(peak.value.value()), gain * start, 1e-12L);
}

// The rule written out plainly: rising, odd steps, no common factor.
void TestHigherOrder::allowedSetsByBruteForce()
{
    size_t triples = 0;
    // The loops give rising sets by construction, and the condition then applies the odd steps and
    // the common factor: 1:2:5 counts, 1:3:4 does not.
    for (int k = 1; k <= 20; ++k)
        for (int l = k + 1; l <= 20; ++l)
            for (int m = l + 1; m <= 20; ++m)
                if ((l - k) % 2 && (m - l) % 2 && std::gcd(std::gcd(k, l), m) == 1)
                    ++triples;
    QCOMPARE(allowedMultiplierSets(3, 20).size(), triples);
    size_t quadruples = 0;
    // Starting one above the previous number and moving by 2 makes every step odd, which leaves
    // only the common factor to test.
    for (int k = 1; k <= 12; ++k)
        for (int l = k + 1; l <= 12; l += 2)
            for (int m = l + 1; m <= 12; m += 2)
                for (int n = m + 1; n <= 12; n += 2)
                    quadruples += std::gcd(std::gcd(k, l), std::gcd(m, n)) == 1;
    QCOMPARE(allowedMultiplierSets(4, 12).size(), quadruples);
    size_t fromL1 = 0;
    // The loops yield odd numbers only. 1:3:5 counts; 1:3:7 falls to its step of 4 and 3:9:15 to
    // its common factor.
    for (int k = 1; k <= 30; k += 2)
        for (int l = k + 2; l <= 30; l += 2)
            for (int m = l + 2; m <= 30; m += 2)
                fromL1 += (l - k) % 4 == 2 && (m - l) % 4 == 2 && std::gcd(std::gcd(k, l), m) == 1;
    QCOMPARE(allowedMultiplierSets(3, 30, TransferMode::EnergyInL1).size(), fromL1);
    // The counts above would not notice one set exchanged for another; this small case fixes the
    // sets themselves and their order. Half of the ten triples from 1 to 5 remain. The outer
    // parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(allowedMultiplierSets(3, 5),
             (std::vector<std::vector<int32_t>> {
                 { 1, 2, 3 }, { 1, 2, 5 }, { 1, 4, 5 }, { 2, 3, 4 }, { 3, 4, 5 } }));
    // Every row of the table designs with positive elements, for every network and both
    // starts, up to 40 (four nodes: 16).
    for (const TransferMode mode : { TransferMode::EnergyInC1, TransferMode::EnergyInL1 }) {
        for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
            const int32_t largest = facts.nodes == 3 ? 40 : 16;
            for (const HigherOrderModeRow &row :
                 higherOrderModeTable(defaultHigherOrderInputs(facts.network, mode), largest)) {
                // A row holds a design or the text of its refusal, so the design is tested before
                // it is used and the refusal serves as the failure message.
                QVERIFY2(row.design, row.refusal.c_str());
                QVERIFY_NEAR(row.design->share.value(), 1.0L, 1e-12L);
                // A negative coil or capacitor could satisfy the equations and still not be
                // buildable, so the sign is checked apart from the share. For the magnifier this
                // covers k12 too.
                for (const HigherOrderElement &e : row.design->elements)
                    QVERIFY2(e.value > Extended(0),
                             (e.name + " " + multiplierText(row.multipliers)).c_str());
            }
        }
    }
}

// The default 6th-order ladder's report, netlist and table, character for character.
void TestHigherOrder::reportAndExports()
{
    // The figures agree among themselves: the amplitudes of v3 add to 0 at the start, and at T
    // they give -0.6875 - 1.1 - 0.4125 = -2.2, hence -11.00 kV from 5 kV at 15.17 µs. Spacing and
    // line order are compared too.
    const HigherOrderDesign d
        = designHigherOrder(defaultHigherOrderInputs(HigherOrderNetwork::Ladder6));
    // clang-format off
    const std::vector<std::string> expected {
        "Initial energy in C1",
        "",
        "6th-order low-pass ladder network",
        "Mode: 1,2,3",
        "Given: C1, L3; L1, L2, C2, C3 follow",
        "C1 normalized =     1.000000000",
        "L1 normalized =     0.458333333",
        "L2 normalized =     0.550000000",
        "C2 normalized =     0.440771350",
        "L3 normalized =     1.210000000",
        "C3 normalized =     0.206611570",
        "Base frequency =         32.9677 kHz",
        "First frequency =         32.9677 kHz",
        "Second frequency =         65.9353 kHz",
        "Third frequency =         98.9030 kHz",
        "Waveforms per volt of v1 at the start of the transfer (t = 0):",
        "vj = Aj1 cos(w1t) + Aj2 cos(w2t) + Aj3 cos(w3t); ij = Bj1 sin(w1t) + Bj2 sin(w2t) + Bj3 sin(w3t)",
        "v1: A11=   0.3125000000; A12=   0.5000000000; A13=   0.1875000000",
        "v2: A21=   0.5156250000; A22=   0.0000000000; A23=  -0.5156250000",
        "v3: A31=   0.6875000000; A32=  -1.1000000000; A33=   0.4125000000",
        "i(L1): B11=   0.0001412332; B12=   0.0001129865; B13=   0.0000282466",
        "i(L2): B21=  -0.0000765013; B22=   0.0000941554; B23=   0.0000882707",
        "i(L3): B31=  -0.0000294236; B32=   0.0000941554; B33=  -0.0000529624",
        "C1 =       1000.0000 pF",
        "L1 =      10681.8182 µH",
        "L2 =      12818.1818 µH",
        "C2 =        440.7713 pF",
        "L3 =      28200.0000 µH",
        "C3 =        206.6116 pF",
        "Voltage gain =          2.2000",
        "Energy in C3 at T =    1.0000000000",
        "Energy transfer time:    15.1664 µs",
        "Peaks over one period, from v1 = 5.000 kV:",
        "v1: 5.000 kV at 0 s",
        "v2: -3.969 kV at 19.78 µs",
        "v3: -11.00 kV at 15.17 µs",
        "i(L1): -1.170 A at 26.27 µs",
        "i(L2): 922.7 mA at 21.74 µs",
        "i(L3): -789.3 mA at 11.94 µs",
    };
    // clang-format on
    QCOMPARE(higherOrderReport(d), expected);
    // The run lasts 2T, printed in steps of T/60 and computed in steps of at most T/1500. With uic
    // the simulation starts from the IC values, here 5 kV on C1 and nothing elsewhere, instead of
    // solving for an operating point. The Fourier line uses the base frequency w0/(2 pi).
    QCOMPARE(higherOrderNetlist(d),
             std::string("* tav4: 6th-order low-pass ladder network, mode 1:2:3, energy in C1 "
                         "transferred to C3\n"
                         "* Node nj carries vj. The energy reaches C3 at t = "
                         "1.5166373311716517e-05 s.\n"
                         "C1 n1 0 1e-09 IC=5e+03\n"
                         "L1 n1 0 1.0681818181818181e-02 IC=0e+00\n"
                         "L2 n1 n2 1.2818181818181819e-02 IC=0e+00\n"
                         "C2 n2 0 4.4077134986225895e-10 IC=0e+00\n"
                         "L3 n2 n3 2.82e-02 IC=0e+00\n"
                         "C3 n3 0 2.0661157024793388e-10 IC=0e+00\n"
                         ".tran 2.527728885286086e-07 3.0332746623433035e-05 0 "
                         "1.0110915541144344e-08 uic\n"
                         ".four 3.297096739757125e+04 v(n1) v(n2) v(n3)\n"
                         ".end\n"));
    // Two intervals over 2T give three rows, at 0, T and 2T. With the header that makes four line
    // ends, so the last row is terminated as well.
    const std::string csv = higherOrderCsv(d, 2);
    QVERIFY(csv.starts_with("t (s),v1 (V),v2 (V),v3 (V),i(L1) (A),i(L2) (A),i(L3) (A)\r\n"
                            "0,5000,0,"));
    QVERIFY(csv.find("\r\n1.5166373311716517e-05,") != std::string::npos);
    QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 4);
    // The magnifier's netlist couples L1 and L2 and carries the extra coil to the top load.
    const HigherOrderDesign m
        = designHigherOrder(defaultHigherOrderInputs(HigherOrderNetwork::Magnifier));
    // The space in the file name has to come out as an underscore, since a space would end the
    // name in the wrdata line. The newlines in the searched text pin each match to whole lines,
    // and K12 is sqrt(5/11) in figures.
    const std::string netlist = higherOrderNetlist(m, "run 1.txt");
    QVERIFY(netlist.find("\nL2 n2 0 2.35e-02 IC=0e+00\nC2 n2 0 3.2e-11 IC=0e+00\n"
                         "L3 n2 n3 2.82e-02 IC=0e+00\nC3 n3 0 1.5e-11 IC=0e+00\n"
                         "K12 L1 L2 6.74199862463242e-01\n")
            != std::string::npos);
    QVERIFY(netlist.find("\nwrdata run_1.txt v(n1) v(n2) v(n3) i(L1) i(L2) i(L3)\n")
            != std::string::npos);
}

// These tests need no window, so a QCoreApplication is enough. The class is declared in this
// source and not in a header, which is why the moc output is included after it.
QTEST_GUILESS_MAIN(TestHigherOrder)
#include "tst_higherorder.moc"
