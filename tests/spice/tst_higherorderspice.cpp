// SPDX-License-Identifier: GPL-3.0-or-later
// The higher-order networks in the circuit simulator: the exported netlists run unchanged in
// ngspice, many to one process, and show the natural frequencies in the ratio of the
// multipliers and all of C1's energy in the output capacitor at T; sets that break the
// transfer rule leave energy behind.
#include "higherorder.h"
#include "higherordermodes.h"
#include "higherordernetlist.h"
#include "ngspice.h"
#include "transferrule.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

struct Circuit
{
    HigherOrderDesign design;
    QString name; // "c0012", the prefix of its printed values
};

QString number(long double value)
{
    return QString::number(double(value), 'g', 17);
}

// The deck that sources each netlist, runs its own .tran, prints the state at T and the
// Fourier analysis of v(n1) at the harmonics of w0 (over a period shortened by 1e-4, as the
// analysis wants its window inside the run).
QString deck(const QString &directory, const std::vector<Circuit> &circuits)
{
    QString text = u"* higher-order networks\n.control\nset fourgridsize=8192\n"_qs;
    for (const Circuit &c : circuits) {
        const HigherOrderDesign &d = c.design;
        const QString path = QDir(directory).filePath(c.name + u".cir"_qs);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QByteArray::fromStdString(higherOrderNetlist(d)));
        const int fastest
            = *std::max_element(d.inputs.multipliers.begin(), d.inputs.multipliers.end());
        text += u"set nfreqs=%1\nsource %2\nrun\n"_qs.arg(fastest + 2).arg(path);
        const QString at = number(d.transferTime.value());
        for (size_t j = 1; j <= d.voltages.size(); ++j)
            text += u"meas tran %1_v%2 find v(n%2) at=%3\n"_qs.arg(c.name).arg(j).arg(at);
        for (size_t j = 1; j <= d.currents.size(); ++j)
            text += u"meas tran %1_i%2 find i(L%2) at=%3\n"_qs.arg(c.name).arg(j).arg(at);
        text
            += u"meas tran %1_peak max v(n%2)\nmeas tran %1_trough min v(n%2)\n"_qs.arg(c.name).arg(
                d.voltages.size());
        const long double f0 = 1.0001L * d.w0.value() / constants::twoPi;
        text += u"fourier %1 v(n1)\nremcirc\ndestroy all\n"_qs.arg(number(f0));
    }
    return text + u"quit\n.endc\n.end\n"_qs;
}

// A value the deck printed; NaN when the simulator printed none, which fails the checks.
double printedValue(const std::map<QString, double> &printed, const QString &key)
{
    const auto found = printed.find(key.toLower());
    if (found == printed.end()) {
        qWarning("ngspice printed no %s", qPrintable(key));
        return std::nan("");
    }
    return found->second;
}

// The energy outside the output capacitor at T, in joules, from the simulated state.
double energyLeft(const Circuit &c, const std::map<QString, double> &printed)
{
    const HigherOrderDesign &d = c.design;
    auto at = [&](const QString &key) { return printedValue(printed, c.name + u"_"_qs + key); };
    const size_t n = d.voltages.size();
    double e = 0;
    for (size_t j = 1; j < n; ++j)
        e += 0.5 * double(d.value("C" + std::to_string(j)).value())
            * std::pow(at(u"v%1"_qs.arg(j)), 2);
    for (size_t j = 1; j <= n; ++j)
        e += 0.5 * double(d.value("L" + std::to_string(j)).value())
            * std::pow(at(u"i%1"_qs.arg(j)), 2);
    if (d.inputs.network == HigherOrderNetwork::Magnifier)
        e += double(d.mutualInductance.value()) * at(u"i1"_qs) * at(u"i2"_qs);
    return e;
}

// The magnitudes of the harmonics 0 .. of each Fourier table in the log, in the order run.
std::vector<std::vector<double>> fourierTables(const QString &log)
{
    std::vector<std::vector<double>> tables;
    const QStringList blocks = log.split(u"Fourier analysis for"_qs);
    static const QRegularExpression row(uR"(^\s*(\d+)\s+(\S+)\s+(\S+)\s)"_qs);
    for (qsizetype b = 1; b < blocks.size(); ++b) {
        std::vector<double> magnitudes;
        for (const QString &line : blocks[b].split(u'\n')) {
            const QRegularExpressionMatch m = row.match(line);
            if (m.hasMatch() && m.captured(1).toInt() == int(magnitudes.size()))
                magnitudes.push_back(m.captured(3).toDouble());
        }
        tables.push_back(magnitudes);
    }
    return tables;
}

// Runs the circuits in batches, several simulator processes at a time; fails the test on a run
// that went wrong. Returns the printed values and the Fourier tables in circuit order.
bool simulate(const std::vector<Circuit> &circuits, const QTemporaryDir &scratch,
              std::map<QString, double> &printed, std::vector<std::vector<double>> &fourier)
{
    constexpr size_t perBatch = 60;
    std::vector<spice::TransientRun> runs;
    for (size_t first = 0; first < circuits.size(); first += perBatch) {
        const std::vector<Circuit> batch(circuits.begin() + first,
                                         circuits.begin()
                                             + std::min(first + perBatch, circuits.size()));
        spice::TransientRun run;
        run.directory = scratch.filePath(u"batch%1"_qs.arg(runs.size()));
        QDir().mkpath(run.directory);
        run.netlist = deck(run.directory, batch);
        runs.push_back(run);
    }
    // Two simulator processes at a time in the suite, four for the whole set.
    const int parallel = qEnvironmentVariableIntValue("TAV4_HIGHER_ORDER_FULL") == 1 ? 4 : 2;
    const QStringList errors = spice::runAll(runs, parallel, 600000);
    for (const QString &error : errors) {
        if (!error.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return false;
        }
    }
    // The extremes print as "name = value at= time".
    static const QRegularExpression extreme(uR"(^(\w+_(?:peak|trough))\s*=\s*(\S+)\s+at=)"_qs,
                                            QRegularExpression::MultilineOption);
    for (const spice::TransientRun &run : runs) {
        if (!spice::readPrinted(run, printed).isEmpty())
            return false;
        const QString log = spice::readLog(run);
        for (auto m = extreme.globalMatch(log); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            printed[match.captured(1).toLower()] = match.captured(2).toDouble();
        }
        for (std::vector<double> &table : fourierTables(log))
            fourier.push_back(std::move(table));
    }
    return fourier.size() == circuits.size();
}

// Every allowed set of the networks up to the limits, from C1 and from L1: all of them with
// TAV4_HIGHER_ORDER_FULL=1 (m <= 40 for three nodes, n <= 16 for four, the same from L1),
// otherwise every set up to 9 (from L1: 13) and every 60th set beyond (from L1: every 15th),
// up to the same limits.
std::vector<Circuit> allowedCircuits()
{
    const bool full = qEnvironmentVariableIntValue("TAV4_HIGHER_ORDER_FULL") == 1;
    std::vector<Circuit> circuits;
    for (const TransferMode mode : { TransferMode::EnergyInC1, TransferMode::EnergyInL1 }) {
        const bool fromL1 = mode == TransferMode::EnergyInL1;
        for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
            const int32_t largest = facts.nodes == 3 ? 40 : 16;
            const int32_t small = fromL1 ? 13 : 9;
            const size_t stride = fromL1 ? 15 : 60;
            size_t index = 0;
            for (const std::vector<int32_t> &set :
                 allowedMultiplierSets(facts.nodes, largest, mode)) {
                if (!full && set.back() > small && index++ % stride != 0)
                    continue;
                HigherOrderInputs in = defaultHigherOrderInputs(facts.network, mode);
                in.multipliers = set;
                circuits.push_back({ designHigherOrder(in), u"c%1"_qs.arg(circuits.size()) });
            }
        }
    }
    return circuits;
}

// The initial energy in joules: of C1 charged to v1, or of L1 carrying i1.
double initialEnergy(const HigherOrderDesign &d)
{
    if (d.inputs.mode == TransferMode::EnergyInL1)
        return 0.5 * double(d.value("L1").value()) * std::pow(double(d.inputs.i1.value()), 2);
    return 0.5 * double(d.value("C1").value()) * std::pow(double(d.inputs.v1.value()), 2);
}

} // namespace

class TestHigherOrderSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void completeTransfer();
    void ruleBreakersLeaveEnergy();
};

void TestHigherOrderSpice::initTestCase()
{
    if (spice::program().isEmpty())
        QSKIP("ngspice is not installed");
}

void TestHigherOrderSpice::completeTransfer()
{
    const std::vector<Circuit> circuits = allowedCircuits();
    QTemporaryDir scratch;
    std::map<QString, double> printed;
    std::vector<std::vector<double>> fourier;
    QVERIFY(simulate(circuits, scratch, printed, fourier));
    size_t shown = 0;
    double lowest = 1;
    for (size_t c = 0; c < circuits.size(); ++c) {
        const HigherOrderDesign &d = circuits[c].design;
        const QString what = QString::fromUtf8(higherOrderFacts(d.inputs.network).name) + u" "_qs
            + QString::fromStdString(multiplierText(d.inputs.multipliers))
            + (d.inputs.mode == TransferMode::EnergyInL1 ? u" from L1"_qs : QString());
        const double share = 1 - energyLeft(circuits[c], printed) / initialEnergy(d);
        lowest = std::min(lowest, share);
        double v1 = 0; // the sum of v1's amplitudes: its scale
        for (const Extended a : d.voltages[0].amplitudes)
            v1 += std::fabs(double(a.value()));
        QVERIFY2(share >= 0.99999, qPrintable(what + u": share %1 at T"_qs.arg(share, 0, 'g', 8)));
        // v1 holds the natural frequencies at the harmonics n_i of w0 and nothing else.
        const std::vector<double> &h = fourier[c];
        const int fastest = d.inputs.multipliers.back();
        QVERIFY2(int(h.size()) >= fastest + 2, qPrintable(what + u": no Fourier table"_qs));
        for (int harmonic = 0; harmonic < fastest + 2; ++harmonic) {
            // The window 1e-4 short of the period spreads each mode to its neighbours by at
            // most |A| n 2e-4 / |h - n|.
            double expected = 0;
            double leakage = 2e-3 * v1;
            for (size_t i = 0; i < d.inputs.multipliers.size(); ++i) {
                const int n = d.inputs.multipliers[i];
                const double amplitude = std::fabs(double(d.voltages[0].amplitudes[i].value()));
                if (n == harmonic)
                    expected = amplitude;
                else
                    leakage += amplitude * n * 2e-4 / std::abs(harmonic - n);
            }
            QVERIFY2(std::fabs(h[harmonic] - expected) < leakage,
                     qPrintable(what
                                + u": harmonic %1 is %2 V, not %3 V"_qs.arg(harmonic)
                                      .arg(h[harmonic])
                                      .arg(expected)));
        }
        if (shown++ < 3)
            qInfo("%s: share %.8f at T", qPrintable(what), share);
    }
    qInfo("%zu networks confirmed, the lowest share at T %.8f", circuits.size(), lowest);
}

// The persymmetric tuning of sets that break the rule: the simulated share at T, and the most
// the output capacitor ever holds in a period, stay well below 1, as the design's own share
// says.
void TestHigherOrderSpice::ruleBreakersLeaveEnergy()
{
    // clang-format off
    const std::vector<std::pair<HigherOrderNetwork, std::vector<int32_t>>> sets {
        { HigherOrderNetwork::Ladder6, { 1, 3, 4 } },   { HigherOrderNetwork::Ladder6, { 2, 3, 5 } },
        { HigherOrderNetwork::Ladder6, { 1, 3, 5 } },   { HigherOrderNetwork::Magnifier, { 1, 3, 4 } },
        { HigherOrderNetwork::Magnifier, { 2, 3, 5 } }, { HigherOrderNetwork::Magnifier, { 1, 3, 5 } },
        { HigherOrderNetwork::Ladder8, { 1, 2, 3, 5 } },
    };
    // From L1: a step of 4, and an even multiplier.
    const std::vector<std::pair<HigherOrderNetwork, std::vector<int32_t>>> fromL1 {
        { HigherOrderNetwork::Ladder6, { 1, 3, 7 } }, { HigherOrderNetwork::Magnifier, { 1, 5, 7 } },
        { HigherOrderNetwork::Ladder6, { 1, 2, 3 } },
    };
    // clang-format on
    std::vector<Circuit> circuits;
    for (const TransferMode mode : { TransferMode::EnergyInC1, TransferMode::EnergyInL1 }) {
        for (const auto &[network, multipliers] :
             mode == TransferMode::EnergyInL1 ? fromL1 : sets) {
            HigherOrderInputs in = defaultHigherOrderInputs(network, mode);
            in.multipliers = multipliers;
            QVERIFY(transferRuleViolation(multipliers, mode));
            circuits.push_back({ designHigherOrder(in, TransferRuleCheck::Skipped),
                                 u"r%1"_qs.arg(circuits.size()) });
        }
    }
    QTemporaryDir scratch;
    std::map<QString, double> printed;
    std::vector<std::vector<double>> fourier;
    QVERIFY(simulate(circuits, scratch, printed, fourier));
    qInfo("network     mode     from  share at T (simulated, designed)  most in the output");
    for (const Circuit &c : circuits) {
        const HigherOrderDesign &d = c.design;
        const double e0 = initialEnergy(d);
        const double share = 1 - energyLeft(c, printed) / e0;
        const double extreme = std::max(std::fabs(printedValue(printed, c.name + u"_peak"_qs)),
                                        std::fabs(printedValue(printed, c.name + u"_trough"_qs)));
        const double most = 0.5 * double(d.value("C" + std::to_string(d.voltages.size())).value())
            * extreme * extreme / e0;
        qInfo("%-10s  %-7s  %s  %.6f  %.6f  %.6f", higherOrderFacts(d.inputs.network).name,
              multiplierText(d.inputs.multipliers).c_str(),
              d.inputs.mode == TransferMode::EnergyInL1 ? "L1" : "C1", share,
              double(d.share.value()), most);
        QVERIFY(std::fabs(share - double(d.share.value())) < 1e-4);
        QVERIFY(share < 0.95);
        QVERIFY(most < 0.99);
    }
}

QTEST_GUILESS_MAIN(TestHigherOrderSpice)
#include "tst_higherorderspice.moc"
