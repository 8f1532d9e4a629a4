// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check of the four designs with the circuit simulator ngspice: the exported netlist of
// the designed network, simulated unchanged from its initial state, must follow the exported
// waveform table (the closed forms that the waveform window plots), and ngspice must read
// back the element values as designed.
#include "designs.h"
#include "faults.h"
#include "netlist.h"
#include "ngspice.h"
#include "synthesis.h"
#include "waveformcsv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

namespace {

struct Design
{
    const char *name;
    DesignKind kind;
    bool capacitive;
    // The capacitance that ends up holding the energy, as the design's gain takes it (F).
    long double (*outputCapacitance)(const DesignState &state);
};

const Design designs[] = {
    { "low-pass", DesignKind::LowPass, false, [](const DesignState &s) { return s.C2.value(); } },
    { "asymmetrical", DesignKind::Asymmetrical, true,
      [](const DesignState &s) {
          return s.C3.value() + s.C2.value() * s.C1.value() / (s.C2.value() + s.C1.value());
      } },
    { "symmetrical", DesignKind::Symmetrical, true,
      [](const DesignState &s) { return s.C3.value() + s.C2.value(); } },
    { "transformer", DesignKind::Transformer, false,
      [](const DesignState &s) { return s.C2.value(); } },
};

struct Pair
{
    int k;
    int l;
};

// clang-format off
const std::vector<Pair> pairsEnergyInC1 = { {1, 2}, {2, 3}, {1, 4}, {3, 4}, {9, 10}, {19, 20}, {20, 21} };
const std::vector<Pair> pairsEnergyInL1 = { {1, 3}, {3, 5}, {1, 7}, {17, 19}, {19, 21} };
// clang-format on
const QStringList fractionsInC3 = { "0", "0.5", "0.9" }; // texts of Ea

// The simulator's vectors, in this order: the exported netlist's node "in" carries v1 and
// node "out" v2; i(l1) and i(l2) run in the directions of the closed-form i1 and i2.
const QStringList vectors = { "v(in)", "i(l1)", "v(out)", "i(l2)" };
const char *const traceNames[] = { "v1", "i1", "v2", "i2" };

// The exported waveform table: the times and the four traces in the order of `vectors`.
struct ExportedTable
{
    std::vector<double> t;
    std::array<std::vector<double>, 4> traces;
};

QString parseCsv(const std::string &csv, ExportedTable &table)
{
    const QList<QByteArray> rows = QByteArray::fromStdString(csv).split('\n');
    if (rows.isEmpty() || rows[0] != "t (s),v1 (V),i1 (A),v2 (V),i2 (A)\r")
        return QStringLiteral("unexpected CSV header");
    for (qsizetype row = 1; row < rows.size(); ++row) {
        if (rows[row].isEmpty())
            continue;
        const QList<QByteArray> fields = rows[row].chopped(1).split(',');
        if (fields.size() != 5)
            return QStringLiteral("CSV row %1 has %2 fields").arg(row).arg(fields.size());
        double values[5];
        for (int column = 0; column < 5; ++column) {
            const QByteArray &field = fields[column];
            const auto [end, error] = std::from_chars(
                field.constData(), field.constData() + field.size(), values[column]);
            if (error != std::errc() || end != field.constData() + field.size())
                return QStringLiteral("CSV field \"%1\" is no number")
                    .arg(QString::fromLatin1(field));
        }
        table.t.push_back(values[0]);
        for (int trace = 0; trace < 4; ++trace)
            table.traces[size_t(trace)].push_back(values[trace + 1]);
    }
    return QString();
}

struct Case
{
    const Design *design = nullptr;
    bool energyInL1 = false;
    Pair pair {};
    QString a; // text of the C3 share, capacitive designs only
    QString tag;

    QString failure; // why the case has no simulation to compare
    QString valuesFailure; // why it has no read-back element values
    DesignState state;
    ExportedTable exported;
    std::vector<std::string> log;
    spice::TransientRun run;
    spice::Table table;
    spice::TransientRun valuesRun;
    std::map<QString, double> values; // read back by ngspice
    spice::TransientRun plainRun; // the netlist without a control block, as LTspice reads it
    QString plainFailure;
};

// The exported netlist with a control block that prints the element values as ngspice holds
// them once the circuit is set up: C and L, and for the coupling the mutual inductance
// k12 * sqrt(L1 * L2) that ngspice keeps in its place.
QString valuesNetlist(const Case &c)
{
    QString netlist = QString::fromStdString(spiceNetlist(c.state, c.design->kind));
    QStringList names = { "c1", "l1", "c2", "l2" };
    if (c.state.C3 != 0)
        names << "c3";
    QString block = QStringLiteral(".control\nset numdgt=17\nop\n");
    for (const QString &name : names)
        block += QStringLiteral("let %1v = @%1[%2]\n")
                     .arg(name, name.startsWith('c') ? "capacitance" : "inductance");
    if (c.design->kind == DesignKind::Transformer) {
        block += QStringLiteral("let k12v = @k12[coefficient]\n");
        names << "k12";
    }
    for (const QString &name : names)
        block += QStringLiteral("print %1v\n").arg(name);
    block += QStringLiteral("quit\n.endc\n.end\n");
    netlist.replace(QStringLiteral(".end\n"), block);
    return netlist;
}

struct Worst
{
    double value = 0;
    QString where;

    void take(double candidate, const QString &at)
    {
        if (candidate >= value) {
            value = candidate;
            where = at;
        }
    }
};

} // namespace

class TestSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void waveforms_data();
    void waveforms();
    void energyTransfer_data();
    void energyTransfer();
    void elementValues_data();
    void elementValues();
    void plainNetlistRuns_data();
    void plainNetlistRuns();
    void cleanupTestCase();

private:
    void addRows();
    const Case &currentCase();

    QTemporaryDir m_dir;
    QString m_previousDir;
    std::vector<Case> m_cases;
    // Per "design, mode": the worst waveform deviation (fraction of the trace's peak) and the
    // worst departure of the output energy from the initial energy (fraction).
    std::map<std::pair<const Design *, bool>, Worst> m_worstDeviation;
    std::map<std::pair<const Design *, bool>, Worst> m_worstEnergy;
};

void TestSpice::initTestCase()
{
    if (spice::program().isEmpty())
        QFAIL("ngspice is not installed; the circuit-simulator cross-check needs it "
              "(Debian package ngspice, installed by tools/install-deps.sh test)");
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path())); // the designs write their value files here

    for (const Design &design : designs) {
        const bool capacitive = design.capacitive;
        for (const bool energyInL1 : { false, true }) {
            for (const Pair pair : energyInL1 ? pairsEnergyInL1 : pairsEnergyInC1) {
                for (const QString &a : capacitive ? fractionsInC3 : QStringList { QString() }) {
                    Case c;
                    c.design = &design;
                    c.energyInL1 = energyInL1;
                    c.pair = pair;
                    c.a = a;
                    c.tag = QStringLiteral("%1 %2 %3,%4")
                                .arg(design.name, energyInL1 ? "L1" : "C1")
                                .arg(pair.k)
                                .arg(pair.l);
                    if (capacitive)
                        c.tag += QStringLiteral(" a=%1").arg(a);
                    m_cases.push_back(c);
                }
            }
        }
    }

    for (size_t index = 0; index < m_cases.size(); ++index) {
        Case &c = m_cases[index];
        InputTexts texts; // the main window's defaults
        texts.k = std::to_string(c.pair.k);
        texts.l = std::to_string(c.pair.l);
        texts.transferMode = c.energyInL1 ? TransferMode::EnergyInL1 : TransferMode::EnergyInC1;
        if (!c.a.isEmpty())
            texts.a = c.a.toStdString();
        try {
            if (!designProcedure(c.design->kind)(
                    c.state, texts, [&c](const std::string &line) { c.log.push_back(line); }, {}))
                c.failure = QStringLiteral("the design did not complete: \"%1\"")
                                .arg(c.log.empty() ? QString() : QString::fromLatin1(c.log.back()));
            else
                c.failure = parseCsv(waveformCsv(c.state), c.exported);
        } catch (const Fault &fault) {
            c.failure = QStringLiteral("the design faulted: %1")
                            .arg(QString::fromStdString(fault.message()));
        }

        spice::TransientRun &run = c.run;
        run.directory = m_dir.filePath(QString::number(index));
        QVERIFY(QDir().mkpath(run.directory));
        run.vectors = vectors;
        c.valuesRun.directory = run.directory + QStringLiteral("-values");
        QVERIFY(QDir().mkpath(c.valuesRun.directory));
        c.plainRun.directory = run.directory + QStringLiteral("-plain");
        QVERIFY(QDir().mkpath(c.plainRun.directory));
        if (c.failure.isEmpty()) {
            // The netlist as exported, its control block writing the table the run reads.
            run.netlist = QString::fromStdString(
                spiceNetlist(c.state, c.design->kind, { true, spice::transientTableName }));
            run.tStop = c.exported.t.back();
            c.valuesRun.netlist = valuesNetlist(c);
            c.plainRun.netlist = QString::fromStdString(spiceNetlist(c.state, c.design->kind));
        }
    }

    QElapsedTimer timer;
    timer.start();
    std::vector<size_t> simulated;
    std::vector<spice::TransientRun> toRun;
    for (size_t index = 0; index < m_cases.size(); ++index) {
        if (m_cases[index].failure.isEmpty()) {
            simulated.push_back(index);
            toRun.push_back(m_cases[index].run);
            toRun.push_back(m_cases[index].valuesRun);
            toRun.push_back(m_cases[index].plainRun);
        }
    }
    const QStringList errors = spice::runAll(toRun, QThread::idealThreadCount(), 60000);
    qInfo("ngspice: %zu runs of exported netlists in %.1f s", toRun.size(),
          timer.elapsed() / 1000.0);
    for (size_t n = 0; n < simulated.size(); ++n) {
        Case &c = m_cases[simulated[n]];
        c.failure = errors[qsizetype(3 * n)];
        if (c.failure.isEmpty())
            c.failure = spice::readTable(c.run, c.table);
        c.valuesFailure = errors[qsizetype(3 * n + 1)];
        c.plainFailure = errors[qsizetype(3 * n + 2)];
        if (c.plainFailure.isEmpty()
            && !spice::readLog(c.plainRun).contains(QStringLiteral("Fourier analysis for v(out)")))
            c.plainFailure
                = QStringLiteral("no Fourier analysis in:\n") + spice::readLog(c.plainRun);
        if (c.valuesFailure.isEmpty())
            c.valuesFailure = spice::readPrinted(c.valuesRun, c.values);
    }
    for (Case &c : m_cases) {
        if (c.valuesFailure.isEmpty() && !c.failure.isEmpty())
            c.valuesFailure = c.failure;
        if (c.plainRun.netlist.isEmpty())
            c.plainFailure = c.failure;
    }
}

void TestSpice::addRows()
{
    QTest::addColumn<int>("index");
    for (size_t index = 0; index < m_cases.size(); ++index)
        QTest::newRow(m_cases[index].tag.toLatin1().constData()) << int(index);
}

const Case &TestSpice::currentCase()
{
    QFETCH(int, index);
    return m_cases[size_t(index)];
}

void TestSpice::waveforms_data()
{
    addRows();
}

// Every trace within 0.1 % of its peak at all 301 times of the exported table.
void TestSpice::waveforms()
{
    const Case &c = currentCase();
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    QCOMPARE(int(c.exported.t.size()), waveformIntervals + 1);
    const auto key = std::make_pair(c.design, c.energyInL1);
    for (int trace = 0; trace < 4; ++trace) {
        const std::vector<double> &closed = c.exported.traces[size_t(trace)];
        double peak = 0;
        for (const double sample : closed)
            peak = std::max(peak, std::abs(sample));
        QVERIFY2(peak > 0, traceNames[trace]);
        double worst = 0;
        int worstSample = 0;
        for (int sample = 0; sample <= waveformIntervals; ++sample) {
            // Sign and all: the netlist starts where the plot does.
            const double simulated = c.table.at(trace, c.exported.t[size_t(sample)]);
            const double deviation = std::abs(simulated - closed[size_t(sample)]);
            if (deviation > worst) {
                worst = deviation;
                worstSample = sample;
            }
        }
        m_worstDeviation[key].take(worst / peak,
                                   QStringLiteral("%1 %2").arg(c.tag, traceNames[trace]));
        QVERIFY2(worst <= 1e-3 * peak,
                 qPrintable(QStringLiteral("%1 deviates by %2 % of its peak %3 at sample %4 "
                                           "(simulated %5, closed form %6)")
                                .arg(traceNames[trace])
                                .arg(100 * worst / peak)
                                .arg(peak)
                                .arg(worstSample)
                                .arg(c.table.at(trace, c.exported.t[size_t(worstSample)]))
                                .arg(closed[size_t(worstSample)])));
    }
}

void TestSpice::energyTransfer_data()
{
    addRows();
}

// At the reported energy transfer time the output capacitance of the gain holds the initial
// energy, and v2 is +gain times the initial value.
void TestSpice::energyTransfer()
{
    const Case &c = currentCase();
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    const DesignState &s = c.state;

    const std::string prefix = "Energy transfer time: ";
    const std::string suffix = " \xb5s";
    double reported = -1; // seconds
    for (const std::string &line : c.log) {
        if (line.starts_with(prefix) && line.ends_with(suffix))
            reported = QByteArray::fromStdString(
                           line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()))
                           .trimmed()
                           .toDouble()
                * 1e-6;
    }
    // The closed forms reach v2 = +gain x initial at sample 150 (energy in C1) or 75 (in L1);
    // the report rounds that time to 0.1 ns.
    const double expected = c.exported.t[c.energyInL1 ? 75 : 150];
    QVERIFY2(
        std::abs(reported - expected) <= 0.51e-10,
        qPrintable(QStringLiteral("reported %1 s, expected %2 s").arg(reported).arg(expected)));

    const double v2 = c.table.at(2, reported);
    const double initial = double(c.energyInL1 ? s.i1Initial.value() : s.v1Initial.value());
    const double gain
        = double(c.energyInL1 ? s.transresistanceGain.value() : s.voltageGain.value());
    double initialEnergy = 0; // joules
    if (c.energyInL1)
        initialEnergy = 0.5 * double(s.L1.value()) * initial * initial;
    else if (c.design->capacitive)
        initialEnergy = 0.5 * double((s.C1 + s.C2).value()) * initial * initial;
    else
        initialEnergy = 0.5 * double(s.C1.value()) * initial * initial;
    const double outputEnergy = 0.5 * double(c.design->outputCapacitance(s)) * v2 * v2;
    const double share = outputEnergy / initialEnergy;

    const auto key = std::make_pair(c.design, c.energyInL1);
    m_worstEnergy[key].take(std::abs(1 - share), c.tag);
    QVERIFY2(share >= 0.999 && share <= 1.001,
             qPrintable(QStringLiteral("the output holds %1 % of the initial energy")
                            .arg(100 * share, 0, 'f', 4)));
    // The netlist starts where the plot does, so v2 ends positive as the plot's does.
    QVERIFY2(
        std::abs(v2 - gain * initial) <= 1e-3 * gain * initial,
        qPrintable(
            QStringLiteral("v2 = %1 V, gain x initial value = %2 V").arg(v2).arg(gain * initial)));
}

void TestSpice::elementValues_data()
{
    addRows();
}

// ngspice holds each element value of the netlist as the double nearest to the design's
// value: the exported digits read back exactly; the coupling as its mutual inductance.
void TestSpice::elementValues()
{
    const Case &c = currentCase();
    QVERIFY2(c.valuesFailure.isEmpty(), qPrintable(c.valuesFailure));
    const DesignState &s = c.state;
    std::map<QString, double> expected = { { "c1v", double(s.C1.value()) },
                                           { "l1v", double(s.L1.value()) },
                                           { "c2v", double(s.C2.value()) },
                                           { "l2v", double(s.L2.value()) } };
    if (s.C3 != 0)
        expected["c3v"] = double(s.C3.value());
    for (const auto &[name, value] : expected) {
        QVERIFY2(c.values.count(name), qPrintable(name));
        QCOMPARE(c.values.at(name), value);
    }
    if (c.design->kind == DesignKind::Transformer) {
        const double mutual
            = double(s.k12.value()) * std::sqrt(double(s.L1.value()) * double(s.L2.value()));
        QVERIFY(c.values.count("k12v"));
        // A few units in the last place: ngspice forms the product in its own order.
        QVERIFY2(std::abs(c.values.at("k12v") - mutual) <= 1e-15 * mutual,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(c.values.at("k12v"), 0, 'g', 17)
                                .arg(mutual, 0, 'g', 17)));
    }
}

void TestSpice::plainNetlistRuns_data()
{
    addRows();
}

// The netlist without its control block runs in "ngspice -b" as it is: the analysis and the
// Fourier table of v1 and v2, exit status 0.
void TestSpice::plainNetlistRuns()
{
    const Case &c = currentCase();
    QVERIFY2(c.plainFailure.isEmpty(), qPrintable(c.plainFailure));
}

void TestSpice::cleanupTestCase()
{
    for (const Design &design : designs) {
        for (const bool energyInL1 : { false, true }) {
            const auto key = std::make_pair(&design, energyInL1);
            const Worst &deviation = m_worstDeviation[key];
            const Worst &energy = m_worstEnergy[key];
            if (deviation.where.isEmpty()) {
                qInfo("%s, energy in %s: nothing compared", design.name, energyInL1 ? "L1" : "C1");
                continue;
            }
            qInfo("%s, energy in %s: worst deviation %.5f %% of the trace's peak (%s); output "
                  "energy within %.5f %% of the initial energy (%s)",
                  design.name, energyInL1 ? "L1" : "C1", 100 * deviation.value,
                  qPrintable(deviation.where), 100 * energy.value, qPrintable(energy.where));
        }
    }
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
}

QTEST_GUILESS_MAIN(TestSpice)
#include "tst_spice.moc"
