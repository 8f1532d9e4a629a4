// SPDX-License-Identifier: GPL-3.0-or-later
// The secondary in place against the circuit simulator: its chain of sections (coupled coils
// and the capacitances between their ends) written as a netlist and driven by a small-signal
// current into the top; the peak of the top's voltage is the first resonance, and the voltage
// along the winding there is the model's profile.
#include "acsweep.h"
#include "insitu.h"
#include "ngspice.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int timeoutMs = 60000;
constexpr int sections = 12;

QString number(long double value)
{
    return QString::number(double(value), 'g', 17);
}

// End 0 is the ground, end k the top of section k; 1 mOhm in series with each section keeps
// the peak finite without moving it measurably.
QStringList chainNetlist(const SectionedSecondary &chain)
{
    const size_t n = chain.firstTurn.size();
    const auto end = [](size_t k) { return k == 0 ? u"0"_s : u"e%1"_s.arg(k); };
    QStringList lines { u"I1 0 e%1 AC 1"_s.arg(n) };
    for (size_t i = 0; i < n; ++i) {
        lines << u"L%1 %2 m%1 %3"_s.arg(i + 1).arg(end(i), number(chain.L[i * n + i]));
        lines << u"R%1 m%1 %2 1e-3"_s.arg(i + 1).arg(end(i + 1));
        for (size_t j = i + 1; j < n; ++j) {
            const long double k
                = chain.L[i * n + j] / std::sqrt(chain.L[i * n + i] * chain.L[j * n + j]);
            lines << u"K%1_%2 L%1 L%2 %3"_s.arg(i + 1).arg(j + 1).arg(number(k));
        }
    }
    // The capacitance matrix as capacitors: -C_kl between ends k and l, the row's sum to the
    // ground (negative where the top load draws the charge of a low end).
    for (size_t k = 0; k < n; ++k) {
        long double ground = 0;
        for (size_t l = 0; l < n; ++l) {
            ground += chain.C[k * n + l];
            if (l > k)
                lines << u"C%1_%2 %3 %4 %5"_s.arg(k + 1).arg(l + 1).arg(
                    end(k + 1), end(l + 1), number(-chain.C[k * n + l]));
        }
        lines << u"C%1 %2 0 %3"_s.arg(k + 1).arg(end(k + 1), number(ground));
    }
    return lines;
}

} // namespace

class TestInSituSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resonanceAndProfile_data();
    void resonanceAndProfile();
};

void TestInSituSpice::initTestCase()
{
    if (spice::program().isEmpty())
        QSKIP("ngspice is not installed");
}

void TestInSituSpice::resonanceAndProfile_data()
{
    QTest::addColumn<int>("load"); // 0 none, 1 a toroid
    QTest::newRow("bare, on the ground") << 0;
    QTest::newRow("toroid, on a base") << 1;
}

void TestInSituSpice::resonanceAndProfile()
{
    QFETCH(int, load);
    SecondaryInPlace secondary;
    secondary.coil = { 0.16L, 1000, 0.6e-3L, 0.5e-3L };
    if (load) {
        secondary.base = 0.3L;
        secondary.topLoad = TopLoad { TopLoadKind::Toroid, 0.6096L, 0.1524L, {} };
        secondary.gap = 0.02L;
    }
    const SectionedSecondary chain = sectionedSecondary(secondary, sections);
    const InPlaceFigures figures = secondaryInPlace(secondary, sections);
    const QStringList netlist = chainNetlist(chain);
    const double f = double(figures.frequency);
    const QString sweep = u"lin 2001 %1 %2"_s.arg(f * 0.995, 0, 'g', 17).arg(f * 1.005, 0, 'g', 17);
    // The top's voltage and the middle end's, over the same frequencies.
    QTemporaryDir topDir, middleDir;
    const std::vector<spice::AcSweep> sweeps {
        { topDir.path(), netlist, sweep, u"vm(e%1)"_s.arg(sections) },
        { middleDir.path(), netlist, sweep, u"vm(e%1)"_s.arg(sections / 2) },
    };
    QCOMPARE(spice::runSweeps(sweeps, timeoutMs), QStringList({ QString(), QString() }));
    spice::Spectrum top, middle;
    QCOMPARE(spice::readSpectrum(sweeps[0], top), QString());
    QCOMPARE(spice::readSpectrum(sweeps[1], middle), QString());
    const double peak = spice::peakFrequency(top);
    qInfo("%s: peak %.9g Hz, model %.9g Hz", QTest::currentDataTag(), peak, f);
    QVERIFY(std::fabs(peak / f - 1) < 1e-6);
    const size_t at = spice::highestSample(top);
    const double ratio = middle.magnitude[at] / top.magnitude[at];
    QVERIFY2(std::fabs(ratio - double(figures.voltage[sections / 2].value)) < 1e-4,
             qPrintable(QString::number(ratio)));
}

QTEST_GUILESS_MAIN(TestInSituSpice)
#include "tst_insituspice.moc"
