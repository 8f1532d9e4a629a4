// SPDX-License-Identifier: GPL-3.0-or-later
// Design files of every network: the written text, the round trip through a file, the files
// of the first format, and every refusal.
#include "asnobody.h"
#include "designfile.h"
#include "designs.h"
#include "filebytes.h"
#include "fileobstacles.h"
#include "higherorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Checks that a design saved as JSON text reads back as the same design, and that unusable text or
// files are refused with an exact message. The text functions are tested on bytes in memory, the
// file functions in temporary folders. For 4th-order networks the round trip also runs the design
// before saving and after opening, and compares the printed lines and value files. Refusals pass
// through message(), which turns a DesignFileError into comparable text. Value files have relative
// names, so initTestCase must change the current folder before the first run. The metatype
// declarations let these types fill test data columns.
Q_DECLARE_METATYPE(NetworkKind)
Q_DECLARE_METATYPE(TransferMode)
Q_DECLARE_METATYPE(CurrentUnit)
Q_DECLARE_METATYPE(DesignFile)

class TestDesignFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs once before the others, and a slot
    // ending in _data fills the rows for the slot of the same name. Renaming one of such a pair
    // without the other leaves the test without its data.
    void initTestCase();
    void writesTheDocumentedText();
    void roundTrip_data();
    void roundTrip();
    void coilsRoundTrip();
    void readsTheFirstFormat_data();
    void readsTheFirstFormat();
    void acceptsTheLimits_data();
    void acceptsTheLimits();
    void refusesBadContents_data();
    void refusesBadContents();
    void refusesUnreadableFiles_data();
    void refusesUnreadableFiles();
    void failedSaveKeepsEarlierFile_data();
    void failedSaveKeepsEarlierFile();

private:
    QTemporaryDir m_folder; // the current folder, where the designs write their value files
};

namespace {

// The file of the main window's defaults after a completed low-pass run (README's example).
const QByteArray defaultLowPassFile = R"({
    "format": 2,
    "design": "lowpass",
    "mode": "c1",
    "currents": "mA",
    "inputs": {
        "L2": "28.2e-3",
        "C1": "1e-9",
        "k": "1",
        "l": "2",
        "a": "0.5",
        "C2": "15e-12",
        "v1": "5000",
        "i1": "10"
    },
    "results": {
        "C2": "3.60000000000000E-0010",
        "L2": "2.82000000000000E-0002",
        "L1": "1.58625000000000E-0002",
        "C1": "1.00000000000000E-0009"
    }
}
)";

// What one run leaves behind, kept so that two runs can be compared. The lines hold the printed
// output in order, and the value file is kept as raw bytes, so a difference in formatting counts
// as well.
struct Run
{
    // Lines that arrive before a fault stay here, so a failed run can hold some output while
    // completed is still false.
    QList<QByteArray> lines;
    QByteArray valueFile;
    bool completed = false;
    QString fault;
};

// One design run from a fresh state, as a button press of the window makes it.
Run runDesign(const DesignDescription &design, DesignState &state)
{
    // The network must be a 4th-order one, because the result of fourthOrderDesign is dereferenced
    // unchecked. roundTrip sends the other networks down a branch of its own before it gets here.
    const DesignNames &procedure = designNames(*fourthOrderDesign(design.network));
    // A value file left by an earlier run has the same name. Removing it first means that the
    // bytes read below can only come from this run.
    QFile::remove(QString::fromLatin1(procedure.valueFileName));
    Run run;
    // A Fault ends the run but not the test: completed keeps its initial false and the message
    // goes to run.fault, which the caller shows when its check fails.
    try {
        run.completed = designProcedure(procedure.kind)(
            state, design.texts,
            [&run](const std::string &line) { run.lines << QByteArray::fromStdString(line); }, {});
    } catch (const Fault &fault) {
        run.fault = QString::fromStdString(fault.message());
    }
    // Read after a fault too, so the result then holds whatever the value file contained at that
    // point.
    run.valueFile = fileBytes(QString::fromLatin1(procedure.valueFileName));
    return run;
}

// Runs the work and returns the refusal as text. Only DesignFileError is caught; an exception of
// another type escapes and fails the test instead of passing for a refusal.
QString message(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DesignFileError &error) {
        return QString::fromStdString(error.message());
    }
    // No expected message equals this marker, so a file that is wrongly accepted shows up in the
    // comparison as "<accepted>" and not as an empty string.
    return QStringLiteral("<accepted>");
}

} // namespace

void TestDesignFile::initTestCase()
{
    // Checked before the path is used, since a temporary folder that could not be created gives no
    // place to move to.
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

// Pins the written text byte for byte, including indentation, field order and the final newline. A
// change of layout in the writer has to be matched in defaultLowPassFile.
void TestDesignFile::writesTheDocumentedText()
{
    const DesignFile defaults;
    DesignState state;
    QVERIFY(runDesign(defaults, state).completed);
    QCOMPARE(QByteArray::fromStdString(designFileText(defaults, &state)), defaultLowPassFile);
    // Without results the file ends after the inputs.
    const QByteArray inputsOnly = QByteArray::fromStdString(designFileText(defaults));
    // The tail is compared with its whitespace: the closing brace of "inputs" has no comma after
    // it when no results follow.
    QVERIFY(inputsOnly.endsWith("        \"i1\": \"10\"\n    }\n}\n"));
    // Chopping three bytes takes off the last newline, the closing brace and the newline before
    // it. What remains ends at the brace of "inputs", which is where the text with results goes on
    // with a comma, so the rest must be a prefix of it.
    QVERIFY(defaultLowPassFile.startsWith(inputsOnly.chopped(3)));
    // The bytes include a results block, yet the design read from them equals the plain defaults:
    // results are output and do not change the design that is read.
    QCOMPARE(parseDesignFile(defaultLowPassFile.toStdString(), "example.tav4"), defaults);
    // The unit takes the micro sign as the command line does.
    DesignFile micro = defaults;
    micro.currentUnit = CurrentUnit::Microamperes;
    // The bytes c2 b5 are the micro sign in UTF-8. The A is written as \x41 because a hexadecimal
    // escape takes in all hex digits that follow, so a plain A after \xb5 would become part of the
    // escape.
    QCOMPARE(parseDesignFile(
                 QByteArray(defaultLowPassFile).replace("\"mA\"", "\"\xc2\xb5\x41\"").toStdString(),
                 "micro.tav4"),
             micro);
}

void TestDesignFile::roundTrip_data()
{
    QTest::addColumn<NetworkKind>("network");
    QTest::addColumn<TransferMode>("mode");
    QTest::addColumn<CurrentUnit>("unit");
    QTest::addColumn<QByteArray>("v1"); // Latin-1, as the window holds it
    QTest::addColumn<QByteArray>("a"); // a of the 4th-order designs, C1 of the others
    // Two rows per network, one for each transfer mode, so a kind added to networkKinds is covered
    // without a change here.
    for (const NetworkKind network : networkKinds) {
        const QByteArray name(networkName(network));
        // The v1 text holds the micro sign as the single Latin-1 byte b5. In the file it must
        // become two UTF-8 bytes, and on reading one byte again.
        QTest::addRow("%s, energy in C1", name.constData())
            << network << TransferMode::EnergyInC1 << CurrentUnit::Microamperes
            << QByteArray("5 \xb5V") << QByteArray(fourthOrderDesign(network) ? "0.25" : "2.2e-9");
        // The empty v1 must come back as an empty text and not as a missing field. The leading
        // space has to survive, and the quote, backslash and tab have to be escaped in JSON and
        // restored on reading.
        QTest::addRow("%s, energy in L1", name.constData())
            << network << TransferMode::EnergyInL1 << CurrentUnit::Amperes << QByteArray("")
            << QByteArray(" .3e0\"\\\t");
    }
}

// The texts, losses and coils of every network travel as typed, and the results are the
// run's; the file saves again to the byte.
void TestDesignFile::roundTrip()
{
    QFETCH(NetworkKind, network);
    QFETCH(TransferMode, mode);
    QFETCH(CurrentUnit, unit);
    QFETCH(QByteArray, v1);
    QFETCH(QByteArray, a);
    // Both sets of texts are filled whatever the network is. Which of them reaches the file
    // depends on the network: texts for the 4th-order designs, higherOrder for the others.
    DesignFile saved;
    saved.network = network;
    saved.currentUnit = unit;
    saved.texts.transferMode = mode;
    saved.higherOrder = defaultHigherOrderTexts(mode);
    // With the default k of 1 this gives the pair 1,3 for energy in L1 and 1,2 for energy in C1.
    saved.texts.l = mode == TransferMode::EnergyInL1 ? "3" : "2";
    saved.texts.v1 = v1.toStdString();
    saved.texts.a = a.toStdString();
    saved.higherOrder.v1 = v1.toStdString();
    saved.higherOrder.C1 = a.toStdString();
    saved.texts.C2 = "2.2e-9"; // couples the transformer below 1 in both modes
    // Only the L1 rows carry losses and coils, so the C1 rows cover files without these optional
    // parts.
    if (mode == TransferMode::EnergyInL1) { // and the losses of every coil, kept as typed
        // Coils take turns: an even index sets Q and an odd one R, so the first coil gets Q = 150,
        // the second R = 151 and a third Q = 152. Both kinds of loss are thus written for a
        // network of two coils or more.
        for (size_t j = 0; j < coilCount(network); ++j)
            (j % 2 ? saved.losses.R[j] : saved.losses.Q[j]) = std::to_string(150 + j);
        // The suffixed forms must come back as typed; a reader that turned 1M into 1000000 would
        // fail the comparison.
        saved.losses.rload = "1M";
        saved.losses.streamer = "5p";
        saved.coils = { { "secondary-diameter", "160mm" }, { "primary-kind", "helix" } };
    }
    const QString path = m_folder.filePath(QStringLiteral("design.tav4"));
    // The higher-order networks have no DesignState and no value file here. Their results are
    // computed as a list of entries and handed to the writer, and the branch returns before the
    // 4th-order runs.
    if (!fourthOrderDesign(network)) {
        const HigherOrderDesign design
            = designHigherOrder(higherOrderInputs(*higherOrderNetwork(network), saved.higherOrder));
        const std::vector<ValueFileEntry> results = higherOrderValueEntries(design);
        writeDesignFile(path.toStdString(), saved, &results);
        const DesignFile opened = readDesignFile(path.toStdString());
        QCOMPARE(opened, saved);
        // The results must open with the capacitor of the highest number, which equals the number
        // of coils: for three coils the first entry is "C3".
        QVERIFY(fileBytes(path).contains("\"results\": {\n        \"C"
                                         + QByteArray::number(qulonglong(coilCount(network)))
                                         + "\": "));
        // The entries computed before saving are used again, so this compares the opened inputs
        // and the layout, not a second calculation.
        QCOMPARE(QByteArray::fromStdString(designFileText(opened, &results)), fileBytes(path));
        return;
    }

    DesignState before;
    const Run first = runDesign(saved, before);
    // Checked before saving, since the state of a run that stopped early would not give a full set
    // of results. The fault text is shown on failure.
    QVERIFY2(first.completed, qPrintable(first.fault));
    writeDesignFile(path.toStdString(), saved, &before);

    const DesignFile opened = readDesignFile(path.toStdString());
    QCOMPARE(opened, saved);
    // A fresh state, so nothing computed by the first run can reach the second; equal output has
    // to come from the opened file alone.
    DesignState after;
    const Run second = runDesign(opened, after);
    QCOMPARE(second.lines, first.lines);
    QCOMPARE(second.valueFile, first.valueFile);
    // Saved again, the file is the same to the byte.
    QCOMPARE(QByteArray::fromStdString(designFileText(opened, &after)), fileBytes(path));
}

// The coils travel with the design; a file without them reads as it always did, with none.
void TestDesignFile::coilsRoundTrip()
{
    DesignFile saved;
    saved.network = NetworkKind::Transformer;
    saved.coils = { { "secondary-diameter", "160mm" },
                    { "primary-kind", "cone" },
                    { "primary-angle", "30" },
                    { "topload-kind", "toroid" } };
    // No results are passed, so the text holds inputs only and no design has to be run.
    const std::string text = designFileText(saved);
    // The writer has an order of its own: "topload-kind" follows "secondary-diameter" directly
    // although it was listed last, after the primary's fields. Neither the order of the list above
    // nor the alphabet gives this, and the design must still compare equal when read back.
    QVERIFY(text.find("\"coils\": {\n        \"secondary-diameter\": \"160mm\",\n        "
                      "\"topload-kind\": \"toroid\",")
            != std::string::npos);
    QCOMPARE(parseDesignFile(text, "coils.tav4"), saved);
    DesignFile plain;
    // Without coils the field is left out altogether, not written as an empty object.
    QVERIFY(designFileText(plain).find("coils") == std::string::npos);
    QVERIFY(parseDesignFile(designFileText(plain), "plain.tav4").coils.empty());
}

// Files of the first format read as they were written: the 4th-order layout of today, and the
// higher-order networks' own, with whole-number multipliers and the mode in "inputs".
void TestDesignFile::readsTheFirstFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DesignFile>("design");
    DesignFile lowpass;
    lowpass.format = 1;
    // Apart from the format number the 4th-order layout is the same in both formats, so the
    // expected design is the defaults marked as format 1.
    QTest::newRow("low-pass of the window's defaults")
        << QByteArray(defaultLowPassFile).replace("\"format\": 2", "\"format\": 1") << lowpass;
    // Only C1 and the output coil are set, because the other inputs in the file match the
    // defaults. The "values" block holds computed numbers and leaves no trace in the expected
    // design. The file calls the output coil "L3", and its text is kept as "0.0282", not in the
    // style of the defaults.
    DesignFile ladder6;
    ladder6.format = 1;
    ladder6.network = NetworkKind::Ladder6;
    ladder6.higherOrder.C1 = "1e-09";
    ladder6.higherOrder.outputCoil = "0.0282";
    QTest::newRow("6th-order ladder with its values") << QByteArray(R"({
  "format": 1,
  "design": "ladder6",
  "inputs": {
    "k": 1,
    "l": 2,
    "m": 3,
    "C1": "1e-09",
    "L3": "0.0282",
    "v1": "5000",
    "i1": "10",
    "mode": "c1"
  },
  "values": {
    "C1": 1e-09,
    "L1": 0.010681818181818181,
    "L2": 0.012818181818181819,
    "C2": 4.4077134986225895e-10,
    "L3": 0.0282,
    "C3": 2.0661157024793388e-10
  }
}
)") << ladder6;
    DesignFile magnifier;
    magnifier.format = 1;
    magnifier.network = NetworkKind::Magnifier;
    // Inputs missing from the file take the defaults of the mode the file names, here l1, and not
    // those of c1.
    magnifier.higherOrder = defaultHigherOrderTexts(TransferMode::EnergyInL1);
    magnifier.higherOrder.k = "3";
    magnifier.higherOrder.topLoad = "22e-12"; // the prefix turned into its exponent
    magnifier.higherOrder.m = "2147483647"; // beyond 32 bits: clamped
    QTest::newRow("magnifier from L1, inputs left out")
        << QByteArray(R"({"format": 1, "design": "magnifier", "inputs": {"mode": "l1", "k": 3,)"
                      R"( "C3": "22p", "m": 99999999999}})")
        << magnifier;
    // The first format may leave out "inputs" entirely and then means the defaults. Format 2
    // refuses the same omission, as the row "no inputs" of refusesBadContents shows.
    DesignFile ladder8;
    ladder8.format = 1;
    ladder8.network = NetworkKind::Ladder8;
    QTest::newRow("8th-order ladder without inputs")
        << QByteArray(R"({"format": 1, "design": "ladder8"})") << ladder8;
}

void TestDesignFile::readsTheFirstFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DesignFile, design);
    // The name is not opened; the parser works on the bytes alone and uses it in its messages.
    const DesignFile read = parseDesignFile(bytes.toStdString(), "first.tav4");
    QCOMPARE(read, design);
    // Saved again it is a file of today's format, which reads as the same design.
    DesignFile today = design;
    today.format = designFileFormat;
    // Writing always uses today's format, whatever format was read, so only the format number may
    // differ from the first reading.
    QCOMPARE(parseDesignFile(designFileText(read), "saved.tav4"), today);
}

void TestDesignFile::acceptsTheLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DesignFile>("design");
    DesignFile longest;
    longest.texts.L2 = std::string(designTextMaxLength, '9');
    // Two bytes each in the file, one character each in the input.
    DesignFile micro;
    micro.texts.v1 = std::string(designTextMaxLength, '\xb5');
    const DesignFile defaults;
    // The padding goes in before the final newline, as many spaces as are missing from 1 MiB, or
    // 1,048,576 bytes. Spaces between JSON tokens mean nothing, so the design must still be the
    // defaults.
    QByteArray largest = QByteArray::fromStdString(designFileText(defaults));
    largest.insert(largest.size() - 1,
                   QByteArray(qsizetype(designFileMaxBytes) - largest.size(), ' '));
    QTest::newRow("input of 4096 characters")
        << QByteArray::fromStdString(designFileText(longest)) << longest;
    QTest::newRow("input of 4096 micro signs")
        << QByteArray::fromStdString(designFileText(micro)) << micro;
    QTest::newRow("file of exactly 1 MiB") << largest << defaults;
}

// What the writer writes at the limits reads back, from the bytes and from a file.
void TestDesignFile::acceptsTheLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DesignFile, design);
    // Makes sure that a row meant to be accepted stays within the byte limit; otherwise a refusal
    // would be about the file size and not the length of an input.
    QVERIFY(size_t(bytes.size()) <= designFileMaxBytes);
    QCOMPARE(parseDesignFile(bytes.toStdString(), "limit.tav4"), design);
    const QString path = m_folder.filePath(QStringLiteral("limit.tav4"));
    QVERIFY(writeFileBytes(path, bytes));
    QCOMPARE(readDesignFile(path.toStdString()), design);
}

void TestDesignFile::refusesBadContents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem"); // after: Design file "bad.tav4"
    // The default low-pass file without results, 16 lines long. The rows below change one thing in
    // it, and the line and column numbers they expect follow from its layout, so a new field in
    // the writer shifts them.
    const QByteArray good = QByteArray::fromStdString(designFileText(DesignFile()));
    // Works on a copy and replaces each match. A pattern that no longer occurs leaves the file
    // intact, and the row then fails with "<accepted>", which points to a stale pattern.
    const auto with = [&good](const char *from, const QByteArray &to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };
    // clang-format off
    QTest::newRow("empty file") << QByteArray()
        << u" is not JSON: a syntax error at line 1, column 1"_qs;
    QTest::newRow("text, not JSON") << QByteArray("L2 = 28.2e-3\nC1 = 1e-9\n")
        << u" is not JSON: a syntax error at line 1, column 1"_qs;
    QTest::newRow("cut short") << good.left(good.indexOf("\"a\""))
        << u" is not JSON: a syntax error at line 11, column 9"_qs;
    QTest::newRow("trailing text") << good + "}"
        << u" is not JSON: a syntax error at line 17, column 1"_qs;
    QTest::newRow("Latin-1 encoded") << with("\"5000\"", "\"5 \xb5V\"")
        << u" is not UTF-8 text: an ill-formed byte at line 13, column 18"_qs;
    QTest::newRow("number beyond range") << with("\"format\": 2", "\"format\": 1e400")
        << u" is not JSON: it holds a number beyond the range of numbers"_qs;
    QTest::newRow("array") << QByteArray("[1, 2]") << u" is not a JSON object"_qs;
    QTest::newRow("deeply nested arrays") << QByteArray(200000, '[') + QByteArray(200000, ']')
        << u" nests objects and arrays more than 3 deep, deeper than a design file does"_qs;
    QTest::newRow("100,000 nested objects") << QByteArray("{\"a\":").repeated(100000) + '1' + QByteArray(100000, '}')
        << u" nests objects and arrays more than 3 deep, deeper than a design file does"_qs;
    // The root, x, y and the array in z make four levels. The unknown field x is in this file too,
    // but the depth is reported first.
    QTest::newRow("four levels") << with("\"format\": 2,", "\"format\": 2, \"x\": {\"y\": {\"z\": []}},")
        << u" nests objects and arrays more than 3 deep, deeper than a design file does"_qs;
    // The counterpart of the row above: root, x and y are the three levels allowed, so the file
    // passes the depth check and is refused for the unknown field.
    QTest::newRow("three levels") << with("\"format\": 2,", "\"format\": 2, \"x\": {\"y\": {\"z\": 1}},")
        << u" has the field \"x\", which this tav4 does not know"_qs;
    // The length 9 is given explicitly, because a QByteArray made from a C string would end at the
    // leading NUL and add nothing.
    QTest::newRow("NUL and garbage after the JSON") << good + QByteArray("\0garbage{", 9)
        << u" is not JSON: a NUL byte at line 17, column 1"_qs;
    QTest::newRow("no format") << with("\"format\": 2,", "")
        << u" has no \"format\" field"_qs;
    QTest::newRow("format as text") << with("\"format\": 2", "\"format\": \"1\"")
        << u": the \"format\" field is not a whole number"_qs;
    QTest::newRow("format with a fraction") << with("\"format\": 2", "\"format\": 1.5")
        << u": the \"format\" field is not a whole number"_qs;
    QTest::newRow("format 0") << with("\"format\": 2", "\"format\": 0")
        << u" has the unknown format 0; this tav4 reads formats 1 to 2"_qs;
    QTest::newRow("negative format") << with("\"format\": 2", "\"format\": -1")
        << u" has the unknown format -1; this tav4 reads formats 1 to 2"_qs;
    // The design is an object here, which format 2 would refuse as not a text. The format has to
    // be judged first, so that a newer file is named as such and not reported as damaged.
    QTest::newRow("newer format") << QByteArray(R"({"format": 3, "design": {"v": 2}})")
        << u" is format 3, written by a newer tav4; this tav4 reads formats 1 to 2"_qs;
    QTest::newRow("unknown design") << with("lowpass", "bandpass")
        << u" names the unknown design \"bandpass\"; the designs are lowpass, asymmetrical,"
           " symmetrical, transformer, magnifier, ladder6 and ladder8"_qs;
    QTest::newRow("design name cut in the message") << with("lowpass", QByteArray(100, 'x'))
        << u" names the unknown design \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\u2026; the"
           " designs are lowpass, asymmetrical, symmetrical, transformer, magnifier, ladder6 and"
           " ladder8"_qs;
    QTest::newRow("design as number") << with("\"lowpass\"", "1")
        << u": the \"design\" field is not a text"_qs;
    QTest::newRow("no design") << with("\"design\": \"lowpass\",", "")
        << u" has no \"design\" field"_qs;
    QTest::newRow("unknown mode") << with("\"c1\"", "\"C1 to C2\"")
        << u" names the unknown mode \"C1 to C2\"; the modes are c1 and l1"_qs;
    QTest::newRow("unit in lower case") << with("\"mA\"", "\"ma\"")
        << u" names the unknown unit \"ma\"; the units are A, mA and uA"_qs;
    // Cuts off from the comma before "inputs" and closes the root object again, so the JSON stays
    // well formed and only the field is missing.
    QTest::newRow("no inputs") << good.left(good.indexOf(",\n    \"inputs\"")) + "\n}"
        << u" has no \"inputs\" field"_qs;
    // The original contents of "inputs" are put under "results", which keeps the braces balanced.
    // The type of "inputs" is then the only thing to refuse.
    QTest::newRow("inputs as array") << with("\"inputs\": {", "\"inputs\": [], \"results\": {")
        << u": the \"inputs\" field is not an object"_qs;
    QTest::newRow("input as number") << with("\"28.2e-3\"", "28.2e-3")
        << u": the \"inputs.L2\" field is not a text"_qs;
    QTest::newRow("input null") << with("\"15e-12\"", "null")
        << u": the \"inputs.C2\" field is not a text"_qs;
    QTest::newRow("missing input") << with("\"a\": \"0.5\",", "")
        << u" has no \"inputs.a\" field"_qs;
    QTest::newRow("unknown input") << with("\"a\": \"0.5\",", "\"a\": \"0.5\", \"C3\": \"1\",")
        << u" has the field \"inputs.C3\", which this tav4 does not know"_qs;
    QTest::newRow("unknown field") << with("\"format\": 2,", "\"format\": 2, \"name\": \"x\",")
        << u" has the field \"name\", which this tav4 does not know"_qs;
    QTest::newRow("input twice") << with("\"k\": \"1\",", "\"k\": \"1\", \"k\": \"3\",")
        << u" holds the field \"inputs.k\" twice"_qs;
    // The added design "x" comes before the real one and is unknown as well; the repetition must
    // be reported, not the name.
    QTest::newRow("design twice") << with("\"format\": 2,", "\"format\": 2, \"design\": \"x\",")
        << u" holds the field \"design\" twice"_qs;
    QTest::newRow("beyond Latin-1") << with("\"5000\"", "\"5 kV \xe2\x82\xac\"")
        << u": the \"inputs.v1\" field holds the character U+20AC, which the inputs cannot"
           " hold; they take Latin-1 only"_qs;
    // The two escapes are a surrogate pair for one character: 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. The message must name the joined character, not its halves.
    QTest::newRow("escaped beyond Latin-1") << with("\"5000\"", "\"\\ud83d\\ude00\"")
        << u": the \"inputs.v1\" field holds the character U+1F600, which the inputs cannot"
           " hold; they take Latin-1 only"_qs;
    QTest::newRow("input longer than the limit") << with("\"1e-9\"", '"' + QByteArray(4097, '9') + '"')
        << u": the \"inputs.C1\" field is longer than 4096 characters"_qs;
    QTest::newRow("coils as text") << with("\"format\": 2,", "\"format\": 2, \"coils\": \"x\",")
        << u": the \"coils\" field is not an object"_qs;
    QTest::newRow("unknown coil input") << with("\"format\": 2,", "\"format\": 2, \"coils\": {\"secondary-colour\": \"red\"},")
        << u" has the field \"coils.secondary-colour\", which this tav4 does not know"_qs;
    QTest::newRow("coil input as number") << with("\"format\": 2,", "\"format\": 2, \"coils\": {\"primary-turns\": 12.5},")
        << u": the \"coils.primary-turns\" field is not a text"_qs;
    // Each c2 byte becomes the pair c2 b5, giving 4097 characters in 8194 bytes. Together with the
    // accepted 4096 micro signs this shows that the limit counts characters, not bytes.
    QTest::newRow("input of 4097 micro signs") << with("\"1e-9\"", '"' + QByteArray(4097, '\xc2').replace("\xc2", "\xc2\xb5") + '"')
        << u": the \"inputs.C1\" field is longer than 4096 characters"_qs;
    QTest::newRow("1 MiB and one byte") << good + QByteArray(qsizetype(designFileMaxBytes) + 1 - good.size(), ' ')
        << u" is larger than 1 MiB, more than a design file can be"_qs;
    // Three megabytes in a single input break both limits; the size of the file is what gets
    // reported.
    QTest::newRow("field of megabytes") << with("\"1e-9\"", '"' + QByteArray(3 << 20, '9') + '"')
        << u" is larger than 1 MiB, more than a design file can be"_qs;
    QTest::newRow("losses as text") << with("\"inputs\": {", "\"losses\": \"Q1=5\", \"inputs\": {")
        << u": the \"losses\" field is not an object"_qs;
    QTest::newRow("loss no number") << with("\"inputs\": {", "\"losses\": {\"Q2\": \"high\"}, \"inputs\": {")
        << u": the \"losses.Q2\" field holds \"high\", which is no number text: unusable "
           "character 'h' at position 1; write a number as 100, 1.5k or 2e3"_qs;
    QTest::newRow("loss as number") << with("\"inputs\": {", "\"losses\": {\"R1\": 5}, \"inputs\": {")
        << u": the \"losses.R1\" field is not a text"_qs;
    QTest::newRow("unknown loss") << with("\"inputs\": {", "\"losses\": {\"R3\": \"5\"}, \"inputs\": {")
        << u" has the field \"losses.R3\", which this tav4 does not know"_qs;
    // 131,000 keys of three characters in 1 MiB: refused at the 65th, where the insertion into
    // an object, linear in its size, is still quick.
    QByteArray manyKeys = "{";
    const QByteArray digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The key number is written in base 62 with the lowest digit first: 0 gives "000", 1 gives
    // "100" and 62 gives "010". All keys differ, so none is refused as a duplicate. At eight bytes
    // each they come to about 1,048,000 bytes, just under the file limit, so the count of fields
    // is what refuses the file.
    for (int key = 0; key < 131000; ++key)
        manyKeys += QByteArray(key ? ",\"" : "\"") + digits[key % 62] + digits[key / 62 % 62]
            + digits[key / 3844] + "\":1";
    QTest::newRow("131,000 short keys") << manyKeys + "}"
        << u" holds more than 64 fields in one object, more than a design file has"_qs;
    // About 300,000 bytes are well below the size limit, so the depth check has to work for files
    // of the first format too.
    QTest::newRow("300 KB of nested arrays in a higher-order file")
        << QByteArray(R"({"format": 1, "design": "ladder6", "inputs": )") + QByteArray(150000, '[') + QByteArray(150000, ']') + '}'
        << u" nests objects and arrays more than 3 deep, deeper than a design file does"_qs;
    // The lambda is called on the spot to make a default description with only the network
    // changed; ladder6 stays constant for the rows that edit it.
    const QByteArray ladder6 = QByteArray::fromStdString(designFileText([] {
        DesignDescription network;
        network.network = NetworkKind::Ladder6;
        return network;
    }()));
    const auto inLadder = [&ladder6](const char *from, const QByteArray &to) {
        QByteArray bytes = ladder6;
        return bytes.replace(from, to);
    };
    QTest::newRow("higher-order input missing") << inLadder("\"m\": \"3\",", "")
        << u" has no \"inputs.m\" field"_qs;
    QTest::newRow("higher-order input of another network") << inLadder("\"m\": \"3\",", "\"m\": \"3\", \"n\": \"4\",")
        << u" has the field \"inputs.n\", which this tav4 does not know"_qs;
    QTest::newRow("higher-order input twice") << inLadder("\"m\": \"3\",", "\"m\": \"3\", \"m\": \"5\",")
        << u" holds the field \"inputs.m\" twice"_qs;
    // A 6th-order ladder has three coils, so Q4 is unknown to it. The names of losses accepted
    // depend on the network, just as R3 is refused for the low-pass above.
    QTest::newRow("loss of a coil the ladder lacks") << inLadder("\"inputs\": {", "\"losses\": {\"Q4\": \"5\"}, \"inputs\": {")
        << u" has the field \"losses.Q4\", which this tav4 does not know"_qs;
    QTest::newRow("higher-order file cut short") << ladder6.left(ladder6.indexOf("\"k\""))
        << u" is not JSON: a syntax error at line 9, column 9"_qs;
    // The reverse of format 2, where inputs must be texts: in the first format the multipliers are
    // JSON numbers, so "1" in quotes is refused.
    QTest::newRow("first format, multiplier as text") << QByteArray(R"({"format": 1, "design": "ladder6", "inputs": {"k": "1"}})")
        << u" has no whole number in \"inputs.k\""_qs;
    QTest::newRow("first format, unusable text") << QByteArray(R"({"format": 1, "design": "ladder6", "inputs": {"C1": "1 n"}})")
        << u" has an unusable \"inputs.C1\": unusable character ' ' at position 2; write a capacitance as 20nF, 20n or 2e-8"_qs;
    QTest::newRow("first format, unknown mode") << QByteArray(R"({"format": 1, "design": "magnifier", "inputs": {"mode": "c2"}})")
        << u" has a \"inputs.mode\" that is neither \"c1\" nor \"l1\""_qs;
    QTest::newRow("first format, field twice") << QByteArray(R"({"format": 1, "design": "ladder8", "inputs": {"k": 1, "k": 2}})")
        << u" holds the field \"inputs.k\" twice"_qs;
    // clang-format on
}

void TestDesignFile::refusesBadContents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    // The whole message is compared, prefix included, so an error of a different kind cannot pass
    // for the expected one.
    QCOMPARE(message([&] { parseDesignFile(bytes.toStdString(), "bad.tav4"); }),
             u"Design file \"bad.tav4\""_qs + problem);
}

void TestDesignFile::refusesUnreadableFiles_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << u"missing"_qs << u" cannot be read: No such file or directory"_qs;
    QTest::newRow("missing folder")
        << u"missing folder"_qs << u" cannot be read: No such file or directory"_qs;
    QTest::newRow("folder") << u"folder"_qs << u" is a folder, not a design file"_qs;
    // Opening a pipe for reading normally waits until something writes to it. The reader must
    // refuse it without waiting, or this row hangs.
    QTest::newRow("named pipe") << u"named pipe"_qs << u" is not a regular file"_qs;
    QTest::newRow("two megabytes")
        << u"two megabytes"_qs << u" is larger than 1 MiB, more than a design file can be"_qs;
    QTest::newRow("1 MiB and one byte")
        << u"1 MiB and one byte"_qs << u" is larger than 1 MiB, more than a design file can be"_qs;
    QTest::newRow("no permission")
        << u"no permission"_qs << u" cannot be read: Permission denied"_qs;
}

void TestDesignFile::refusesUnreadableFiles()
{
    QFETCH(QString, situation);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("design.tav4"));
    // Taken before the path can change. Only the rows for the named pipe and the missing
    // permission use it, and in those the path stays as it is here.
    const std::string name = path.toStdString();
    // The row "missing" matches no branch: nothing is created and the path points at nothing. The
    // oversized files hold valid JSON padded with spaces, so only their size can refuse them.
    if (situation == u"missing folder")
        path = folder.filePath(QStringLiteral("no/design.tav4"));
    else if (situation == u"folder")
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("design.tav4")));
    else if (situation == u"named pipe")
        QCOMPARE(::mkfifo(name.c_str(), 0644), 0);
    else if (situation == u"two megabytes")
        QVERIFY(writeFileBytes(path, QByteArray(2 << 20, ' ') + defaultLowPassFile));
    else if (situation == u"1 MiB and one byte")
        QVERIFY(writeFileBytes(
            path,
            defaultLowPassFile
                + QByteArray(qsizetype(designFileMaxBytes) + 1 - defaultLowPassFile.size(), ' ')));
    else if (situation == u"no permission")
        QVERIFY(writeFileBytes(path, defaultLowPassFile) && ::chmod(name.c_str(), 0) == 0);

    QString refusal;
    // Permission bits do not stop root, so a test run as root would read the file. The attempt is
    // therefore made in a child process with an unprivileged user.
    if (situation == u"no permission") {
        // QTemporaryDir makes its folder accessible to the owner only. Opening it to others lets
        // the child reach the file, so that the refusal comes from the file's own mode of 0.
        QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0755) == 0);
        const ChildOutcome child = runAsNobody(
            [&path] { return message([&] { readDesignFile(path.toStdString()); }).toUtf8(); });
        // Checked before the text is used: a child that failed to start or to switch user would
        // otherwise look like a wrong message.
        QVERIFY2(child.succeeded(), "the child could not read as an unprivileged user");
        refusal = QString::fromUtf8(child.sent);
    } else {
        refusal = message([&] { readDesignFile(path.toStdString()); });
    }
    QCOMPARE(refusal, u"Design file \""_qs + path + u'"' + problem);
}

void TestDesignFile::failedSaveKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("problem");
    QTest::newRow("folder in the way")
        << u"folder in the way"_qs << u" was not saved: Is a directory"_qs;
    QTest::newRow("read-only folder")
        << u"read-only folder"_qs << u" was not saved: Permission denied"_qs;
    QTest::newRow("text beyond the limit")
        << u"text beyond the limit"_qs
        << u" was not saved: the text of L2 is longer than 4096 characters, more than a design"
           " file holds"_qs;
}

void TestDesignFile::failedSaveKeepsEarlierFile()
{
    QFETCH(QString, situation);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("design.tav4"));
    // With a folder in the way there is no earlier file; the obstacle takes its place at the same
    // path. The other rows start from a good file that has to survive the failed save.
    if (situation == u"folder in the way")
        QVERIFY(placeObstacle(FileObstacle::FolderInTheWay, path));
    else
        QVERIFY(writeFileBytes(path, defaultLowPassFile));
    // Hidden entries are listed as well, so a temporary file left behind by a failed save shows up
    // in the comparison at the end.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);
    DesignFile design;
    design.network = NetworkKind::Transformer;
    if (situation == u"text beyond the limit")
        design.texts.L2 = std::string(4097, '1');

    QString refusal;
    // Mode 0555 still lets the child enter the folder but not create or replace anything in it.
    // The mode is set back before the outcome is checked, because a failing QVERIFY2 returns at
    // once and the temporary folder could not then be emptied.
    if (situation == u"read-only folder") {
        QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0555) == 0);
        const ChildOutcome child = runAsNobody(
            [&] { return message([&] { writeDesignFile(path.toStdString(), design); }).toUtf8(); });
        ::chmod(folder.path().toLocal8Bit().constData(), 0755);
        QVERIFY2(child.succeeded(), "the child could not write as an unprivileged user");
        refusal = QString::fromUtf8(child.sent);
    } else {
        refusal = message([&] { writeDesignFile(path.toStdString(), design); });
    }
    QCOMPARE(refusal, u"Design file \""_qs + path + u'"' + problem);
    // Left out where a folder occupies the path, as there is no file to read; the listing below
    // covers that row.
    if (situation != u"folder in the way")
        QCOMPARE(fileBytes(path), defaultLowPassFile);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// Supplies main with a QCoreApplication and no GUI, so the test runs without a display. The moc
// output is included after it because the class with Q_OBJECT is defined in this source and not in
// a header.
QTEST_GUILESS_MAIN(TestDesignFile)
#include "tst_designfile.moc"
