// SPDX-License-Identifier: GPL-3.0-or-later
// The command line in the process: the JSON document against the design state of the same
// run in the core, refused number texts, --as-typed, value files, and batch mode.
#include "clirun.h"
#include "designrun.h"
#include "readinputs.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using nlohmann::json;

namespace {

// The design-state fields by their JSON names, read here from the state itself.
struct StateField
{
    const char *name;
    // A plain function pointer. The lambdas in the table capture nothing and so convert to it.
    long double (*get)(const DesignState &);
};

// Makes a table row from a JSON key and a member of DesignState. A macro is needed since the
// member's name goes into the lambda's body; it serves the members that have a value() to call,
// and is undefined again after the table.
#define FIELD(key, name)                                                                           \
    {                                                                                              \
        key, [](const DesignState &s) { return s.name.value(); }                                   \
    }
// k and l are plain integers without value(), so their rows are written out with a cast. The
// frequencies and the transfer time have no row, being derived from the state;
// jsonEqualsDesignState() looks at them apart from the table.
const StateField stateFields[] = {
    { "k", [](const DesignState &s) { return (long double)s.k; } },
    { "l", [](const DesignState &s) { return (long double)s.l; } },
    FIELD("L2", L2),
    FIELD("C1", C1),
    FIELD("a", a),
    FIELD("v1_V", v1Initial),
    FIELD("i1_A", i1Initial),
    FIELD("C1n", C1n),
    FIELD("L1n", L1n),
    FIELD("C2n", C2n),
    FIELD("L2n", L2n),
    FIELD("C3n", C3n),
    FIELD("C2", C2),
    FIELD("L1", L1),
    FIELD("C3", C3),
    FIELD("k12", k12),
    FIELD("w0_rad_per_s", w0),
    FIELD("voltage_gain", voltageGain),
    FIELD("transresistance_gain_ohm", transresistanceGain),
    FIELD("A21", A21),
    FIELD("A22", A22),
    FIELD("B21_A_per_V", B21),
    FIELD("B22_A_per_V", B22),
    FIELD("A11", A11),
    FIELD("A12", A12),
    FIELD("B11_A_per_V", B11),
    FIELD("B12_A_per_V", B12),
};
#undef FIELD

// The keys a completed run of the design and mode gives.
std::set<std::string> expectedKeys(DesignKind kind, bool energyInL1)
{
    // These keys are common to the four designs and both modes; the lines below add those that
    // depend on the design or the mode.
    std::set<std::string> keys { "k",     "l",     "L2",          "C1",
                                 "a",     "v1_V",  "i1_A",        "C2",
                                 "L1",    "C3",    "k12",         "w0_rad_per_s",
                                 "f0_Hz", "f1_Hz", "f2_Hz",       "transfer_time_s",
                                 "A21",   "A22",   "B21_A_per_V", "B22_A_per_V",
                                 "A11",   "A12",   "B11_A_per_V", "B12_A_per_V" };
    if (kind != DesignKind::Transformer)
        keys.insert({ "C1n", "L1n", "C2n", "L2n" });
    // C3n comes with the two designs named here; the low-pass has the other four normalised values
    // but not this one.
    if (kind == DesignKind::Asymmetrical || kind == DesignKind::Symmetrical)
        keys.insert("C3n");
    // One of the two gains is present, never both: with the energy starting in L1 the gain is a
    // voltage per current, hence in ohms.
    keys.insert(energyInL1 ? "transresistance_gain_ohm" : "voltage_gain");
    return keys;
}

// get<std::string>() would throw on null or a number. The placeholder lets a QCOMPARE fail with a
// readable difference instead.
QString text(const json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QStringLiteral("(not a string)");
}

// at() throws when the document has no report, so this must not be used on the records of a batch
// run without --report.
QStringList reportOf(const json &document)
{
    QStringList lines;
    for (const json &line : document.at("report"))
        lines << QString::fromStdString(line.get<std::string>());
    return lines;
}

// The spelling that --mode takes and the document repeats, so it serves both for building
// arguments and for comparing output.
const char *modeName(TransferMode mode)
{
    return mode == TransferMode::EnergyInL1 ? "l1" : "c1";
}

// Reads a file by its name in the test's folder. That folder is also the current one from
// initTestCase() on, so it is where a run without a given path leaves its value file.
QByteArray folderFile(const QTemporaryDir &folder, const char *name)
{
    return fileBytes(folder.filePath(QLatin1String(name)));
}

// Eight rows, each with its own outcome; the tests index their expected statuses, row beginnings
// and file names by position, so the order matters. An empty field leaves the default. Rows 2 and
// 3 share k = 1 and l = 3, which mode l1 accepts and c1 refuses. Row 5 has a quoted comma in a
// number, row 7 has too few fields.
const QByteArray sweep = "design,mode,k,l,L2,a\n"
                         "lowpass,c1,1,2,,\n"
                         "transformer,l1,1,3,28.2m,\n"
                         "lowpass,c1,1,3,,\n"
                         "asymmetrical,c1,1,2,,1\n"
                         "lowpass,c1,1,2,\"1,5\",\n"
                         "bandpass,c1,1,2,,\n"
                         "lowpass,c1,1\n"
                         "symmetrical,l1,3,5,,0.25\n";

} // namespace

// The runs happen inside this process, so they share its current folder, which is m_folder.
// Several tests end by checking that the folder is empty, and that works because init() clears it
// before each test function and each data row.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void jsonEqualsDesignState_data();
    void jsonEqualsDesignState();
    void jsonOfRefusedAndFaultingRuns();
    void refusedTexts_data();
    void refusedTexts();
    void asTypedReadsAsTheWindow();
    void valueFilePaths();
    void batchRecordsInOrder();
    void batchCsvAndValueFiles();
    void batchDefaultsFromOptions();
    void batchRecordsKeepNothingOfEarlierRows();
    void batchFileWithByteOrderMark_data();
    void batchFileWithByteOrderMark();
    void batchHeaderErrors_data();
    void batchHeaderErrors();
    void usageErrors_data();
    void usageErrors();

private:
    QTemporaryDir m_folder;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Value files are written under relative names, so the current folder has to be the temporary
    // one before the first run, or they would land wherever the test was started.
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

// Qt Test calls this before each test function and once more for each row of a data-driven one. A
// QVERIFY that fails here keeps the test itself from running on leftovers.
void TestCommandLine::init()
{
    QDir folder(m_folder.path());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir entry(folder.filePath(name));
        // QDir::exists() is true for a folder and false for a file, so it chooses between removing
        // a whole tree, such as the "out" of valueFilePaths(), and removing a single file.
        QVERIFY(entry.exists() ? entry.removeRecursively() : folder.remove(name));
    }
}

void TestCommandLine::jsonEqualsDesignState_data()
{
    // The enums travel through the table as int, a type Qt Test knows already, and are cast back
    // in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArrayList>("options");
    for (const DesignNames &design : designKinds) {
        for (const TransferMode mode : { TransferMode::EnergyInC1, TransferMode::EnergyInL1 }) {
            // The modes take different pairs: 3 and 5 lie two apart, which mode l1 accepts. Mode
            // c1 refuses such a difference, as with 1 and 3 in the sweep, so it gets 2 and 5.
            const QByteArrayList options = mode == TransferMode::EnergyInL1
                ? QByteArrayList { "--k", "3", "--l", "5" }
                : QByteArrayList { "--k", "2", "--l", "5" };
            // addRow() formats the row's name like printf, which gives names such as "lowpass c1".
            QTest::addRow("%s %s", design.name, modeName(mode))
                << int(design.kind) << int(mode) << options;
        }
    }
    // Leaves k and l at their defaults and tests the decimal prefixes p, n, m and k, in the same
    // comparison with the core.
    QTest::newRow("transformer, prefixes")
        << int(DesignKind::Transformer) << int(TransferMode::EnergyInC1)
        << QByteArrayList { "--C2", "22p", "--C1", "4.7n", "--L2", "15.5m", "--v1", "12k" };
}

void TestCommandLine::jsonEqualsDesignState()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(QByteArrayList, options);
    const DesignNames &design = designNames(DesignKind(kind));
    // --no-value-file keeps the run from writing to the current folder, which the last line of the
    // test verifies.
    QByteArrayList arguments { "design", design.name,      "--mode", modeName(TransferMode(mode)),
                               "--json", "--no-value-file" };
    arguments += options;
    const CliRun run = runCli(arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    const json document = json::parse(run.out.toStdString());

    // The same run in the core, from the texts the document says the design read.
    InputTexts texts;
    texts.transferMode = TransferMode(mode);
    // Pairs each JSON name with a pointer to the member of InputTexts that takes it. Within the
    // loop `text` is that pointer and hides the function of the same name, which is used again
    // further down.
    for (auto [name, text] : { std::pair { "k", &InputTexts::k },
                               { "l", &InputTexts::l },
                               { "L2", &InputTexts::L2 },
                               { "C1", &InputTexts::C1 },
                               { "a", &InputTexts::a },
                               { "C2", &InputTexts::C2 },
                               { "v1", &InputTexts::v1 },
                               { "i1", &InputTexts::i1 } })
        texts.*text = document.at("inputs").at(name).get<std::string>();
    // The { false, {} } at the end switches the value file off; with the default {} the run would
    // write one, as valueFilePaths() makes use of.
    const DesignRunResult direct = runDesign(design.kind, texts, {}, { false, {} });
    QVERIFY(direct.completed);
    const DesignState &s = direct.state;

    QCOMPARE(text(document.at("design")), QString::fromUtf8(design.name));
    QCOMPARE(text(document.at("mode")), QString::fromUtf8(modeName(TransferMode(mode))));
    QCOMPARE(text(document.at("currents")), QString::fromUtf8("mA"));
    QCOMPARE(text(document.at("status")), QString::fromUtf8("ok"));
    // A completed run has nothing to explain, so the message is null and not an empty string;
    // value_file is null because none was written.
    QVERIFY(document.at("message").is_null());
    QVERIFY(document.at("value_file").is_null());
    QCOMPARE(reportOf(document), direct.log());

    const json &values = document.at("values");
    std::set<std::string> keys;
    for (const auto &item : values.items())
        keys.insert(item.key());
    // Comparing the sets finds a surplus key as well as a missing one. It must come before the
    // loop below, which passes over fields that are not in the document.
    QCOMPARE(keys, expectedKeys(design.kind, s.energyInL1));
    for (const StateField &field : stateFields) {
        if (values.contains(field.name))
            QCOMPARE(values.at(field.name).get<double>(), double(field.get(s)));
    }
    // A count has to appear as 3 and not as 3.0, which get<double>() in the loop above would not
    // tell apart.
    QVERIFY(values.at("k").is_number_integer());
    const Extended pi(constants::pi);
    // The transfer takes pi / w0, and half of that when the energy starts in L1. The sum is done
    // in Extended, as w0 is, and rounded to double at the end.
    const Extended time = s.energyInL1 ? pi / (s.w0 * Extended(2)) : pi / s.w0;
    QCOMPARE(values.at("transfer_time_s").get<double>(), double(time.value()));
    const double f0 = double(s.w0.value()) / (2 * M_PI);
    // f0 is w0 / (2 pi) and f2 is l times f0. Both are calculated in double here, so they are
    // compared with a relative tolerance.
    QVERIFY(qFuzzyCompare(values.at("f0_Hz").get<double>(), f0));
    QVERIFY(qFuzzyCompare(values.at("f2_Hz").get<double>(), f0 * s.l));
    QVERIFY(QDir(m_folder.path()).isEmpty());
}

void TestCommandLine::jsonOfRefusedAndFaultingRuns()
{
    // k stays at its default, which does not go with l = 3 in the default mode. The refusal has
    // status 3, its message both on standard error and in the document, and neither values nor
    // report.
    const CliRun refused = runCli({ "design", "lowpass", "--l", "3", "--json" });
    QCOMPARE(refused.status, 3);
    QCOMPARE(refused.err, QByteArray(refusalEnergyInC1) + '\n');
    const json refusal = json::parse(refused.out.toStdString());
    QCOMPARE(text(refusal.at("status")), QString::fromUtf8("refused"));
    QCOMPARE(text(refusal.at("message")), QString::fromUtf8(refusalEnergyInC1));
    QVERIFY(refusal.at("values").is_null());
    QVERIFY(refusal.at("report").empty());
    QVERIFY(refusal.at("value_file").is_null());

    // Runs the same fault in the core first, so the expected message and report are the core's own
    // and not copied into the test.
    InputTexts texts;
    texts.L2 = "0";
    const DesignRunResult direct = runDesign(DesignKind::LowPass, texts, {}, { false, {} });
    QVERIFY(!direct.fault.isEmpty());
    const CliRun faulted = runCli({ "design", "lowpass", "--L2", "0", "--json" });
    QCOMPARE(faulted.status, 1);
    QCOMPARE(faulted.err, direct.fault.toUtf8() + '\n');
    const json fault = json::parse(faulted.out.toStdString());
    QCOMPARE(text(fault.at("status")), QString::fromUtf8("fault"));
    QCOMPARE(text(fault.at("message")), direct.fault);
    // Unlike a refusal, a fault happens during the calculation: the report keeps the lines written
    // up to then, while the values are null.
    QCOMPARE(reportOf(fault), direct.log());
    QVERIFY(fault.at("values").is_null());
    QVERIFY(QDir(m_folder.path()).isEmpty());
}

void TestCommandLine::refusedTexts_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("text");
    // The message is the first line, the text repeated with an indent of four, and a caret under
    // the position at fault. A position p puts p + 3 blanks before the caret: position 2 in "1,5"
    // has five.
    QTest::addColumn<QByteArray>("message"); // the whole of standard error
    // clang-format off
    QTest::newRow("comma") << QByteArray("--C1") << QByteArray("1,5")
        << QByteArray("tav4 design: --C1 \"1,5\": unusable character ',' at position 2; write a capacitance as 20nF, 20n or 2e-8\n    1,5\n     ^\n");
    // The trailing blank is an error here, while --as-typed accepts such a text, as
    // asTypedReadsAsTheWindow() shows.
    QTest::newRow("trailing blank") << QByteArray("--a") << QByteArray("0.5 ")
        << QByteArray("tav4 design: --a \"0.5 \": unusable character ' ' at position 4; write a share as 0.9, 90% or 900m\n    0.5 \n       ^\n");
    // What is missing lies after the text: "1e" has two characters, so the position is 3 and the
    // caret stands one past the end.
    QTest::newRow("bare exponent") << QByteArray("--L2") << QByteArray("1e")
        << QByteArray("tav4 design: --L2 \"1e\": a digit is missing at position 3 (the end of the text); write an inductance as 28.2mH, 28.2m or 0.0282\n    1e\n      ^\n");
    QTest::newRow("unit") << QByteArray("--v1") << QByteArray("5x")
        << QByteArray("tav4 design: --v1 \"5x\": x is not a unit of a voltage; write a voltage as 2kV, 2k or 2000\n    5x\n     ^\n");
    QTest::newRow("exponent and prefix") << QByteArray("--i1") << QByteArray("1e3k")
        << QByteArray("tav4 design: --i1 \"1e3k\": prefix 'k' after an exponent at position 4; write a current as 2.5A, 300mA or 0.3\n    1e3k\n       ^\n");
    // Positions count characters, not bytes. The micro sign takes two bytes in UTF-8, so x is the
    // fourth byte but the third character, and the caret must agree with that to stand under it.
    QTest::newRow("micro, then junk") << QByteArray("--C2") << QByteArray("1\xC2\xB5x")
        << QByteArray("tav4 design: --C2 \"1\xC2\xB5x\": unusable character 'x' at position 3; write a capacitance as 20nF, 20n or 2e-8\n    1\xC2\xB5x\n      ^\n");
    QTest::newRow("decimal multiplier") << QByteArray("--k") << QByteArray("1.5")
        << QByteArray("tav4 design: --k \"1.5\": '.' at position 2: a whole number is expected; write a whole number as 3, -2 or $1F\n    1.5\n     ^\n");
    QTest::newRow("empty") << QByteArray("--L2") << QByteArray("")
        << QByteArray("tav4 design: --L2 \"\": no number; write an inductance as 28.2mH, 28.2m or 0.0282\n    \n    ^\n");
    // The escape character is replaced by ? in the message, so that it does not act on the
    // terminal which shows the error. It still counts as one character for the position.
    QTest::newRow("escape shown as ?") << QByteArray("--L2") << QByteArray("1\x1B[2J")
        << QByteArray("tav4 design: --L2 \"1?[2J\": unusable character '?' at position 2; write an inductance as 28.2mH, 28.2m or 0.0282\n    1?[2J\n     ^\n");
    // clang-format on
}

void TestCommandLine::refusedTexts()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, message);
    // The texts are read before the design matters, so the four designs must give the same
    // message, byte for byte.
    for (const DesignNames &design : designKinds) {
        const CliRun run = runCli({ "design", design.name, option, text });
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, message);
        // In a batch the options are the rows' defaults: refused before any row runs.
        const CliRun batch = runCli({ "design", "--batch", "-", option, text }, "k\n1\n");
        QCOMPARE(batch.status, 2);
        QCOMPARE(batch.out, QByteArray());
    }
    QVERIFY(QDir(m_folder.path()).isEmpty());
}

void TestCommandLine::asTypedReadsAsTheWindow()
{
    // The texts as typed into the window, junk rules included: "0.5 " reads 5, "28,2e-3" 28.
    InputTexts texts;
    texts.a = "0.05 ";
    texts.L2 = "28,2e-3";
    // The core takes the sign as one Latin-1 byte, while the command line gets it as two bytes of
    // UTF-8. The run below must convert it to reach the same report, and the document must give it
    // back as UTF-8.
    texts.C1 = "2\xB5"; // the Latin-1 micro sign typed after the number: reads 2
    const DesignRunResult direct = runDesign(DesignKind::Asymmetrical, texts, {}, { false, {} });
    QVERIFY(direct.completed);
    const CliRun run = runCli({ "design", "asymmetrical", "--as-typed", "--a", "0.05 ", "--L2",
                                "28,2e-3", "--C1", "2\xC2\xB5", "--json", "--no-value-file" });
    QCOMPARE(run.status, 0);
    const json document = json::parse(run.out.toStdString());
    QCOMPARE(reportOf(document), direct.log());
    QCOMPARE(text(document.at("inputs").at("a")), QString::fromUtf8("0.05 "));
    QCOMPARE(text(document.at("inputs").at("C1")), QString::fromUtf8("2\xC2\xB5"));
    // The values show what the junk rules made of the texts. Comparing reports alone would also
    // pass if both runs had fallen back to the defaults.
    QCOMPARE(document.at("values").at("a").get<double>(), 5.0);
    QCOMPARE(document.at("values").at("L2").get<double>(), 28.0);
    QCOMPARE(document.at("values").at("C1").get<double>(), 2.0);
}

void TestCommandLine::valueFilePaths()
{
    // The folder has to exist before the run. A path into a missing one fails, as the second half
    // of the test shows.
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("out")));
    const CliRun run = runCli({ "design", "transformer", "--value-file", "out/t.val", "--json" });
    QCOMPARE(run.status, 0);
    const json document = json::parse(run.out.toStdString());
    QCOMPARE(text(document.at("value_file")), QString::fromUtf8("out/t.val"));
    QCOMPARE(reportOf(document).constLast(), QStringLiteral("Values saved as out/t.val"));
    // With its default arguments runDesign() writes vondt4.val to the current folder, which gives
    // a reference to compare the named file with, byte for byte.
    const DesignRunResult direct = runDesign(DesignKind::Transformer, InputTexts {}, {}, {});
    QVERIFY(direct.completed);
    QCOMPARE(folderFile(m_folder, "out/t.val"), folderFile(m_folder, "vondt4.val"));

    const CliRun missing = runCli({ "design", "transformer", "--value-file", "nowhere/t.val" });
    // The file is written after the calculation. A failure to save gives status 1, but the report
    // on standard output is complete, down to its last line with the transfer time.
    QCOMPARE(missing.status, 1);
    QCOMPARE(missing.err, QByteArray("tav4 design: nowhere/t.val: File not found.\n"));
    QVERIFY(missing.outLines().constLast().startsWith(QStringLiteral("Energy transfer time:")));
}

void TestCommandLine::batchRecordsInOrder()
{
    const CliRun run = runCli({ "design", "--batch", "-", "--report" }, sweep);
    // The batch succeeds as a whole even though five of its rows do not: the outcome of a row is
    // in its record, not in the exit status.
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    const QStringList records = run.outLines();
    QCOMPARE(records.size(), 8);
    std::vector<json> parsed;
    for (const QString &record : records)
        parsed.push_back(json::parse(record.toStdString()));
    // "invalid" stands for a row that could not be read as a design run, "refused" and "fault" for
    // runs that began. The order is that of the rows in `sweep`.
    const char *const statuses[]
        = { "ok", "ok", "refused", "fault", "invalid", "invalid", "invalid", "ok" };
    for (size_t i = 0; i < parsed.size(); ++i) {
        QCOMPARE(parsed[i].at("row").get<int>(), int(i + 1));
        QCOMPARE(text(parsed[i].at("status")), QString::fromUtf8(statuses[i]));
    }
    QCOMPARE(text(parsed[2].at("message")), QString::fromUtf8(refusalEnergyInC1));
    QCOMPARE(text(parsed[3].at("message")), QString::fromUtf8("Floating point division by zero."));
    QCOMPARE(text(parsed[4].at("message")),
             QString::fromUtf8("L2 \"1,5\": unusable character ',' at position 2; write an "
                               "inductance as 28.2mH, 28.2m or 0.0282"));
    QCOMPARE(
        text(parsed[5].at("message")),
        QLatin1String("design \"bandpass\": the designs are lowpass, asymmetrical, symmetrical and "
                      "transformer"));
    QCOMPARE(text(parsed[6].at("message")), QString::fromUtf8("3 fields where the header names 6"));

    // A row's record is the document of the same design run alone, with its row number.
    const QByteArrayList alone[] = {
        { "design", "lowpass", "--mode", "c1", "--k", "1", "--l", "2" },
        { "design", "transformer", "--mode", "l1", "--k", "1", "--l", "3", "--L2", "28.2m" },
        { "design", "lowpass", "--mode", "c1", "--k", "1", "--l", "3" },
        { "design", "asymmetrical", "--mode", "c1", "--k", "1", "--l", "2", "--a", "1" },
    };
    // Covers the first four rows, so that a refused and a faulting run are compared too. Rows 5 to
    // 7 cannot be run alone in this form.
    for (size_t i = 0; i < std::size(alone); ++i) {
        const CliRun single = runCli(alone[i] + QByteArrayList { "--json", "--no-value-file" });
        json record = parsed[i];
        // The row number is the one difference allowed between a record and the document of a
        // single run.
        record.erase("row");
        const json document = json::parse(single.out.toStdString());
        QVERIFY2(record == document, record.dump().c_str());
    }
    QVERIFY(QDir(m_folder.path()).isEmpty()); // no value files without --value-files

    // Without --report the records leave the report lines out.
    const CliRun brief = runCli({ "design", "--batch", "-" }, sweep);
    const json first = json::parse(brief.outLines().constFirst().toStdString());
    QVERIFY(!first.contains("report"));
    json expected = parsed[0];
    // Removing the report from the full record must give the brief one, so --report adds lines and
    // changes nothing else.
    expected.erase("report");
    QVERIFY(first == expected);
}

void TestCommandLine::batchCsvAndValueFiles()
{
    // A folder of its own for the batch's files, apart from the current one, where runDesign()
    // later writes the reference file.
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const CliRun run = runCli(
        { "design", "--batch", "-", "--csv", "--value-files", files.path().toUtf8() }, sweep);
    QCOMPARE(run.status, 0);
    const QStringList rows = run.outLines();
    QCOMPARE(rows.size(), 1 + 8);
    QVERIFY(rows[0].startsWith(QStringLiteral("row,status,message,design,mode,currents,input_k,")));
    // Fields of a row: commas outside quotes.
    const auto fields = [](const QString &row) {
        // A doubled quote inside a quoted field flips the flag twice and leaves it as it was, so
        // the fifth row's "L2 ""1,5""..." is counted as one field with its comma.
        int count = 1;
        bool quoted = false;
        for (const QChar c : row) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(',') && !quoted)
                ++count;
        }
        return count;
    };
    const int columns = fields(rows[0]);
    // The beginnings of the eight rows in order. The first also shows the default: the row's empty
    // L2 is reported as 28.2e-3, the text that was used.
    const char *const starts[] = { "1,ok,,lowpass,c1,mA,1,2,28.2e-3,",
                                   "2,ok,,transformer,l1,",
                                   "3,refused,The difference",
                                   "4,fault,Floating point",
                                   "5,invalid,\"L2 \"\"1,5\"\": unusable",
                                   "6,invalid,",
                                   "7,invalid,",
                                   "8,ok,,symmetrical,l1," };
    for (int i = 0; i < 8; ++i) {
        QVERIFY2(rows[i + 1].startsWith(QLatin1String(starts[i])), qPrintable(rows[i + 1]));
        // Rows without values must fill up with empty fields, or their columns would no longer
        // stand under the header's.
        QCOMPARE(fields(rows[i + 1]), columns);
    }
    // Files come from rows 1, 2 and 8 alone, the ones that completed. The number in front is the
    // row's, so a gap shows which rows gave none, and two rows of one design do not overwrite each
    // other.
    QCOMPARE(QDir(files.path()).entryList(QDir::Files),
             (QStringList { "0001-vond4.val", "0002-vondt4.val", "0008-vond4ct2.val" }));
    const QString first = files.filePath(QStringLiteral("0001-vond4.val"));
    // The path is the last column and is expected without quotes, which holds as long as the
    // temporary folder's name has no comma or quote in it.
    QVERIFY(rows[1].endsWith(QLatin1Char(',') + first));
    // Row 1 spells out the defaults, mode c1 with k = 1 and l = 2, so a run with untouched inputs
    // must write the same bytes.
    runDesign(DesignKind::LowPass, InputTexts {});
    QCOMPARE(fileBytes(first), folderFile(m_folder, "vond4.val"));
}

void TestCommandLine::batchDefaultsFromOptions()
{
    // The header names neither design nor mode, and both come from the options here. The rows also
    // mix CR LF endings with a last line that has none.
    const CliRun run
        = runCli({ "design", "transformer", "--batch", "-", "--C2", "22p", "--mode", "l1" },
                 "k,l\r\n1,3\r\n\r\n3,5"); // CR LF, a blank line, no last line end
    QCOMPARE(run.status, 0);
    const QStringList records = run.outLines();
    // The blank line between the two rows gives no record, not even an invalid one.
    QCOMPARE(records.size(), 2);
    for (const QString &record : records) {
        const json document = json::parse(record.toStdString());
        QCOMPARE(text(document.at("status")), QString::fromUtf8("ok"));
        QCOMPARE(text(document.at("design")), QString::fromUtf8("transformer"));
        QCOMPARE(text(document.at("mode")), QString::fromUtf8("l1"));
        // The option's prefix is rewritten as an exponent before it becomes an input text, so 22p
        // is reported as 22e-12.
        QCOMPARE(text(document.at("inputs").at("C2")), QString::fromUtf8("22e-12"));
    }
}

// Rows of one design and mode share the shape of their record, which is rewritten in place:
// each record must still be the document of its row run alone, with nothing of the row
// before it (the message of another fault, the values and value file of another run).
void TestCommandLine::batchRecordsKeepNothingOfEarlierRows()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QByteArray folder = files.path().toUtf8();
    // The order makes each step change something: from one fault to another the message, from a
    // fault to a completed run the values and the file, and between the last two the figures
    // alone.
    const QByteArray L2s[] = { "0", "-1", "28.2m", "20m" };
    QByteArray rows = "design,L2\n";
    for (const QByteArray &L2 : L2s)
        rows += "lowpass," + L2 + '\n';
    const CliRun run
        = runCli({ "design", "--batch", "-", "--report", "--value-files", folder }, rows);
    QCOMPARE(run.status, 0);
    const QStringList records = run.outLines();
    QCOMPARE(records.size(), int(std::size(L2s)));
    for (size_t i = 0; i < std::size(L2s); ++i) {
        json record = json::parse(records[int(i)].toStdString());
        record.erase("row");
        // Builds the name the batch gives the file, such as 0003-vond4.val. The fixed "000" works
        // for row numbers of one digit, so the list above must stay under ten rows.
        const QByteArray valueFile
            = folder + "/000" + QByteArray::number(int(i) + 1) + "-vond4.val";
        // Writes to the very path the batch used and replaces that file. The path appears in
        // value_file and in the report, so the documents would differ with another one.
        const CliRun single
            = runCli({ "design", "lowpass", "--L2", L2s[i], "--json", "--value-file", valueFile });
        QVERIFY2(record == json::parse(single.out.toStdString()), record.dump().c_str());
    }
    // The two messages have to differ for this test to mean anything: with equal ones, a message
    // left over from the first row would not be noticed.
    QCOMPARE(text(json::parse(records[0].toStdString()).at("message")),
             QString::fromUtf8("Floating point division by zero."));
    QCOMPARE(text(json::parse(records[1].toStdString()).at("message")),
             QString::fromUtf8("Invalid floating point operation."));
}

void TestCommandLine::batchFileWithByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("plain names") << QByteArray("design,k,l");
    // With quoted names the byte order mark stands before the opening quote. It has to be removed
    // before the fields are split, or the quote would not be the first character of its field.
    QTest::newRow("quoted names") << QByteArray("\"design\",\"k\",\"l\"");
}

// Spreadsheets start their UTF-8 CSV files with a byte order mark: the rows run all the same.
void TestCommandLine::batchFileWithByteOrderMark()
{
    QFETCH(QByteArray, header);
    const QString path = m_folder.filePath(QStringLiteral("rows.csv"));
    QVERIFY(
        writeFileBytes(path, "\xEF\xBB\xBF" + header + "\r\nlowpass,1,2\r\ntransformer,3,4\r\n"));
    // The batch comes from a path here instead of the "-" for standard input that the other tests
    // use.
    const CliRun run = runCli({ "design", "--batch", path.toUtf8() });
    QFile::remove(path);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    const QStringList records = run.outLines();
    QCOMPARE(records.size(), 2);
    const json first = json::parse(records[0].toStdString());
    const json second = json::parse(records[1].toStdString());
    QCOMPARE(text(first.at("status")), QString::fromUtf8("ok"));
    QCOMPARE(text(second.at("design")), QString::fromUtf8("transformer"));
    // The value of k comes from the column after the first, so the names following the mark were
    // matched to their fields as well.
    QCOMPARE(second.at("values").at("k").get<int>(), 3);
}

void TestCommandLine::batchHeaderErrors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("message");
    // A name that is not known stops the whole batch. Skipping the column would run the rows
    // without a value the user had given.
    QTest::newRow("unknown column")
        << QByteArray("design,L3\nlowpass,1\n") << QByteArray("unknown column \"L3\"");
    QTest::newRow("column twice") << QByteArray("k,l,k\n1,2,3\n")
                                  << QByteArray("a second column \"k\"");
    // Empty input differs from a header without rows: there is no first line to take the names
    // from.
    QTest::newRow("no header") << QByteArray("") << QByteArray("the batch has no header row");
}

void TestCommandLine::batchHeaderErrors()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, message);
    // The design is given as an argument, so a header without that column, as in the second case,
    // is refused for its repeated name and not for a missing design.
    const CliRun run = runCli({ "design", "lowpass", "--batch", "-" }, input);
    QCOMPARE(run.status, 2);
    // The header is examined before the rows, so even a batch whose first row is in order writes
    // no record.
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(message), run.err.constData());
}

// Here the arguments are wrong as a whole: options that exclude or need each other, words that are
// not among the choices, a second design. A number that cannot be read gives another message,
// tested in refusedTexts().
void TestCommandLine::usageErrors_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    // clang-format off
    QTest::newRow("no subcommand")        << QByteArrayList {};
    QTest::newRow("csv without batch")    << QByteArrayList { "design", "lowpass", "--csv" };
    // --value-file names one file and belongs to a single run; a batch takes --value-files with a
    // folder.
    QTest::newRow("value file in batch")  << QByteArrayList { "design", "--batch", "-", "--value-file", "x" };
    QTest::newRow("file and no file")     << QByteArrayList { "design", "lowpass", "--value-file", "x", "--no-value-file" };
    QTest::newRow("unknown mode")         << QByteArrayList { "design", "lowpass", "--mode", "c2" };
    QTest::newRow("unknown unit")         << QByteArrayList { "design", "lowpass", "--currents", "kA" };
    QTest::newRow("two designs")          << QByteArrayList { "design", "lowpass", "transformer" };
    // clang-format on
}

void TestCommandLine::usageErrors()
{
    QFETCH(QByteArrayList, arguments);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("Usage: tav4"), run.err.constData());
    // The rows that name a value file must not leave one behind, so the arguments have to be
    // refused before a design runs.
    QVERIFY(QDir(m_folder.path()).isEmpty());
}

// As in the other test programs without a window, the main function sets up a QCoreApplication.
// The include of the moc output must follow, since Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
