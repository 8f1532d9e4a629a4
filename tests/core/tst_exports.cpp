// SPDX-License-Identifier: GPL-3.0-or-later
// The exports of a design: the SPICE netlist's text and refusals, the CSV table of the
// waveforms against the plot's samples, the report as UTF-8.
#include "designs.h"
#include "netlist.h"
#include "reporttext.h"
#include "synthesis.h"
#include "waveformcsv.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

namespace {

// Runs the design procedure of the kind with its output lines discarded and returns the filled
// state. A refused design ends the whole test program through qFatal, so callers use the state
// unchecked and must pass texts that the procedure accepts.
DesignState designed(DesignKind kind, const InputTexts &texts = {})
{
    DesignState state;
    if (!designProcedure(kind)(state, texts, discardLines, { false, {} }))
        qFatal("the design was refused");
    return state;
}

// Returns the message of the ExportRefused that spiceNetlist throws, or an empty string when the
// netlist was written. Any other exception passes through to the caller.
QString refusal(const DesignState &state, DesignKind kind)
{
    try {
        spiceNetlist(state, kind);
    } catch (const ExportRefused &refused) {
        return QString::fromStdString(refused.message());
    }
    return QString();
}

// Splits at the line feed only, so the carriage return stays at the end of each row for the caller
// to check or chop. The empty piece after the final line feed is dropped, which makes the size the
// header plus the samples.
QList<QByteArray> csvRows(const std::string &csv)
{
    QList<QByteArray> rows = QByteArray::fromStdString(csv).split('\n');
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// std::from_chars reads the point as decimal sign in any locale, which the decimal comma test
// relies on. It leaves the value untouched when it fails, so an unreadable field comes back as NaN
// and cannot match a finite expected number.
double parsed(const QByteArray &field)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(field.constData(), field.constData() + field.size(), value);
    return value;
}

} // namespace

// The netlist tests design a network with designed() and take the text of spiceNetlist apart; the
// table tests do the same with waveformCsv and csvRows(). QTest runs a slot once for each row of
// the slot named like it with _data appended.
class TestExports : public QObject
{
    Q_OBJECT

private slots:
    void lowPassNetlist();
    void netlistElements_data();
    void netlistElements();
    void netlistControlBlock();
    void netlistPortableSyntax_data();
    void netlistPortableSyntax();
    void couplingRefused_data();
    void couplingRefused();
    void waveformFileName_data();
    void waveformFileName();
    void csvIsThePlotInAmperes();
    void csvFinerTable();
    void csvOutOfRange();
    void csvReadByPythonInDecimalCommaLocale();
    void reportInUtf8();
};

// Pins the complete text for the default inputs, so a change of wording, line order or a single
// digit fails here. The later netlist tests look only at parts of the text.
void TestExports::lowPassNetlist()
{
    // The times hang together: the .tran stop time 3.165e-05 s is twice the transfer time
    // 1.5827e-05 s, the print step is the stop time / 3000 and the largest step the stop time /
    // 4000. The .four frequency is 1.0001 / stop time, so that one period ends just inside the
    // run.
    const std::string expected
        = "* tav4: directly coupled low-pass network, mode 1:2 C-C, energy in C1 transferred to "
          "the output\n"
          "* Node in carries v1, node out v2; i(L1) is i1 and i(L2) is i2 of the plot.\n"
          "* C1 starts at -5e+03 V as the plot does: the energy reaches the output with v2 > 0.\n"
          "* The energy reaches the output at t = 1.582689355810697e-05 s.\n"
          "C1 in 0 1e-09 IC=-5e+03\n"
          "L1 in 0 1.58625e-02 IC=0e+00\n"
          "L2 out in 2.82e-02 IC=0e+00\n"
          "C2 out 0 3.6e-10 IC=0e+00\n"
          ".tran 1.0551262372071314e-08 3.165378711621394e-05 0 7.913446779053485e-09 uic\n"
          ".four 3.159495564711501e+04 v(in) v(out)\n"
          ".end\n";
    QCOMPARE(spiceNetlist(designed(DesignKind::LowPass), DesignKind::LowPass), expected);
}

void TestExports::netlistElements_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("transferMode");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QStringList>("elements"); // the element lines with their values cut off
    // The sign the plot starts with (v1, or i1 from L1): the closed forms end with v2 > 0,
    // which for these multipliers starts the low-pass and the transformer from -v1 (-i1).
    QTest::addColumn<double>("start");
    // clang-format off
    QTest::newRow("low-pass from L1")
        << int(DesignKind::LowPass) << int(TransferMode::EnergyInL1) << "0.5"
        << QStringList { "C1 in 0", "L1 in 0", "L2 out in", "C2 out 0" } << -1.0;
    QTest::newRow("asymmetrical with C3")
        << int(DesignKind::Asymmetrical) << int(TransferMode::EnergyInC1) << "0.5"
        << QStringList { "C1 in 0", "L1 in 0", "C2 in out", "L2 out 0", "C3 out 0" } << 1.0;
    // With a = 0 the netlist must have no C3 line at all, not one with the value zero.
    QTest::newRow("symmetrical without C3")
        << int(DesignKind::Symmetrical) << int(TransferMode::EnergyInC1) << "0"
        << QStringList { "C1 in 0", "L1 in 0", "C2 in out", "L2 out 0" } << 1.0;
    // K12 names two inductors instead of nodes. Both windings return to node 0, since a
    // transformer has no element joining in and out.
    QTest::newRow("transformer from L1")
        << int(DesignKind::Transformer) << int(TransferMode::EnergyInL1) << "0.5"
        << QStringList { "C1 in 0", "L1 in 0", "L2 out 0", "C2 out 0", "K12 L1 L2" } << -1.0;
    // clang-format on
}

// The elements of each topology, the initial state of its mode as the plot starts it and the
// value digits: the shortest text that reads back as the double nearest to the design's value.
void TestExports::netlistElements()
{
    QFETCH(int, kind);
    QFETCH(int, transferMode);
    QFETCH(QString, a);
    QFETCH(QStringList, elements);
    QFETCH(double, start);
    InputTexts texts;
    texts.transferMode = TransferMode(transferMode);
    // The text l has to go with the mode, 3 for the energy in L1 and 2 for C1, because designed()
    // ends the program when the design is refused. netlistPortableSyntax() pairs them in the same
    // way.
    texts.l = transferMode == int(TransferMode::EnergyInL1) ? "3" : "2";
    texts.a = a.toStdString();
    const DesignState s = designed(DesignKind(kind), texts);
    const QList<QByteArray> lines
        = QByteArray::fromStdString(spiceNetlist(s, DesignKind(kind))).split('\n');
    QStringList found;
    for (const QByteArray &line : lines) {
        // Comments and dot commands are passed over, so what is left are the element lines.
        if (line.isEmpty() || line.startsWith('*') || line.startsWith('.'))
            continue;
        // "C1 in 0 1e-09 IC=-5e+03" gives five fields: name, two nodes, value and initial
        // condition. The first three go into the list that is compared with the row's elements.
        const QList<QByteArray> fields = line.split(' ');
        found << QString::fromLatin1(fields.mid(0, 3).join(' '));
        const QByteArray name = fields[0];
        // Looked up by the name on the line; at() throws for an element that is not in the map, so
        // an unexpected name cannot pass unnoticed.
        const std::map<QByteArray, Extended> values
            = { { "C1", s.C1 }, { "L1", s.L1 }, { "C2", s.C2 },
                { "L2", s.L2 }, { "C3", s.C3 }, { "K12", s.k12 } };
        QCOMPARE(parsed(fields[3]), double(values.at(name).value()));
        // A value with a decimal point must carry an exponent as well: 1.58625e-02 passes,
        // 0.0158625 does not.
        QVERIFY2(!fields[3].contains('.') || fields[3].contains('e'), fields[3].constData());
        // The K12 line ends after its coefficient. Going on would read fields[4], which that line
        // does not have.
        if (name.startsWith('K'))
            continue;
        // Only the element that holds the energy starts away from zero. The others keep the
        // positive zero set below, which must be written as IC=0e+00.
        const bool inL1 = transferMode == int(TransferMode::EnergyInL1);
        double initial = 0;
        if (inL1 && name == "L1")
            initial = start * double(s.i1Initial.value());
        // C2 starts charged along with C1 only where it joins in and out: node out starts at 0 V,
        // so the whole of v1 lies across it. In the low-pass and the transformer C2 runs from out
        // to 0 and starts empty.
        if (!inL1 && (name == "C1" || (name == "C2" && fields[2] == "out")))
            initial = start * double(s.v1Initial.value());
        // The initial condition is compared as text, not as a number, so that its notation is
        // checked too.
        QCOMPARE(
            fields[4],
            "IC=" + QByteArray::fromStdString([&] {
                char digits[32];
                // Without a precision std::to_chars writes the shortest digits that read back as
                // the same double. It adds no terminating zero, hence the string is built from the
                // start and end pointers; 32 characters hold any double in this form.
                return std::string(
                    digits,
                    std::to_chars(digits, digits + 32, initial, std::chars_format::scientific).ptr);
            }()));
    }
    // Compares the order of the lines as well as their names and nodes.
    QCOMPARE(found, elements);
    QVERIFY(lines.contains(".end"));
    // The control block is written on request only; this netlist was made with the default
    // options.
    QVERIFY(!lines.contains(".control"));
}

// The file name holds a blank, a semicolon and a line feed. Each must become an underscore, as "a
// b;rm\n.txt" does in a_b_rm_.txt: a blank would split the argument of wrdata, and a line feed
// would start a new line of the netlist.
void TestExports::netlistControlBlock()
{
    const std::string text = spiceNetlist(designed(DesignKind::Transformer),
                                          DesignKind::Transformer, { true, "a b;rm\n.txt" });
    // The order matters to ngspice: linearize needs the vectors that run produces and puts them on
    // even time steps, and wrdata then writes the resampled vectors. quit comes last, as nothing
    // after it would be executed.
    const std::string block = ".control\n"
                              "set wr_singlescale\n"
                              "set wr_vecnames\n"
                              "option numdgt=16\n"
                              "run\n"
                              "linearize v(in) i(l1) v(out) i(l2)\n"
                              "wrdata a_b_rm_.txt v(in) i(l1) v(out) i(l2)\n"
                              "quit\n"
                              ".endc\n"
                              ".end\n";
    QVERIFY2(text.ends_with(block), text.c_str());
    // The line feeds on both sides pin the whole line, so neither extra digits nor an added field
    // would match.
    QVERIFY(text.find("\nK12 L1 L2 6e-01\n") != std::string::npos);
}

void TestExports::netlistPortableSyntax_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("transferMode");
    // Covers every procedure in designKinds with both transfer modes, so a kind added to that list
    // is tested without a change here.
    for (const DesignNames &procedure : designKinds)
        for (const TransferMode mode : { TransferMode::EnergyInC1, TransferMode::EnergyInL1 })
            QTest::addRow("%s, %s", procedure.name, mode == TransferMode::EnergyInC1 ? "C1" : "L1")
                << int(procedure.kind) << int(mode);
}

// Outside the .control block only what ngspice and LTspice both read: comments, C, L and K
// lines whose numbers are in exponent notation without scale letters, .tran, .four, .end.
void TestExports::netlistPortableSyntax()
{
    QFETCH(int, kind);
    QFETCH(int, transferMode);
    InputTexts texts;
    texts.transferMode = TransferMode(transferMode);
    texts.l = transferMode == int(TransferMode::EnergyInL1) ? "3" : "2";
    // The control block is requested on purpose: the test has to show that the lines around it
    // stay portable when it is present.
    const std::string netlist
        = spiceNetlist(designed(DesignKind(kind), texts), DesignKind(kind), { true, "w.txt" });
    // One digit, an optional fraction and an exponent of at least two digits: 1e-09 and -5e+03
    // match, while 1n, 0.001 and 10e-10 do not.
    static const QRegularExpression number("^-?\\d(\\.\\d+)?e[+-]\\d\\d+$");
    static const QRegularExpression element(
        "^(C1|C2|C3|L1|L2) (in|out|0) (in|out|0) (\\S+) IC=(\\S+)$");
    static const QRegularExpression coupling("^K12 L1 L2 (\\S+)$");
    static const QRegularExpression tran("^\\.tran (\\S+) (\\S+) 0 (\\S+) uic$");
    static const QRegularExpression four("^\\.four (\\S+) v\\(in\\) v\\(out\\)$");
    bool inControl = false;
    int lines = 0;
    const QStringList all = QString::fromStdString(netlist).split('\n');
    // The text ends with a line feed, so the last piece is empty and .end is the one before it.
    // Both are left out of the loop below, whose forms do not include .end.
    QCOMPARE(all.constLast(), QString());
    QCOMPARE(all.at(all.size() - 2), QStringLiteral(".end"));
    for (const QString &line : all.mid(0, all.size() - 2)) {
        if (line == ".control") {
            inControl = true;
            continue;
        }
        // Lines of the block are skipped up to and including .endc: the flag falls on that line,
        // but the continue still passes over it.
        if (inControl) {
            inControl = line != ".endc";
            continue;
        }
        // Counted before the comment check, so comments are part of the total compared at the end.
        ++lines;
        if (line.startsWith("* "))
            continue;
        QRegularExpressionMatch match;
        // Stops at the first form that fits. If none does, match holds the last failed attempt and
        // the check below prints the line.
        for (const QRegularExpression *form : { &element, &coupling, &tran, &four }) {
            match = form->match(line);
            if (match.hasMatch())
                break;
        }
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // The forms capture names and nodes along with numbers. Names and nodes are sorted out
        // here, and what remains must be in exponent notation.
        for (int field = 1; field <= match.lastCapturedIndex(); ++field) {
            const QString text = match.captured(field);
            if (text != "in" && text != "out" && text != "0" && !text.startsWith('C')
                && !text.startsWith('L'))
                QVERIFY2(number.match(text).hasMatch(), qPrintable(line));
        }
    }
    // Still true if .endc were absent, in which case the remaining lines would have been skipped
    // unchecked.
    QVERIFY(!inControl);
    // Guards against a nearly empty netlist passing the loop. The text in lowPassNetlist(), for
    // example, has ten such lines: four comments, four elements, .tran and .four.
    QVERIFY(lines >= 9);
}

// The permitted range is open at both ends: 0 and 1 themselves are refused, 0.999999 is written.
// NaN is false in every ordered comparison, so a test for k12 <= 0 or k12 >= 1 alone would let it
// through.
void TestExports::couplingRefused_data()
{
    QTest::addColumn<long double>("k12");
    QTest::addColumn<bool>("refused");
    // clang-format off
    QTest::newRow("0.6: written")        << 0.6L  << false;
    QTest::newRow("just below 1")        << 0.999999L << false;
    QTest::newRow("1: refused")          << 1.0L  << true;
    QTest::newRow("above 1: refused")    << 1.2L  << true;
    QTest::newRow("0: refused")          << 0.0L  << true;
    QTest::newRow("negative: refused")   << -0.3L << true;
    QTest::newRow("not a number")        << std::numeric_limits<long double>::quiet_NaN() << true;
    // clang-format on
}

void TestExports::couplingRefused()
{
    QFETCH(long double, k12);
    QFETCH(bool, refused);
    DesignState state = designed(DesignKind::Transformer);
    // The coefficient is overwritten after a valid design, so the refusal comes from the netlist
    // export and not from the design procedure.
    state.k12 = k12;
    QCOMPARE(refusal(state, DesignKind::Transformer),
             refused ? QStringLiteral("No netlist: the coupling coefficient k12 must lie between "
                                      "0 and 1")
                     : QString());
}

// The folder and the suffix are dropped, and characters unfit for the wrdata line become
// underscores, one for each.
void TestExports::waveformFileName_data()
{
    QTest::addColumn<QString>("netlist");
    QTest::addColumn<QString>("table");
    // clang-format off
    QTest::newRow("plain")            << "/tmp/out/lowpass.cir"  << "lowpass-waveforms.txt";
    QTest::newRow("no suffix")        << "design"                << "design-waveforms.txt";
    // The blank and the first quote give the two underscores after my, the second quote the one
    // after net.
    QTest::newRow("blanks and quote") << "/x/my \"net\".cir"     << "my__net_-waveforms.txt";
    // A leading dot does not begin a suffix, so the name is kept whole.
    QTest::newRow("dot file")         << "/x/.cir"               << ".cir-waveforms.txt";
    // With no file name to start from, the fixed name tav4 is used.
    QTest::newRow("folder only")      << "/x/"                   << "tav4-waveforms.txt";
    // The replacement works on bytes: the micro sign is two bytes in UTF-8 and so gives two
    // underscores.
    QTest::newRow("non-ASCII")        << "/x/\xc2\xb5H.cir"      << "__H-waveforms.txt";
    // clang-format on
}

void TestExports::waveformFileName()
{
    QFETCH(QString, netlist);
    QFETCH(QString, table);
    QCOMPARE(QString::fromStdString(waveformFileFor(netlist.toStdString())), table);
}

// 301 rows of the plot's own samples, currents in amperes whatever the plot's unit, with the
// digits of the nearest double.
void TestExports::csvIsThePlotInAmperes()
{
    const DesignState state = designed(DesignKind::LowPass);
    // synthesizeWaveforms() may write into the state it is given, so it gets a copy. The original
    // must stay as designed for the check after the loop.
    DesignState plotted = state;
    const WaveformSet set = synthesizeWaveforms(plotted, CurrentUnit::Amperes);
    const std::string csv = waveformCsv(state);
    const QList<QByteArray> rows = csvRows(csv);
    // The header and the 301 samples of 300 intervals, both ends included.
    QCOMPARE(rows.size(), 302);
    QCOMPARE(rows[0], QByteArray("t (s),v1 (V),i1 (A),v2 (V),i2 (A)\r"));
    for (qsizetype row = 1; row < rows.size(); ++row) {
        QVERIFY(rows[row].endsWith('\r'));
        // Drops the carriage return, which would otherwise stay on the i2 field.
        const QList<QByteArray> fields = rows[row].chopped(1).split(',');
        QCOMPARE(fields.size(), 5);
        // Row 0 is the header, so sample i stands in row i + 1. Its phase w0 t is 2 pi i / 300,
        // which spans one full period over the table.
        const size_t i = size_t(row - 1);
        const Extended t
            = (Extended(int(2 * i)) * constants::pi) * constants::oneThreeHundredth / state.w0;
        QCOMPARE(parsed(fields[0]), double(t.value()));
        QCOMPARE(parsed(fields[1]), double(set.v1[i].value()));
        QCOMPARE(parsed(fields[2]), double(set.i1[i].value()));
        QCOMPARE(parsed(fields[3]), double(set.v2[i].value()));
        QCOMPARE(parsed(fields[4]), double(set.i2[i].value()));
    }
    // The state is left as the plot left it: no plot value is written.
    QCOMPARE(state.currentUnit, std::string());
    // Row 151 is sample 150, phase pi: the transfer time, with the same digits as in the netlist
    // of lowPassNetlist().
    QCOMPARE(rows[151].left(rows[151].indexOf(',')), QByteArray("1.582689355810697e-05"));
}

// N + 1 equally spaced times: every second row of 600 intervals is a row of 300 up to the
// rounding of the phase.
void TestExports::csvFinerTable()
{
    const DesignState state = designed(DesignKind::Symmetrical);
    const QList<QByteArray> coarse = csvRows(waveformCsv(state, 300));
    const QList<QByteArray> fine = csvRows(waveformCsv(state, 600));
    QCOMPARE(fine.size(), 602);
    QCOMPARE(fine[0], coarse[0]);
    for (qsizetype row = 1; row < coarse.size(); ++row) {
        const QList<QByteArray> a = coarse[row].chopped(1).split(',');
        // Sample i of the coarse table is sample 2i of the fine one. With the header in front, row
        // 2 pairs with row 3 and row 301 with row 601.
        const QList<QByteArray> b = fine[2 * row - 1].chopped(1).split(',');
        for (int column = 0; column < 5; ++column) {
            // The tolerance is absolute because the samples pass near zero, where a relative one
            // would fail on rounding alone. Times are measured against 1e-4 s, the other columns
            // against v2 in the middle row.
            const double scale = column == 0 ? 1e-4 : std::abs(parsed(coarse[151].split(',')[3]));
            QVERIFY(std::abs(parsed(a[column]) - parsed(b[column])) <= 1e-15 * scale);
        }
    }
    // The smallest table: the header and the two ends of the single interval.
    QCOMPARE(csvRows(waveformCsv(state, 1)).size(), 3);
}

// The number of intervals must lie between 1 and maxTableIntervals; the values just outside both
// ends are tried.
void TestExports::csvOutOfRange()
{
    const DesignState state = designed(DesignKind::LowPass);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, waveformCsv(state, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, waveformCsv(state, maxTableIntervals + 1));
    // No design yet: w0 = 0 divides by zero.
    QVERIFY_THROWS_EXCEPTION(FloatFault, waveformCsv(DesignState()));
}

// Written while the program's locales use a decimal comma, the table still parses with
// Python's csv module in that locale, and every number reads back as the double written.
void TestExports::csvReadByPythonInDecimalCommaLocale()
{
    const QString python = QStandardPaths::findExecutable("python3");
    // A missing Python or locale fails the test instead of skipping it, so a run without them
    // cannot look like a pass.
    if (python.isEmpty())
        QFAIL("python3 is not installed (tools/install-deps.sh test)");
    const char *const comma = "de_DE.UTF-8";
    const DesignState state = designed(DesignKind::Transformer);
    std::string csv;
    {
        // Copied into a string at once, since the buffer setlocale returns may be overwritten by
        // its next call.
        const std::string oldC = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, comma))
            QFAIL("the locale de_DE.UTF-8 is missing (package locales-all)");
        const std::locale oldCpp = std::locale::global(std::locale(comma));
        // Shows that the comma is really in force; without it the table would be written under
        // ordinary conditions and the test would prove nothing.
        QCOMPARE(std::localeconv()->decimal_point, std::string_view(","));
        csv = waveformCsv(state);
        // The C++ locale goes back first: std::locale::global also sets the C locale when the
        // locale has a name, so in the other order it would undo the setlocale below.
        std::locale::global(oldCpp);
        std::setlocale(LC_ALL, oldC.c_str());
    }
    // Byte for byte the same table as under the restored locale.
    QCOMPARE(csv, waveformCsv(state));

    QTemporaryDir folder;
    QFile file(folder.filePath("waveforms.csv"));
    // Opened without QIODevice::Text, so the line ends reach the file exactly as waveformCsv wrote
    // them.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(csv));
    file.close();
    // newline='' hands the line ends to the csv reader untouched, and strict=True turns malformed
    // input into an error. repr() gives the shortest digits that read back as the same float, with
    // a point in any locale, so the output can be parsed here again.
    const char *const script = R"(
import csv, locale, sys
locale.setlocale(locale.LC_ALL, '')
assert locale.localeconv()['decimal_point'] == ','
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, strict=True))
print('|'.join(rows[0]))
for row in rows[1:]:
    print(' '.join(repr(float(field)) for field in row))
)";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables; the rest of the environment is kept so that
    // Python starts as usual.
    environment.insert("LC_ALL", comma);
    process.setProcessEnvironment(environment);
    process.start(python, { "-c", script, file.fileName() });
    // Also false when the process could not be started.
    QVERIFY(process.waitForFinished(20000));
    // A failed assert or a csv error ends Python with a nonzero code, and its traceback becomes
    // the message of the failure.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 302);
    QCOMPARE(lines[0], QByteArray("t (s)|v1 (V)|i1 (A)|v2 (V)|i2 (A)"));
    // The same samples taken without the CSV text, so the comparison covers both the writing and
    // the reading of each number.
    const WaveformTable table = sampleWaveforms(state, 300);
    for (qsizetype row = 1; row < lines.size(); ++row) {
        const QList<QByteArray> values = lines[row].split(' ');
        QCOMPARE(values.size(), 5);
        const size_t i = size_t(row - 1);
        const Extended expected[]
            = { table.t[i], table.v1[i], table.i1[i], table.v2[i], table.i2[i] };
        for (int column = 0; column < 5; ++column)
            QCOMPARE(parsed(values[column]), double(expected[column].value()));
    }
}

// The lines come in as Latin-1, one byte per character. A byte from 0x80 up becomes two: 0xb5
// gives c2 b5 and 0xff gives c3 bf. Each line, an empty one too, ends with a line feed, and no
// lines give an empty text.
void TestExports::reportInUtf8()
{
    QCOMPARE(reportText({ "Initial energy in C1", "", "L2 =      28200.0000 \xb5H" }),
             std::string("Initial energy in C1\n\nL2 =      28200.0000 \xc2\xb5H\n"));
    QCOMPARE(reportText({ "\xff" }), std::string("\xc3\xbf\n"));
    QCOMPARE(reportText({}), std::string());
}

// Runs with a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"
