// SPDX-License-Identifier: GPL-3.0-or-later
// The response of the networks for arbitrary element values: the exact designs transfer all
// of the energy at their reported time, and every network keeps its energy and its start.
#include "designedrealnetwork.h"
#include "efficiency.h"
#include "partserror.h"
#include "response.h"

#include <QTest>

#include <cmath>

namespace {

struct Pair
{
    int k;
    int l;
};

// clang-format off
const Pair pairsEnergyInC1[] = { {1, 2}, {2, 3}, {1, 4}, {3, 4}, {2, 1}, {9, 10}, {20, 21} };
const Pair pairsEnergyInL1[] = { {1, 3}, {3, 5}, {1, 7}, {3, 1}, {19, 21} };
// clang-format on

bool capacitive(DesignKind kind)
{
    return kind == DesignKind::Asymmetrical || kind == DesignKind::Symmetrical;
}

// One row per design, mode, pair and share a.
void addDesignRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("energyInL1");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<QString>("a");
    for (const DesignNames &design : designKinds) {
        for (const bool energyInL1 : { false, true }) {
            const auto addPair = [&](Pair pair) {
                const QStringList shares = capacitive(design.kind)
                    ? QStringList { "0", "0.5", "0.9" }
                    : QStringList { "0.5" };
                for (const QString &a : shares) {
                    QTest::addRow("%s %s %d,%d a=%s", design.name, energyInL1 ? "L1" : "C1", pair.k,
                                  pair.l, qPrintable(a))
                        << int(design.kind) << energyInL1 << pair.k << pair.l << a;
                }
            };
            if (energyInL1)
                for (const Pair pair : pairsEnergyInL1)
                    addPair(pair);
            else
                for (const Pair pair : pairsEnergyInC1)
                    addPair(pair);
        }
    }
}

RealNetwork currentNetwork()
{
    QFETCH(int, kind);
    QFETCH(bool, energyInL1);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(QString, a);
    return designedNetwork(DesignKind(kind), energyInL1, k, l, a.toStdString());
}

// Energy stored in the capacitors and inductors (J) of a state of the network.
double storedEnergy(const RealNetwork &n, const NodeState &s)
{
    const double C1 = n.value(Element::C1), C2 = n.value(Element::C2), C3 = n.value(Element::C3);
    const double L1 = n.value(Element::L1), L2 = n.value(Element::L2);
    switch (n.kind) {
    case DesignKind::LowPass:
        return 0.5 * (C1 * s.v1 * s.v1 + C2 * s.v2 * s.v2 + L1 * s.i1 * s.i1 + L2 * s.i2 * s.i2);
    case DesignKind::Transformer: {
        const double M = n.value(Element::k12) * std::sqrt(L1 * L2);
        return 0.5 * (C1 * s.v1 * s.v1 + C2 * s.v2 * s.v2 + L1 * s.i1 * s.i1 + L2 * s.i2 * s.i2)
            + M * s.i1 * s.i2;
    }
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        break;
    }
    return 0.5
        * (C1 * s.v1 * s.v1 + C2 * (s.v1 - s.v2) * (s.v1 - s.v2) + C3 * s.v2 * s.v2
           + L1 * s.i1 * s.i1 + L2 * s.i2 * s.i2);
}

} // namespace

class TestPartsResponse : public QObject
{
    Q_OBJECT

private slots:
    void exactDesign_data() { addDesignRows(); }
    void exactDesign();
    void perturbedNetwork_data() { addDesignRows(); }
    void perturbedNetwork();
    void efficiencyIsTheDenseMaximum_data() { addDesignRows(); }
    void efficiencyIsTheDenseMaximum();
    void unphysicalValues_data();
    void unphysicalValues();
};

// The designed values give efficiency 1 (within 1e-9) at the reported transfer time, and
// the natural frequencies k*w0 and l*w0 (w0 = pi / transfer time, or pi / (2 transfer time)).
void TestPartsResponse::exactDesign()
{
    const RealNetwork network = currentNetwork();
    QFETCH(int, k);
    QFETCH(int, l);
    const TransferEfficiency result = transferEfficiency(network);
    QVERIFY2(std::abs(result.efficiency - 1) <= 1e-9,
             qPrintable(QString::number(result.efficiency, 'g', 17)));
    QVERIFY2(std::abs(result.time / network.transferTime - 1) <= 1e-9,
             qPrintable(QStringLiteral("at %1 s, reported %2 s")
                            .arg(result.time, 0, 'g', 17)
                            .arg(network.transferTime, 0, 'g', 17)));

    const double w0 = 3.14159265358979323846 / network.transferTime / (network.energyInL1 ? 2 : 1);
    const NetworkResponse response(network);
    const double low = std::min(std::abs(k), std::abs(l)) * w0;
    const double high = std::max(std::abs(k), std::abs(l)) * w0;
    QVERIFY(std::abs(response.angularFrequencies()[0] / low - 1) <= 1e-9);
    QVERIFY(std::abs(response.angularFrequencies()[1] / high - 1) <= 1e-9);
}

// With every element changed by a few percent the response starts in the mode's initial state
// (1 V on C1, or 1 A in L1), keeps the initial energy at every time, and the output share
// stays within 0..1 and is the efficiency at its time.
void TestPartsResponse::perturbedNetwork()
{
    RealNetwork network = currentNetwork();
    const double changes[] = { 0.03, -0.04, 0.02, -0.05, 0.04, 0.01 };
    for (const Element element : elementsOf(network))
        network.value(element) *= 1 + changes[size_t(element)];
    const NetworkResponse response(network);

    const NodeState start = response.at(0);
    QCOMPARE(start.v1, network.energyInL1 ? 0.0 : 1.0);
    QVERIFY(std::abs(start.i1 - (network.energyInL1 ? 1.0 : 0.0)) <= 1e-12);
    QVERIFY(std::abs(start.v2) <= 1e-12);
    QVERIFY(std::abs(start.i2) <= 1e-12);

    const double energy = response.initialEnergy();
    for (int step = 0; step <= 40; ++step) {
        const double t = network.transferTime * step / 20;
        const double stored = storedEnergy(network, response.at(t));
        QVERIFY2(
            std::abs(stored / energy - 1) <= 1e-12,
            qPrintable(
                QStringLiteral("%1 of the initial energy at %2 s").arg(stored / energy).arg(t)));
        const double share = response.outputShare(t);
        QVERIFY(share >= -1e-15 && share <= 1 + 1e-12);
    }
    const TransferEfficiency result = transferEfficiency(network);
    QCOMPARE(response.outputShare(result.time), result.efficiency);
    QVERIFY(result.time >= 0.5 * network.transferTime && result.time <= 1.5 * network.transferTime);
}

// With every element changed by up to 25 %, the efficiency is the maximum of the output share
// over the window: no time of a dense scan (20,000 points) gives more, and the scan comes as
// close to it as its spacing allows.
void TestPartsResponse::efficiencyIsTheDenseMaximum()
{
    RealNetwork network = currentNetwork();
    const double changes[] = { -0.25, 0.2, 0.15, -0.1, 0.25, -0.02 };
    for (const Element element : elementsOf(network))
        network.value(element) *= 1 + changes[size_t(element)];
    const TransferEfficiency result = transferEfficiency(network);
    const NetworkResponse response(network);
    double densest = 0;
    const int points = 20000;
    for (int n = 0; n <= points; ++n)
        densest = std::max(densest,
                           response.outputShare(network.transferTime * (0.5 + double(n) / points)));
    QVERIFY2(densest <= result.efficiency + 1e-12 && densest >= result.efficiency - 1e-4,
             qPrintable(QStringLiteral("scan %1, efficiency %2")
                            .arg(densest, 0, 'g', 15)
                            .arg(result.efficiency, 0, 'g', 15)));
}

void TestPartsResponse::unphysicalValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("element");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("low-pass C2 = 0")           << int(DesignKind::LowPass) << int(Element::C2) << 0.0 << "The value of C2 must be positive";
    QTest::newRow("low-pass L1 negative")      << int(DesignKind::LowPass) << int(Element::L1) << -1e-3 << "The value of L1 must be positive";
    QTest::newRow("symmetrical C3 negative")   << int(DesignKind::Symmetrical) << int(Element::C3) << -1e-12 << "The value of C3 must be positive";
    QTest::newRow("asymmetrical L2 infinite")  << int(DesignKind::Asymmetrical) << int(Element::L2) << double(INFINITY) << "The value of L2 must be positive";
    QTest::newRow("transformer k12 = 1")       << int(DesignKind::Transformer) << int(Element::k12) << 1.0 << "The coupling k12 must lie between -1 and 1";
    QTest::newRow("transformer k12 = -1.2")    << int(DesignKind::Transformer) << int(Element::k12) << -1.2 << "The coupling k12 must lie between -1 and 1";
    QTest::newRow("transformer C1 not a number") << int(DesignKind::Transformer) << int(Element::C1) << double(NAN) << "The value of C1 must be positive";
    // clang-format on
}

void TestPartsResponse::unphysicalValues()
{
    QFETCH(int, kind);
    QFETCH(int, element);
    QFETCH(double, value);
    QFETCH(QString, message);
    RealNetwork network = designedNetwork(DesignKind(kind), false, 1, 2);
    network.value(Element(element)) = value;
    try {
        transferEfficiency(network);
        QFAIL("no error");
    } catch (const PartsError &error) {
        QCOMPARE(QString::fromStdString(error.message()), message);
    }
}

QTEST_GUILESS_MAIN(TestPartsResponse)
#include "tst_partsresponse.moc"
