// SPDX-License-Identifier: GPL-3.0-or-later
// The real-parts analyses: sensitivity, worst case, Monte Carlo and standard values, each
// against an independent answer (the curvature of a maximum, a brute-force search, the
// distribution of a single uniform part).
#include "designedrealnetwork.h"
#include "montecarlo.h"
#include "partserror.h"
#include "sensitivity.h"
#include "standardvalues.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

struct DesignCase
{
    const char *tag;
    DesignKind kind;
    bool energyInL1;
    int k;
    int l;
    const char *a;
};

// clang-format off
const DesignCase designCases[] = {
    { "low-pass C1 1,2",        DesignKind::LowPass,      false, 1, 2, "0.5" },
    { "low-pass L1 1,3",        DesignKind::LowPass,      true,  1, 3, "0.5" },
    { "asymmetrical C1 2,3",    DesignKind::Asymmetrical, false, 2, 3, "0.5" },
    { "asymmetrical L1 1,3",    DesignKind::Asymmetrical, true,  1, 3, "0.3" },
    { "symmetrical C1 1,2",     DesignKind::Symmetrical,  false, 1, 2, "0.5" },
    { "symmetrical L1 3,5",     DesignKind::Symmetrical,  true,  3, 5, "0.9" },
    { "transformer C1 1,2",     DesignKind::Transformer,  false, 1, 2, "0.5" },
    { "transformer L1 1,3",     DesignKind::Transformer,  true,  1, 3, "0.5" },
};
// clang-format on

void addDesignRows()
{
    QTest::addColumn<int>("index");
    for (size_t index = 0; index < std::size(designCases); ++index)
        QTest::newRow(designCases[index].tag) << int(index);
}

RealNetwork currentNetwork()
{
    QFETCH(int, index);
    const DesignCase &c = designCases[index];
    return designedNetwork(c.kind, c.energyInL1, c.k, c.l, c.a);
}

QString errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const PartsError &error) {
        return QString::fromStdString(error.message());
    }
    return QString();
}

} // namespace

class TestPartsAnalyses : public QObject
{
    Q_OBJECT

private slots:
    void sensitivityIsQuadraticAtTheDesign_data() { addDesignRows(); }
    void sensitivityIsQuadraticAtTheDesign();
    void sensitivityOfTightCoupling();
    void worstCaseOfOneElement_data() { addDesignRows(); }
    void worstCaseOfOneElement();
    void monteCarloReproducible_data();
    void monteCarloReproducible();
    void monteCarloSummary_data();
    void monteCarloSummary();
    void monteCarloQuantilesOfOneUniformPart_data() { addDesignRows(); }
    void monteCarloQuantilesOfOneUniformPart();
    void monteCarloDraws_data();
    void monteCarloDraws();
    void monteCarloCancelled();
    void badSettings_data();
    void badSettings();
    void bestCombinationIsBruteForceBest_data();
    void bestCombinationIsBruteForceBest();
};

// The design is the maximum of the efficiency, so its loss grows with the square of a small
// change: the loss at 2 % is about 4 times the loss at 1 %.
void TestPartsAnalyses::sensitivityIsQuadraticAtTheDesign()
{
    const RealNetwork network = currentNetwork();
    const std::vector<SensitivityRow> rows = sensitivity(network);
    const std::vector<Element> elements = elementsOf(network);
    QCOMPARE(rows.size(), elements.size() * sensitivitySteps.size());
    for (size_t n = 0; n < rows.size(); ++n) {
        const SensitivityRow &row = rows[n];
        QCOMPARE(row.element, elements[n / sensitivitySteps.size()]);
        QCOMPARE(row.change, sensitivitySteps[n % sensitivitySteps.size()]);
        QVERIFY(row.result);
        QVERIFY(row.result->efficiency < 1);
    }
    for (size_t e = 0; e < elements.size(); ++e) {
        const auto loss = [&](size_t step) {
            return 1 - rows[e * sensitivitySteps.size() + step].result->efficiency;
        };
        // steps 3 and 4 are -1 % and +1 %, 2 and 5 are -2 % and +2 %
        const double ratio = (loss(2) + loss(5)) / (loss(3) + loss(4));
        QVERIFY2(ratio > 3.6 && ratio < 4.4,
                 qPrintable(
                     QStringLiteral("%1: loss ratio %2").arg(elementName(elements[e])).arg(ratio)));
    }
}

// k12 = 0.9950 (1,20): +1 % or more would couple beyond 1, so those rows have no result.
void TestPartsAnalyses::sensitivityOfTightCoupling()
{
    const RealNetwork network = designedNetwork(DesignKind::Transformer, false, 1, 20);
    const std::vector<SensitivityRow> rows = sensitivity(network);
    for (const SensitivityRow &row : rows) {
        if (row.element == Element::k12)
            QCOMPARE(bool(row.result), row.change < 0);
        else
            QVERIFY(row.result);
    }
}

// With a tolerance on one element only, the worst case has two corners: the sensitivity at
// -tol and at +tol, and the lower of them.
void TestPartsAnalyses::worstCaseOfOneElement()
{
    const RealNetwork network = currentNetwork();
    const std::vector<SensitivityRow> rows = sensitivity(network);
    for (const Element element : elementsOf(network)) {
        Tolerances tolerances;
        tolerances.values.fill(0);
        tolerances.of(element) = 0.05;
        const WorstCase worst = worstCase(network, tolerances);
        QCOMPARE(worst.corners, size_t(2));
        double lowest = 2, shortest = 1, longest = 0;
        for (const SensitivityRow &row : rows) {
            if (row.element == element && std::abs(row.change) == 0.05) {
                lowest = std::min(lowest, row.result->efficiency);
                shortest = std::min(shortest, row.result->time);
                longest = std::max(longest, row.result->time);
            }
        }
        QCOMPARE(worst.worst.efficiency, lowest);
        QCOMPARE(worst.shortestTime, shortest);
        QCOMPARE(worst.longestTime, longest);
    }
    const WorstCase all = worstCase(network, Tolerances {});
    QCOMPARE(all.corners, size_t(1) << elementsOf(network).size());
    QVERIFY(all.worst.efficiency <= 1);
}

void TestPartsAnalyses::monteCarloReproducible_data()
{
    QTest::addColumn<int>("distribution");
    QTest::newRow("uniform") << int(Distribution::Uniform);
    QTest::newRow("normal") << int(Distribution::Normal);
}

// The same seed gives the same samples on 1, 3 and all threads; another seed others.
void TestPartsAnalyses::monteCarloReproducible()
{
    QFETCH(int, distribution);
    const RealNetwork network = designedNetwork(DesignKind::Symmetrical, false, 1, 2);
    MonteCarloSettings settings;
    settings.distribution = Distribution(distribution);
    settings.samples = 3001; // not a whole number of blocks
    settings.seed = 0x123456789abcdefULL;
    const MonteCarloResult one = *monteCarlo(network, settings, 1);
    const MonteCarloResult three = *monteCarlo(network, settings, 3);
    const MonteCarloResult all = *monteCarlo(network, settings, 0);
    QVERIFY(one.efficiency == three.efficiency && one.efficiency == all.efficiency);
    QVERIFY(one.time == all.time);
    QCOMPARE(one.quantile1, all.quantile1);
    QVERIFY(one.minimum <= one.quantile1 && one.quantile1 <= one.quantile5
            && one.quantile5 <= one.median && one.median <= one.maximum && one.maximum <= 1);
    QVERIFY(one.shortestTime <= one.meanTime && one.meanTime <= one.longestTime);
    settings.seed += 1;
    QVERIFY(monteCarlo(network, settings, 0)->efficiency != one.efficiency);
}

void TestPartsAnalyses::monteCarloSummary_data()
{
    QTest::addColumn<int>("samples");
    for (const int samples : { 1, 2, 99, 100, 101, 3001 })
        QTest::addRow("%d samples", samples) << samples;
}

// The summary against the sorted samples: each quantile q is the smallest sample with at least
// the share q of the samples at or below it.
void TestPartsAnalyses::monteCarloSummary()
{
    QFETCH(int, samples);
    const RealNetwork network = designedNetwork(DesignKind::LowPass, true, 1, 3);
    MonteCarloSettings settings;
    settings.samples = size_t(samples);
    settings.seed = 7;
    const MonteCarloResult result = *monteCarlo(network, settings, 0);
    std::vector<double> sorted = result.efficiency;
    std::sort(sorted.begin(), sorted.end());
    const auto smallestWithShare = [&](double q) {
        for (size_t i = 0; i < sorted.size(); ++i)
            if (double(i + 1) >= q * double(sorted.size()))
                return sorted[i];
        return sorted.back();
    };
    QCOMPARE(result.minimum, sorted.front());
    QCOMPARE(result.quantile1, smallestWithShare(0.01));
    QCOMPARE(result.quantile5, smallestWithShare(0.05));
    QCOMPARE(result.median, smallestWithShare(0.5));
    QCOMPARE(result.maximum, sorted.back());
}

// One element uniform within +-10 %, all others exact: the share q of the samples at or below
// the q-quantile y must be the share of [-10 %, +10 %] where the sensitivity curve
// efficiency(change) is at or below y, found by bisection on each side of the design.
void TestPartsAnalyses::monteCarloQuantilesOfOneUniformPart()
{
    const RealNetwork network = currentNetwork();
    const Element element = Element::L1;
    MonteCarloSettings settings;
    settings.tolerances.values.fill(0);
    settings.tolerances.of(element) = 0.10;
    settings.samples = 20000;
    settings.seed = 7;
    const MonteCarloResult result = *monteCarlo(network, settings);

    const auto efficiency = [&](double change) {
        return transferEfficiency(withChange(network, element, change)).efficiency;
    };
    // The change where the curve falls to y, between the design (0) and the end (+-10 %).
    const auto crossing = [&](double end, double y) {
        if (efficiency(end) > y)
            return end;
        double inside = 0, outside = end;
        for (int n = 0; n < 50; ++n) {
            const double middle = (inside + outside) / 2;
            (efficiency(middle) > y ? inside : outside) = middle;
        }
        return inside;
    };
    const auto shareAtOrBelow
        = [&](double y) { return 1 - (crossing(0.10, y) - crossing(-0.10, y)) / 0.20; };
    for (const auto &[q, y] : { std::pair { 0.01, result.quantile1 },
                                { 0.05, result.quantile5 },
                                { 0.5, result.median } }) {
        // The sampled share at a quantile has a standard deviation of sqrt(q (1 - q) / N).
        const double allowed = 4 * std::sqrt(q * (1 - q) / double(settings.samples)) + 1e-4;
        QVERIFY2(std::abs(shareAtOrBelow(y) - q) <= allowed,
                 qPrintable(QStringLiteral("quantile %1 at %2: the curve puts %3 below it")
                                .arg(q)
                                .arg(y, 0, 'g', 10)
                                .arg(shareAtOrBelow(y))));
    }
    QVERIFY(result.minimum >= std::min(efficiency(-0.10), efficiency(0.10)) - 1e-12);
}

void TestPartsAnalyses::monteCarloDraws_data()
{
    QTest::addColumn<int>("distribution");
    QTest::addColumn<double>("deviation"); // the standard deviation of a draw over the tolerance
    // Normal with the tolerance at 3 sigma, the parts beyond it screened out: the normal
    // truncated at +-3, sigma^2 (1 - 2*3*phi(3) / (2*Phi(3) - 1)).
    const double phi3 = std::exp(-4.5) / std::sqrt(2 * M_PI);
    const double inside = std::erf(3 / std::sqrt(2.0));
    QTest::newRow("normal") << int(Distribution::Normal) << std::sqrt(1 - 6 * phi3 / inside) / 3;
    QTest::newRow("uniform") << int(Distribution::Uniform) << 1 / std::sqrt(3.0);
}

// The drawn deviations themselves: each element's spread as its distribution has it, none
// beyond its tolerance, and the efficiencies of the Monte Carlo those of these very parts.
void TestPartsAnalyses::monteCarloDraws()
{
    QFETCH(int, distribution);
    QFETCH(double, deviation);
    const RealNetwork network = designedNetwork(DesignKind::Transformer, false, 1, 2);
    MonteCarloSettings settings;
    settings.distribution = Distribution(distribution);
    settings.tolerances.of(Element::L1) = 0.10;
    settings.tolerances.of(Element::C2) = 0.01;
    settings.tolerances.of(Element::k12) = 0.02;
    settings.samples = 20000;
    settings.seed = 5;
    std::vector<RealNetwork> parts;
    for (size_t block = 0; parts.size() < settings.samples; ++block) {
        const std::vector<RealNetwork> more = monteCarloParts(network, settings, block);
        QVERIFY(!more.empty());
        parts.insert(parts.end(), more.begin(), more.end());
    }
    QCOMPARE(parts.size(), settings.samples);

    const double n = double(parts.size());
    for (const Element element : elementsOf(network)) {
        const double tolerance = settings.tolerances.of(element);
        double sum = 0, squares = 0, largest = 0;
        for (const RealNetwork &part : parts) {
            const double change = part.value(element) / network.value(element) - 1;
            sum += change;
            squares += change * change;
            largest = std::max(largest, std::abs(change));
        }
        const double mean = sum / n;
        const double spread = std::sqrt(squares / n - mean * mean);
        const QByteArray what = QByteArray(elementName(element)) + ": standard deviation "
            + QByteArray::number(spread / tolerance) + " of the tolerance, largest "
            + QByteArray::number(largest / tolerance);
        // The spread of 20,000 draws is within about 0.5 % of its own; the mean within 0.7 %
        // of the spread.
        QVERIFY2(std::abs(spread / (deviation * tolerance) - 1) < 0.03, what);
        QVERIFY2(std::abs(mean) < 0.03 * deviation * tolerance, what);
        QVERIFY2(largest <= tolerance * (1 + 1e-12), what);
        QVERIFY2(largest > 0.9 * tolerance, what); // and they reach out to it
    }

    const MonteCarloResult result = *monteCarlo(network, settings, 2);
    for (size_t sample = 0; sample < parts.size(); sample += 97)
        QCOMPARE(result.efficiency[sample], transferEfficiency(parts[sample]).efficiency);
}

void TestPartsAnalyses::monteCarloCancelled()
{
    const RealNetwork network = designedNetwork(DesignKind::LowPass, false, 1, 2);
    MonteCarloSettings settings;
    settings.samples = 1000000;
    MonteCarloControl control;
    control.cancel = true;
    QVERIFY(!monteCarlo(network, settings, 0, &control));
    QCOMPARE(control.done.load(), size_t(0));
}

void TestPartsAnalyses::badSettings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<int>("element");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<qulonglong>("samples");
    QTest::addColumn<QString>("message");
    const int lowPass = int(DesignKind::LowPass), transformer = int(DesignKind::Transformer);
    // clang-format off
    QTest::newRow("negative tolerance")       << lowPass << 1 << 2 << int(Element::C1) << -0.01 << 10ULL << "The tolerance of C1 must lie between 0 and 50 %";
    QTest::newRow("tolerance above 50 %")     << lowPass << 1 << 2 << int(Element::L2) << 0.51 << 10ULL << "The tolerance of L2 must lie between 0 and 50 %";
    QTest::newRow("tolerance not a number")   << lowPass << 1 << 2 << int(Element::L1) << double(NAN) << 10ULL << "The tolerance of L1 must lie between 0 and 50 %";
    QTest::newRow("k12 coupled beyond 1")     << transformer << 1 << 20 << int(Element::k12) << 0.02 << 10ULL << "The tolerance of k12 takes the coupling to 1 or beyond";
    QTest::newRow("zero samples")             << lowPass << 1 << 2 << int(Element::C1) << 0.05 << 0ULL << "The number of samples must be at least 1";
    QTest::newRow("too many samples")         << lowPass << 1 << 2 << int(Element::C1) << 0.05 << 10000001ULL << "The number of samples must be at most 10000000";
    QTest::newRow("50 % is allowed")          << lowPass << 1 << 2 << int(Element::C2) << 0.5 << 10ULL << "";
    QTest::newRow("no k12 in the low-pass")   << lowPass << 1 << 2 << int(Element::k12) << 0.9 << 10ULL << "";
    // clang-format on
}

// Refused settings raise their message before anything runs, in the worst case and the
// Monte Carlo alike.
void TestPartsAnalyses::badSettings()
{
    QFETCH(int, kind);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(int, element);
    QFETCH(double, tolerance);
    QFETCH(qulonglong, samples);
    QFETCH(QString, message);
    const RealNetwork network = designedNetwork(DesignKind(kind), false, k, l);
    MonteCarloSettings settings;
    settings.tolerances.of(Element(element)) = tolerance;
    settings.samples = samples;
    QCOMPARE(errorOf([&] { monteCarlo(network, settings); }), message);
    if (samples > 0 && samples <= largestSampleCount)
        QCOMPARE(errorOf([&] { worstCase(network, settings.tolerances); }), message);
}

void TestPartsAnalyses::bestCombinationIsBruteForceBest_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("series");
    for (size_t index = 0; index < std::size(designCases); ++index)
        for (const ESeries series : { ESeries::E6, ESeries::E24, ESeries::E96 })
            QTest::addRow("%s %s", designCases[index].tag, seriesName(series))
                << int(index) << int(series);
}

// Every combination of the series values within two steps of each computed element, tried
// one by one: the best of those made of neighbours is the reported one. The retuned L1 is
// a maximum of the efficiency over L1 and at least as good as the standard L1.
void TestPartsAnalyses::bestCombinationIsBruteForceBest()
{
    const RealNetwork network = currentNetwork();
    QFETCH(int, series);
    const StandardValues result = standardValues(network, ESeries(series));
    const std::vector<Element> computed = computedElements(network);
    QCOMPARE(result.rows.size(), computed.size());

    // Candidates per element: the two series values on each side of it, from the decades
    // around it.
    std::vector<std::vector<double>> candidates;
    for (const StandardValueRow &row : result.rows) {
        QVERIFY(row.lower <= row.design * (1 + 1e-9) && row.upper >= row.design * (1 - 1e-9));
        std::vector<double> all;
        const double decade = std::pow(10.0, std::floor(std::log10(row.design)));
        for (const double scale : { decade / 10, decade, decade * 10 }) {
            for (const int value : seriesValues(ESeries(series)))
                all.push_back(value * scale / seriesValues(ESeries(series)).front());
        }
        std::sort(all.begin(), all.end());
        const size_t above = size_t(
            std::lower_bound(all.begin(), all.end(), row.design * (1 - 1e-9)) - all.begin());
        candidates.emplace_back(all.begin() + long(above) - 2, all.begin() + long(above) + 2);
        if (std::abs(all[above] / row.design - 1) < 1e-9) // a series value: itself and around
            candidates.back().push_back(all[above + 2]);
    }
    double bestOfNeighbours = -1;
    std::vector<double> chosen;
    std::vector<size_t> pick(candidates.size(), 0);
    for (;;) {
        RealNetwork trial = network;
        bool neighboursOnly = true;
        for (size_t n = 0; n < pick.size(); ++n) {
            const double value = candidates[n][pick[n]];
            trial.value(result.rows[n].element) = value;
            const double design = result.rows[n].design;
            const bool below = value <= design * (1 + 1e-9);
            // A neighbour: no candidate lies between it and the design value.
            for (const double other : candidates[n]) {
                if (below ? (other > value * (1 + 1e-9) && other <= design * (1 + 1e-9))
                          : (other < value * (1 - 1e-9) && other >= design * (1 - 1e-9)))
                    neighboursOnly = false;
            }
        }
        if (neighboursOnly) {
            const double efficiency = transferEfficiency(trial).efficiency;
            if (efficiency > bestOfNeighbours) {
                bestOfNeighbours = efficiency;
                chosen.clear();
                for (size_t n = 0; n < pick.size(); ++n)
                    chosen.push_back(candidates[n][pick[n]]);
            }
        }
        size_t digit = 0;
        while (digit < pick.size() && ++pick[digit] == candidates[digit].size())
            pick[digit++] = 0;
        if (digit == pick.size())
            break;
    }
    QCOMPARE(result.best.efficiency, bestOfNeighbours);
    for (size_t n = 0; n < chosen.size(); ++n)
        QVERIFY(std::abs(result.rows[n].chosen / chosen[n] - 1) < 1e-12);

    RealNetwork retuned = network;
    for (const StandardValueRow &row : result.rows)
        retuned.value(row.element) = row.chosen;
    retuned.value(Element::L1) = result.retunedL1;
    QCOMPARE(transferEfficiency(retuned).efficiency, result.retuned.efficiency);
    QVERIFY(result.retuned.efficiency >= result.best.efficiency - 1e-12);
    for (const double change : { -0.1, -1e-2, -1e-3, -1e-5, 1e-5, 1e-3, 1e-2, 0.1 }) {
        const double nearby
            = transferEfficiency(withChange(retuned, Element::L1, change)).efficiency;
        QVERIFY2(nearby <= result.retuned.efficiency + 1e-12,
                 qPrintable(QStringLiteral("L1 changed by %1: %2 against %3")
                                .arg(change)
                                .arg(nearby, 0, 'g', 15)
                                .arg(result.retuned.efficiency, 0, 'g', 15)));
    }
}

QTEST_GUILESS_MAIN(TestPartsAnalyses)
#include "tst_partsanalyses.moc"
