// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table: its pairs, its rows against single design runs, its faults and its CSV.
#include "designs.h"
#include "faults.h"
#include "modecolumns.h"
#include "modetable.h"
#include "synthesis.h"

#include <QTest>

#include <charconv>
#include <sstream>

using namespace Qt::StringLiterals;

namespace {

// One design run as a design button makes it, then the synthesis as a paint makes it.
struct SingleRun
{
    // Passed by reference into the design procedure, so after a fault it holds whatever was set
    // before the throw. Read it and waves only when fault is empty.
    DesignState state;
    WaveformSet waves;
    // Empty means the run completed. It holds either the fault's message or the word "refused",
    // when the procedure returned false without throwing.
    QString fault;
};

// Makes the reference result for one pair without going through buildModeTable. texts is taken by
// value, so setting k and l here does not change the caller's inputs.
SingleRun singleRun(DesignKind kind, InputTexts texts, MultiplierPair pair)
{
    // The multipliers go in as text like the other inputs, replacing whatever k and l the caller's
    // texts held.
    texts.k = std::to_string(pair.k);
    texts.l = std::to_string(pair.l);
    SingleRun run;
    try {
        // The synthesis stays inside the same try block, so a fault it throws counts as the fault
        // of the run, just like one from the design procedure.
        const bool completed
            = designProcedure(kind)(run.state, texts, [](const std::string &) {}, { false, {} });
        if (!completed)
            run.fault = u"refused"_s;
        else
            run.waves = synthesizeWaveforms(run.state, CurrentUnit::Amperes);
    } catch (const Fault &fault) {
        // The full stop is part of the comparison: rowsEqualSingleRuns expects this text to equal
        // the row's message exactly.
        run.fault = QString::fromStdString(withFullStop(fault.message()));
    }
    return run;
}

// Sets the transfer mode alone; the other fields keep the defaults of InputTexts.
InputTexts inputsOfMode(TransferMode mode)
{
    InputTexts texts;
    texts.transferMode = mode;
    return texts;
}

// Splits one CSV record, given without its line end, into unquoted fields. A comma separates
// fields only outside quotes, so 1,"a, ""b""" gives the two fields 1 and a, "b".
std::vector<std::string> splitCsvLine(const std::string &line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character. The increment consumes
            // the second one, which would otherwise be taken as the closing quote.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                field += line[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here. A line ending in a comma therefore
    // gives an empty last field, as a row with an empty fault needs.
    fields.push_back(field);
    return fields;
}

} // namespace

class TestModeTable : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void rowsEqualSingleRuns_data();
    void rowsEqualSingleRuns();
    void faultingRows_data();
    void faultingRows();
    void columns();
    void csvReadsBack();
};

void TestModeTable::pairs_data()
{
    QTest::addColumn<bool>("energyInL1");
    QTest::addColumn<int>("maxL");
    // A null string means that the list is not compared, just the count and the rules each pair
    // must keep.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");

    // clang-format off
    QTest::newRow("C1 to C2 up to 5") << false << 5 << u"1,2 2,3 1,4 3,4 2,5 4,5"_s << 6;
    // The order is part of the expectation: rising l, then rising k. The differences here are 2,
    // 2, 6, 2, 6 and 2, each 2 mod 4.
    QTest::newRow("L1 to C2 up to 9") << true << 9 << u"1,3 3,5 1,7 5,7 3,9 7,9"_s << 6;
    QTest::newRow("C1 to C2 up to 2") << false << 2 << u"1,2"_s << 1;
    QTest::newRow("L1 to C2 up to 2") << true << 2 << QString() << 0;
    // Energy in C1: one of each parity, l*l/4 pairs for even l; energy in L1: both odd with
    // l - k = 2 mod 4.
    QTest::newRow("C1 to C2 lists") << false << 21 << QString() << 110;
    // Up to 200 there are 100 odd and 100 even numbers, and each odd one pairs with each even one:
    // 100 * 100 = 10000.
    QTest::newRow("C1 to C2 up to 200") << false << 200 << QString() << 10000;
    // Of the 100 odd numbers up to 200, 50 are 1 mod 4 and 50 are 3 mod 4. A pair takes one from
    // each group, so 50 * 50 = 2500.
    QTest::newRow("L1 to C2 up to 200") << true << 200 << QString() << 2500;
    // clang-format on
}

void TestModeTable::pairs()
{
    QFETCH(bool, energyInL1);
    QFETCH(int, maxL);
    QFETCH(QString, expected);
    QFETCH(int, count);

    const std::vector<MultiplierPair> pairs = modePairs(energyInL1, maxL);
    QCOMPARE(int(pairs.size()), count);
    for (const MultiplierPair &pair : pairs) {
        QVERIFY(pair.k >= 1 && pair.k < pair.l && pair.l <= maxL);
        QVERIFY(multipliersFit(pair.k, pair.l, energyInL1));
    }
    // isNull, not isEmpty, separates "no list given" from an expected empty list.
    if (!expected.isNull()) {
        QStringList texts;
        for (const MultiplierPair &pair : pairs)
            texts << u"%1,%2"_s.arg(pair.k).arg(pair.l);
        QCOMPARE(texts.join(' '), expected);
    }
}

void TestModeTable::rowsEqualSingleRuns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("a");
    QTest::addColumn<bool>("someFault"); // some rows fault and some complete
    for (const DesignNames &design : designKinds) {
        for (const TransferMode mode : { TransferMode::EnergyInC1, TransferMode::EnergyInL1 }) {
            QTest::addRow("%s, %s", design.name,
                          mode == TransferMode::EnergyInC1 ? "C1 to C2" : "L1 to C2")
                << int(design.kind) << int(mode) << u"0.5"_s << false;
        }
    }
    // With a = 2 some pairs of the same table fault and others complete, so this row and the next
    // check that a fault in one row leaves its neighbours intact.
    QTest::newRow("symmetrical, C1 to C2, a = 2")
        << int(DesignKind::Symmetrical) << int(TransferMode::EnergyInC1) << u"2"_s << true;
    QTest::newRow("asymmetrical, L1 to C2, a = 2")
        << int(DesignKind::Asymmetrical) << int(TransferMode::EnergyInL1) << u"2"_s << true;
}

void TestModeTable::rowsEqualSingleRuns()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(QString, a);
    QFETCH(bool, someFault);
    const DesignKind design = DesignKind(kind);
    InputTexts texts = inputsOfMode(TransferMode(mode));
    texts.a = a.toStdString();
    const ModeTable table = buildModeTable(design, texts, modeTableDefaultLimit);
    QCOMPARE(table.kind, design);
    QCOMPARE(table.energyInL1, mode == int(TransferMode::EnergyInL1));
    const std::vector<MultiplierPair> pairs = modePairs(table.energyInL1, modeTableDefaultLimit);
    // The loop below matches rows to pairs by index. QCOMPARE returns from the test on a mismatch,
    // so the index stays inside both lists.
    QCOMPARE(table.rows.size(), pairs.size());

    size_t faulted = 0;
    for (const ModeRow &row : table.rows)
        faulted += row.fault.empty() ? 0 : 1;
    // True needs both kinds of row. With 6 pairs, 1 to 5 faulted rows give true, while 0 and 6
    // both give false.
    QCOMPARE(faulted > 0 && faulted < pairs.size(), someFault);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const ModeRow &row = table.rows[i];
        QCOMPARE(row.pair, pairs[i]);
        const SingleRun run = singleRun(design, texts, pairs[i]);
        // Names the pair in the failure message, since one test row walks through many pairs.
        const QByteArray where = u"%1,%2"_s.arg(row.pair.k).arg(row.pair.l).toLatin1();
        QVERIFY2(QString::fromStdString(row.fault) == run.fault, where);
        if (!run.fault.isEmpty())
            continue;
        const DesignState &s = run.state;
        const long double twoPi = constants::twoPi;
        // Expected values are worked out from the single run in long double. The gain is the
        // transresistance with energy in L1, otherwise the voltage gain. The transfer time is pi /
        // w0, half a period of w0, or pi / (2 * w0), a quarter period, with energy in L1.
        const std::pair<Extended, long double> values[] = {
            { row.C2, s.C2.value() },
            { row.C3, s.C3.value() },
            { row.L1, s.L1.value() },
            { row.k12, s.k12.value() },
            // The natural frequencies in Hz and the time the report gives.
            { row.f1, pairs[i].k * s.w0.value() / twoPi },
            { row.f2, pairs[i].l * s.w0.value() / twoPi },
            { row.gain, (s.energyInL1 ? s.transresistanceGain : s.voltageGain).value() },
            { row.transferTime, constants::pi / ((s.energyInL1 ? 2 : 1) * s.w0.value()) },
            { row.v1Peak, run.waves.v1Peak.value() },
            { row.i1Peak, run.waves.i1Peak.value() },
            { row.v2Peak, run.waves.v2Peak.value() },
            { row.i2Peak, run.waves.i2Peak.value() },
        };
        for (const auto &[value, expected] : values) {
            // The tolerance is relative, so an expected value of 0 would leave none; the floor
            // keeps it at 1e-317.
            const long double scale = std::max(std::fabs(expected), 1e-300L);
            // 1e-17 is roughly ninety times the 80-bit epsilon of 1.08e-19. Differences in the
            // order of operations pass, while rounding to double, with errors up to about 1.1e-16,
            // can fail. A NaN fails too, as its comparison is false.
            QVERIFY2(std::fabs(value.value() - expected) <= 1e-17L * scale, where);
        }
    }
}

void TestModeTable::faultingRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("L2");
    QTest::addColumn<QString>("C2");
    QTest::addColumn<QString>("fault");

    // clang-format off
    QTest::newRow("low-pass, L2 = 0")    << int(DesignKind::LowPass) << u"0"_s << u"15e-12"_s
                                         << u"Floating point division by zero."_s;
    QTest::newRow("transformer, C2 = 0") << int(DesignKind::Transformer) << u"28.2e-3"_s << u"0"_s
                                         << u"Floating point division by zero."_s;
    QTest::newRow("transformer, C2 < 0") << int(DesignKind::Transformer) << u"28.2e-3"_s
                                         << u"-15e-12"_s << u"Invalid floating point operation."_s;
    // clang-format on
}

void TestModeTable::faultingRows()
{
    QFETCH(int, kind);
    QFETCH(QString, L2);
    QFETCH(QString, C2);
    QFETCH(QString, fault);

    InputTexts texts;
    texts.L2 = L2.toStdString();
    texts.C2 = C2.toStdString();
    const ModeTable table = buildModeTable(DesignKind(kind), texts, 5);
    // Six is the count of pairs up to 5 with energy in C1, the mode these default texts give;
    // energy in L1 would allow two, 1,3 and 3,5.
    QCOMPARE(table.rows.size(), size_t(6));
    for (const ModeRow &row : table.rows) {
        QCOMPARE(QString::fromStdString(row.fault), fault);
        QCOMPARE(row.L1, Extended(0));
        // The stored zero must not pass for a result: the column reports no value, which
        // csvReadsBack expects as an empty field.
        QVERIFY(!modeColumnValue(row, ModeColumn::L1));
    }
    // Listed, not dropped: the CSV has every pair with its message.
    const std::string csv = modeTableCsv(table);
    // The leading line break ties the match to the start of a line after the header.
    QVERIFY(csv.find("\n1,2,") != std::string::npos);
    QVERIFY(csv.find(fault.toStdString() + "\n") != std::string::npos);
}

void TestModeTable::columns()
{
    QStringList titles;
    for (const DesignNames &design : designKinds) {
        QStringList row;
        for (const ModeColumn column : modeColumns(design.kind))
            row << QString::fromStdString(
                modeColumnTitle(column, design.kind == DesignKind::Transformer));
        titles << row.join(',');
    }
    const QString tail = u"f1 (Hz),f2 (Hz),gain (V/V),transfer time (s),v1 peak (V),"
                         "i1 peak (A),v2 peak (V),i2 peak (A),fault"_s;
    // Works on a copy because replace changes the string in place. The transformer's gain is in
    // V/A, the other designs' in V/V.
    const QString tailL1 = QString(tail).replace(u"V/V"_s, u"V/A"_s);
    QCOMPARE(titles,
             QStringList({ u"k,l,C2 (F),L1 (H),"_s + tail, u"k,l,C2 (F),C3 (F),L1 (H),"_s + tail,
                           u"k,l,C2 (F),C3 (F),L1 (H),"_s + tail, u"k,l,L1 (H),k12,"_s + tailL1 }));
}

void TestModeTable::csvReadsBack()
{
    InputTexts texts = inputsOfMode(TransferMode::EnergyInC1);
    const ModeTable table = buildModeTable(DesignKind::Asymmetrical, texts, modeTableDefaultLimit);
    const std::vector<ModeColumn> columns = modeColumns(table.kind);
    std::istringstream csv(modeTableCsv(table));
    std::string line;
    std::getline(csv, line);
    QCOMPARE(splitCsvLine(line).size(), columns.size());
    size_t rowIndex = 0;
    while (std::getline(csv, line)) {
        // Checked before the row is indexed, so surplus CSV lines fail here; the count after the
        // loop catches missing ones.
        QVERIFY(rowIndex < table.rows.size());
        const ModeRow &row = table.rows[rowIndex++];
        const std::vector<std::string> fields = splitCsvLine(line);
        QCOMPARE(fields.size(), columns.size());
        QCOMPARE(fields[0], std::to_string(row.pair.k));
        QCOMPARE(fields[1], std::to_string(row.pair.l));
        QCOMPARE(fields.back(), row.fault);
        // Skips k and l at the front and the fault at the end, which are compared as text above.
        // With 14 columns it covers indices 2 to 12.
        for (size_t c = 2; c + 1 < columns.size(); ++c) {
            const std::optional<Extended> value = modeColumnValue(row, columns[c]);
            if (!value) {
                QVERIFY(fields[c].empty());
                continue;
            }
            long double read = 0;
            const auto [end, error]
                = std::from_chars(fields[c].data(), fields[c].data() + fields[c].size(), read);
            // from_chars stops at the first character it cannot use without reporting an error, so
            // the end pointer must show that the whole field was read.
            QVERIFY(error == std::errc() && end == fields[c].data() + fields[c].size());
            QCOMPARE(read, value->value()); // exactly the 80-bit value
        }
    }
    QCOMPARE(rowIndex, table.rows.size());

    // A field with a comma or a quote is quoted.
    ModeTable quoted = table;
    // One row leaves the header and a single line, so the end of the text is the end of that row's
    // fault field.
    quoted.rows.resize(1);
    quoted.rows[0].fault = "a, \"b\"";
    const std::string text = modeTableCsv(quoted);
    QVERIFY(text.ends_with(",\"a, \"\"b\"\"\"\n"));
    // Cuts out the data line without either line break. In a text of 10 characters with the first
    // break at index 3, it takes 5 characters from index 4 and leaves the break at index 9.
    QCOMPARE(
        splitCsvLine(text.substr(text.find('\n') + 1, text.size() - text.find('\n') - 2)).back(),
        std::string("a, \"b\""));
}

QTEST_GUILESS_MAIN(TestModeTable)
#include "tst_modetable.moc"
