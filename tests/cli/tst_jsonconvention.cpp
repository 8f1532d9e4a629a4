// SPDX-License-Identifier: GPL-3.0-or-later
// One JSON convention over every document of every subcommand with --json, the subcommands
// taken from the program's own help: the format first, snake_case names without punctuation,
// element symbols in their case, the SI unit after every dimensioned number outside an element
// table, every peak {t_s, value}, and every top-level field a help lists among them.
#include "clirun.h"
#include "helpentries.h"
#include "jsondocument.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// The problems of one document against the convention, each naming the member by its path.
class ConventionCheck
{
public:
    // Returns all problems of one document, or an empty list if it keeps the convention. The list
    // is cleared first, so one object can check many documents in turn. A wrong format does not
    // end the check: the walk through the members follows in any case and adds its own problems.
    QStringList problems(const ordered_json &document)
    {
        m_problems.clear();
        // The order of the tests matters: begin().key() is valid only for an object that has a
        // member, and the format is read below only once its key is known to be there. That the
        // first key means anything rests on ordered_json, which keeps the printed order.
        if (!document.is_object() || document.empty() || document.begin().key() != "format")
            m_problems << u"the first member is not format"_s;
        else if (document["format"] != jsonDocumentFormat)
            m_problems << u"format is not %1"_s.arg(jsonDocumentFormat);
        member(document, {});
        return m_problems;
    }

private:
    // The names of a member's path, the member last; the keys only (an array adds none).
    using Path = QStringList;

    // Walks the document depth first. Each member of an object is checked for its name, its unit
    // and its form as a peak before the walk goes into its value; a plain value ends the walk.
    // Array elements keep the path of the array, so an L1 in a list of pairs is reported as
    // pairs.L1, without an index.
    void member(const ordered_json &value, const Path &path)
    {
        if (value.is_object()) {
            for (const auto &[key, item] : value.items()) {
                const Path inner = path + QStringList { QString::fromStdString(key) };
                name(inner);
                // A list of numbers, such as the frequencies under f_Hz, is one quantity with one
                // unit and is judged by its first element. An empty list has no element to look at
                // and is passed over.
                if (item.is_number() || (item.is_array() && !item.empty() && item[0].is_number()))
                    quantity(inner);
                if (isPeak(inner.last()))
                    peak(item, inner);
                member(item, inner);
            }
        } else if (value.is_array()) {
            for (const ordered_json &item : value)
                member(item, path);
        }
    }

    // Makes texts such as "values.f1: a dimensioned number without its SI unit after the name".
    // The rows of conventionRefuses_data compare them whole, so a change of wording has to be made
    // there as well.
    void fail(const Path &path, const QString &why)
    {
        m_problems << path.join(u'.') + u": "_s + why;
    }

    // snake_case: words of lower-case letters and digits; symbols (C1, L2, k12, Q1, M, A21) and
    // the unit words keep their case; nothing else, no punctuation.
    void name(const Path &path)
    {
        static const QRegularExpression lower(u"^[a-z][a-z0-9]*$|^[0-9]+$"_s);
        // The trailing n admits names like C2n. The couplings k and the matrix elements A and B
        // need exactly two digits: k12 fits, k1 does not fit here but passes as a lower-case word.
        static const QRegularExpression symbol(u"^([CLRQ]([0-9]+n?)?|M|k[0-9]{2}|[AB][0-9]{2})$"_s);
        static const QRegularExpression lowered(u"^[clrq][0-9]+n?$"_s);
        // The name is judged word by word: v_peak_V gives v, peak and V. A leading, trailing or
        // doubled underscore gives an empty word, which is refused first.
        const QStringList words = path.last().split(u'_');
        for (const QString &word : words) {
            if (word.isEmpty())
                return fail(path, u"not snake_case"_s);
            // This has to come before the general test, because c1 is also a proper lower-case
            // word and would pass there. k12 is not affected, as its k is lower-case in the symbol
            // itself.
            if (lowered.match(word).hasMatch())
                return fail(path, u"the element symbol %1 keeps its case"_s.arg(word));
            // The units are needed as a third way in: Hz and A2s are neither lower-case words nor
            // element symbols. Only the first bad word of a name is reported, since the return
            // ends the loop.
            if (!lower.match(word).hasMatch() && !symbol.match(word).hasMatch()
                && !units().contains(word))
                return fail(path, u"not snake_case (the word %1)"_s.arg(word));
        }
    }

    // Shared by name, which lets these words keep their case, and named, which looks for one of
    // them at the end. A new unit added here is known to both.
    static const QStringList &units()
    {
        static const QStringList all { u"s"_s, u"Hz"_s, u"V"_s, u"A"_s, u"F"_s,   u"H"_s,  u"J"_s,
                                       u"W"_s, u"C"_s,  u"m"_s, u"S"_s, u"ohm"_s, u"A2s"_s };
        return all;
    }

    // A number without its unit is dimensionless: a share, a Q, k12, a count; an element table
    // holds the values of elements by their symbols; a value takes the quantity its container
    // names.
    bool named(const Path &path) const
    {
        // One of these words anywhere in the name is enough, as gain in voltage_gain. The
        // multipliers k, l, m and n are among them, so a lone m counts as a multiplier although m
        // is also the metre in units().
        static const QStringList dimensionless { u"share"_s,       u"efficiency"_s,
                                                 u"gain"_s,        u"ratio"_s,
                                                 u"factor"_s,      u"deviation"_s,
                                                 u"change"_s,      u"residual"_s,
                                                 u"Q"_s,           u"turns"_s,
                                                 u"index"_s,       u"corners"_s,
                                                 u"samples"_s,     u"combinations"_s,
                                                 u"capacitors"_s,  u"series"_s,
                                                 u"parallel"_s,    u"seed"_s,
                                                 u"row"_s,         u"format"_s,
                                                 u"multipliers"_s, u"k"_s,
                                                 u"l"_s,           u"m"_s,
                                                 u"n"_s,           u"a"_s,
                                                 u"count"_s,       u"cycle"_s };
        static const QRegularExpression dimensionlessSymbol(u"^(Q[0-9]+|k[0-9]{2}|A[0-9]{2})$"_s);
        // These symbols excuse a missing unit only inside one of the tables named below. The
        // dimensionless symbols above, such as Q1, k12 and A21, pass anywhere.
        static const QRegularExpression element(u"^([CLR][0-9]+n?|M|k[0-9]{2})$"_s);
        static const QStringList elementTables { u"values"_s, u"elements"_s, u"tolerances"_s,
                                                 u"corner"_s };
        const QString &key = path.last();
        const QStringList words = key.split(u'_');
        // A unit must follow a name: t_s passes by its unit, while a member called just V has
        // nothing to measure and does not.
        if (words.size() >= 2 && units().contains(words.last()))
            return true;
        for (const QString &word : words) {
            if (dimensionless.contains(word) || dimensionlessSymbol.match(word).hasMatch())
                return true;
        }
        // At the top level there is no container and the parent stays empty, so a bare L1 or a
        // bare value is not excused there.
        const QString parent = path.size() >= 2 ? path[path.size() - 2] : QString();
        if (element.match(key).hasMatch() && elementTables.contains(parent))
            return true;
        // A value borrows its meaning from the member around it: in peaks.v1_V.value the V of v1_V
        // counts, while rows.value finds nothing in rows and fails. Each call drops the last name
        // of the path, so the recursion ends at the latest with the outermost name.
        if (words.last() == u"value"_s && !parent.isEmpty())
            return element.match(parent).hasMatch() || named(path.mid(0, path.size() - 1));
        return false;
    }

    // Called for numbers and lists of numbers only. The two tests are independent: v_peak_V has
    // its unit and passes the first, but a peak may not be a bare number, so the second reports
    // it. A name with peaks is left to peak(), which looks at what it holds.
    void quantity(const Path &path)
    {
        if (!named(path))
            fail(path, u"a dimensioned number without its SI unit after the name"_s);
        if (isPeak(path.last()) && !path.last().split(u'_').contains(u"peaks"_s))
            fail(path, u"a peak is {t_s, value}"_s);
    }

    // Whole words are compared, so a name that merely contains these letters inside a longer word
    // is not taken for a peak.
    static bool isPeak(const QString &key)
    {
        const QStringList words = key.split(u'_');
        return words.contains(u"peak"_s) || words.contains(u"peaks"_s);
    }

    // A peak is {t_s, value}; "peaks" hold peaks, by wave or in a list.
    void peak(const ordered_json &item, const Path &path)
    {
        // A null stands for a peak that does not exist and is accepted. Otherwise both t_s and
        // value must be there; further members are allowed. The path is that of the container, so
        // a bad wave in peaks is reported under peaks and not under its own name.
        const auto single = [this, &path](const ordered_json &p) {
            if (!p.is_null() && (!p.is_object() || !p.contains("t_s") || !p.contains("value")))
                fail(path, u"a peak is {t_s, value}"_s);
        };
        if (!path.last().split(u'_').contains(u"peaks"_s))
            return single(item);
        // Both an object by wave and a list can be walked by the loop below, which sees only the
        // values. A number or a string has nothing to walk and is refused here.
        if (!item.is_structured())
            return fail(path, u"peaks hold peaks, each {t_s, value}"_s);
        for (const ordered_json &p : item)
            single(p);
    }

    QStringList m_problems;
};

// One run of a subcommand, without the words of its path and without --json, which
// everyDocument_data adds. If the first argument is a design that the help lists, the run is made
// once and not for every design.
struct Variant
{
    QByteArrayList arguments;
    QByteArray input; // standard input, for a batch
};

// The arguments each subcommand is run with; with DESIGN, each row without a design runs for
// every design the help lists. A subcommand missing here runs with its defaults alone.
QList<Variant> variantsOf(const QStringList &path)
{
    const QString command = path.join(u' ');
    // True for a network of its own below another command, such as design ladder6. The coil
    // commands also have two words but take quite different arguments, so they are kept out.
    const bool higher = path.size() == 2 && !command.startsWith(u"coil"_s);
    // The coil texts are used by more than one command below; all lengths without a unit are in
    // metres, so 0.16 stands beside a pitch of 0.6mm.
    const QByteArray secondary = "solenoid:diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm";
    const QByteArray primary = "spiral:inner-diameter=0.15,turns=8,pitch=12mm,wire=6mm";
    const QByteArray mmc = "C=0.15uF,V=20000,Ipk=3000,Irms=100,esr=0.01,dvdt=1G";
    // clang-format off
    if (path.first() == u"design"_s && higher)
        return { { { "--no-value-file" }, {} },
                 { { "--mode", "l1", "--no-value-file" }, {} },
                 { { "--Q1", "100", "--Q2", "200", "--rload", "1M", "--no-value-file" }, {} },
                 { { "--k", "3", "--l", "3", "--no-value-file" }, {} } };
    // Reached only for the plain design command, because the test for the higher networks comes
    // first and returns. The batch names its designs in its own rows, two lowpass and one
    // bandpass, and reads them from standard input through "-".
    if (path.first() == u"design"_s)
        return { { { "--no-value-file" }, {} },
                 { { "--mode", "l1", "--k", "1", "--l", "3", "--no-value-file" }, {} },
                 { { "--Q1", "100", "--Q2", "200", "--rload", "1M", "--no-value-file" }, {} },
                 { { "--k", "3", "--l", "3", "--no-value-file" }, {} },
                 { { "--batch", "-" }, "design,k,l\nlowpass,1,2\nlowpass,1,3\nbandpass,1,2\n" } };
    // This and some other tests look at the first word alone, so the same arguments also serve the
    // subcommands below it. Where the whole command is compared, only that one is meant.
    if (path.first() == u"modes"_s)
        return { { { "--max-l", "4" }, {} }, { { "--max-l", "5", "--mode", "l1" }, {} } };
    if (command == u"coupling"_s)
        return { { { "--f1", "250.1k", "--f2", "244.7k", "--fa", "196.1k", "--fb", "386.4k", "--L1", "405u" }, {} },
                 { { "--f1", "250.1k", "--f2", "244.7k", "--fa", "196.1k", "--fb", "386.4k", "--mode", "l1", "--max-l", "2" }, {} },
                 { { "--f1", "250k", "--f2", "244k", "--fa", "246k", "--fb", "300k" }, {} } };
    if (path.first() == u"parts"_s)
        return { { { "--samples", "20" }, {} },
                 { { "--samples", "20", "--Q1", "100", "--rload", "1M" }, {} },
                 { { "--with", "C1=1.1n" }, {} } };
    if (path.first() == u"losses"_s)
        return { { {}, {} },
                 { { "--Q1", "100", "--Q2", "200", "--rload", "1M", "--streamer", "5p", "--target", "0.9" }, {} },
                 { { "--Q1", "100", "--breakout", "5k", "--bps", "100" }, {} },
                 { { "--breakout", "1G" }, {} } };
    if (path.first() == u"stress"_s)
        return { { {}, {} }, { { "--Q1", "100", "--bps", "100", "--mmc", mmc }, {} } };
    // The windings are equally long, 800 turns at 0.5 mm and 200 turns at 2 mm both giving 0.4 m,
    // and in each the wire is thinner than the pitch.
    if (command == u"coil secondary"_s)
        return { { { "--diameter", "0.1", "--turns", "800", "--pitch", "0.5mm", "--wire", "0.4mm" }, {} },
                 { { "--diameter", "0.1", "--turns", "800", "--pitch", "0.5mm", "--wire", "0.4mm", "--topload", "sphere:diameter=0.3" }, {} },
                 { { "--diameter", "0.1", "--turns", "200", "--pitch", "2mm", "--wire", "0.4mm", "--topload", "sphere:diameter=0.3", "--base", "0.5" }, {} } };
    if (command == u"coil primary"_s)
        return { { { "spiral", "--inner-diameter", "0.15", "--turns", "8", "--pitch", "12mm", "--wire", "6mm", "--frequency", "100k" }, {} },
                 { { "cone", "--inner-diameter", "0.15", "--turns", "8", "--pitch", "12mm", "--wire", "6mm", "--angle", "30" }, {} } };
    if (command == u"coil coupling"_s)
        return { { { "--primary", primary, "--secondary", secondary, "--height", "0.05" }, {} } };
    if (command == u"coil topload"_s)
        return { { { "sphere", "--diameter", "0.3" }, {} },
                 { { "toroid", "--outer", "0.5", "--tube", "0.12", "--height", "1" }, {} } };
    // An exact comparison, so coil fit magnifier does not end up here; it has its own arguments
    // below and takes no design word.
    if (command == u"coil fit"_s)
        return { { { "transformer", "--k", "17", "--l", "20", "--secondary", "solenoid:diameter=0.1,turns=800,pitch=0.5mm,wire=0.4mm", "--primary", "spiral:inner-diameter=0.15,pitch=12mm,wire=6mm" }, {} },
                 { { "transformer", "--secondary", "solenoid:diameter=0.1,turns=800,pitch=0.5mm,wire=0.4mm", "--primary", "spiral:inner-diameter=0.15,pitch=12mm,wire=6mm" }, {} } };
    if (command == u"coil fit magnifier"_s)
        return { { { "--k", "5", "--l", "6", "--m", "7", "--secondary", secondary, "--primary", "helix:inner-diameter=0.25,pitch=10mm,wire=6mm" }, {} } };
    if (command == u"drive"_s) {
        // The four runs of drive share this circuit and differ in what is asked of it: a number of
        // half cycles, or an on-time to be solved for.
        const QByteArrayList network { "--C1", "1u", "--L1", "100u", "--L2", "50m", "--C2", "2n", "--k12", "0.2", "--bus", "100" };
        return { { network + QByteArrayList { "--halfcycles", "4" }, {} },
                 { network + QByteArrayList { "--halfcycles", "10", "--solve-L1", "--Q1", "200", "--breakout", "3k", "--ringdown", "100u", "--bps", "100", "--mmc", "C=0.15u,V=2k,Ipk=20,Irms=3,esr=5m,dvdt=1000V/us" }, {} },
                 { network + QByteArrayList { "--solve-ontime", "150", "--start", "15k:2", "--lead", "0.5u" }, {} },
                 { network + QByteArrayList { "--Q1", "5", "--solve-ontime", "150" }, {} } };
    }
    // clang-format on
    return { { {}, {} } };
}

// The subcommands that never print a document: a network the analysis refuses.
bool withoutDocument(const QStringList &path)
{
    // These have to be left out by name, because everyDocument fails for a subcommand that prints
    // no document at all.
    return path.join(u' ') == u"coil fit ladder6"_s || path.join(u' ') == u"coil fit ladder8"_s;
}

// The help is read from the program itself, so a new subcommand or design is tested without a
// change here. commandPaths gets this function as its way to ask for the help of a path.
QString helpOf(const QStringList &path)
{
    QByteArrayList arguments = utf8Arguments(path);
    arguments << "--help";
    return QString::fromUtf8(runCli(arguments).out);
}

// The designs of a DESIGN positional, as its help lists them: {lowpass,...,transformer}.
QStringList designsOf(const QString &help)
{
    // Matches a line of the help that starts with two spaces and "DESIGN :{"; the names between
    // the braces are split at the commas. A subcommand without such a line gives an empty list and
    // is run without a design.
    static const QRegularExpression choices(u"^  DESIGN :\\{([a-z0-9,]+)\\}"_s,
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = choices.match(help);
    return match.hasMatch() ? match.captured(1).split(u',') : QStringList();
}

// The fields the help of --json names after "document:", when it lists them.
std::optional<QStringList> listedFields(const QString &help)
{
    static const QRegularExpression line(u"^  --json\\s.*document: (.*)$"_s,
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(help);
    // No list and an empty list are different answers: with nullopt the comparison of fields is
    // skipped, with an empty list every field but format would be refused.
    if (!match.hasMatch())
        return std::nullopt;
    static const QRegularExpression word(u"[A-Za-z][A-Za-z0-9_]*"_s);
    QStringList fields;
    for (auto it = word.globalMatch(match.captured(1)); it.hasNext();)
        fields << it.next().captured();
    return fields;
}

// The documents of one run's standard output: one, or a batch's JSON Lines.
QList<ordered_json> documentsOf(const QByteArray &out)
{
    QList<ordered_json> documents;
    // The last argument turns exceptions off: text that is no JSON gives a discarded value
    // instead. Several JSON Lines together are not one JSON text, so a batch of more than one
    // record fails here and goes on to the loop.
    const ordered_json whole = ordered_json::parse(out.toStdString(), nullptr, false);
    if (!whole.is_discarded()) {
        documents << whole;
        return documents;
    }
    for (const QByteArray &line : out.split('\n')) {
        // The line end after the last record leaves an empty piece, which is no record. Empty
        // output comes to the same and gives no documents.
        if (line.isEmpty())
            continue;
        const ordered_json record = ordered_json::parse(line.toStdString(), nullptr, false);
        // One line that is not JSON voids the whole output, so a run that prints a plain report
        // counts as one without documents.
        if (record.is_discarded())
            return {};
        documents << record;
    }
    return documents;
}

} // namespace

// The subcommands come from the help, their arguments from variantsOf, and each document they
// print goes through ConventionCheck. A second test gives the check faulty documents, since a
// check that finds nothing would let everything pass.
class TestJsonConvention : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyDocument_data();
    void everyDocument();
    void conventionRefuses_data();
    void conventionRefuses();

private:
    QTemporaryDir m_folder; // the current folder: a run that writes writes there
};

// Qt Test calls this before the other tests and their data. If it fails, none of them is run, so
// no run can write into the folder the test was started from.
void TestJsonConvention::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

void TestJsonConvention::everyDocument_data()
{
    QTest::addColumn<QStringList>("path");
    // The runs and inputs are parallel lists: the input at an index belongs to the run at the same
    // index.
    QTest::addColumn<QList<QByteArrayList>>("runs");
    QTest::addColumn<QList<QByteArray>>("inputs");
    const QList<QStringList> paths = commandPaths(helpOf);
    // A guard on the search for subcommands: if it no longer went below the first level, the
    // nested ones would drop out of the test without any failure.
    QVERIFY(paths.contains(QStringList { u"coil"_s, u"fit"_s }));
    for (const QStringList &path : paths) {
        const QString help = helpOf(path);
        if (!help.contains(u"  --json "_s) || withoutDocument(path))
            continue;
        const QStringList designs = designsOf(help);
        QList<QByteArrayList> runs;
        QList<QByteArray> inputs;
        for (const Variant &variant : variantsOf(path)) {
            // A variant that already begins with a design must not get a second one in front of
            // it.
            const bool named = !variant.arguments.isEmpty()
                && designs.contains(QString::fromUtf8(variant.arguments.first()));
            const bool batch = variant.arguments.contains("--batch");
            // The single null string means one run without a design argument. Otherwise there is
            // one run for each design: the plain design command has four variants without a batch
            // and one with it, so six listed designs would make 4 * 6 + 1 = 25 runs.
            for (const QString &design :
                 named || batch || designs.isEmpty() ? QStringList { QString() } : designs) {
                QByteArrayList arguments = utf8Arguments(path);
                if (!design.isEmpty())
                    arguments << design.toUtf8();
                // The arguments follow in the order path, design, variant, --json. Each pass
                // appends to both lists, which keeps their indexes together.
                runs << arguments + variant.arguments + QByteArrayList { "--json" };
                inputs << variant.input;
            }
        }
        QTest::newRow(qPrintable(path.join(u' '))) << path << runs << inputs;
    }
}

// Every document of the subcommand keeps the convention, and the subcommand prints one at
// least; where its help lists the fields, it lists every one the documents have.
void TestJsonConvention::everyDocument()
{
    QFETCH(QStringList, path);
    QFETCH(QList<QByteArrayList>, runs);
    QFETCH(QList<QByteArray>, inputs);
    const std::optional<QStringList> listed = listedFields(helpOf(path));
    ConventionCheck check;
    int documents = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        // The exit status is not compared here. A run may end without a document as long as
        // another run of the same subcommand prints one.
        const CliRun run = runCli(runs[r], inputs[r]);
        const QString command = QString::fromUtf8(runs[r].join(' '));
        for (const ordered_json &document : documentsOf(run.out)) {
            ++documents;
            const QStringList problems = check.problems(document);
            // The first document with problems ends the row. The message gives the command to
            // repeat and all problems of that document together.
            QVERIFY2(problems.isEmpty(),
                     qPrintable(u"tav4 "_s + command + u": "_s + problems.join(u"; "_s)));
            if (!listed)
                continue;
            // Only the top level is compared with the help; deeper members are covered by the
            // convention alone. The format is exempt, as it belongs to every document.
            for (const auto &[key, value] : document.items()) {
                QVERIFY2(key == "format" || listed->contains(QString::fromStdString(key)),
                         qPrintable(u"tav4 "_s + command + u": the help of --json does not list "_s
                                    + QString::fromStdString(key)));
            }
        }
    }
    // Without this a subcommand whose arguments had become unusable would pass, because the loops
    // above would have nothing to check.
    QVERIFY2(documents > 0,
             qPrintable(u"tav4 %1 printed no JSON document: give it the arguments of a run in "
                        "variantsOf"_s.arg(path.join(u' '))));
}

void TestJsonConvention::conventionRefuses_data()
{
    // Each row holds a small document and one problem that must be among those found; others may
    // be found beside it.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("problem");
    // clang-format off
    QTest::newRow("no format")         << QByteArray(R"j({"design": "lowpass"})j") << "the first member is not format";
    QTest::newRow("camel case")        << QByteArray(R"j({"format": 2, "values": {"transferTime": 1e-5}})j") << "values.transferTime: not snake_case (the word transferTime)";
    QTest::newRow("punctuation")       << QByteArray(R"j({"format": 2, "peaks": {"i(L1)": {"t_s": 0, "value": 1}}})j") << "peaks.i(L1): not snake_case (the word i(L1))";
    QTest::newRow("lower-case symbol") << QByteArray(R"j({"format": 2, "c1_F": 1e-9})j") << "c1_F: the element symbol c1 keeps its case";
    // Standing in values does not help f1: the table excuses element symbols only, and f is none
    // of the letters C, L and R.
    QTest::newRow("no unit")           << QByteArray(R"j({"format": 2, "values": {"f1": 3e4}})j") << "values.f1: a dimensioned number without its SI unit after the name";
    // L1 is a proper symbol, but pairs is no element table, so here it needs its unit.
    QTest::newRow("element outside")   << QByteArray(R"j({"format": 2, "pairs": [{"L1": 4e-4}]})j") << "pairs.L1: a dimensioned number without its SI unit after the name";
    QTest::newRow("peak as a number")  << QByteArray(R"j({"format": 2, "v_peak_V": 5000})j") << "v_peak_V: a peak is {t_s, value}";
    // The word share makes the name dimensionless, so only the form can be at fault: the time is
    // there, but not under t_s.
    QTest::newRow("peak with a time")  << QByteArray(R"j({"format": 2, "best_share_peak": {"time_s": 1e-5, "value": 0.9}})j") << "best_share_peak: a peak is {t_s, value}";
    QTest::newRow("peaks by wave")     << QByteArray(R"j({"format": 2, "peaks": {"v1_V": {"value": 1, "time": 0}}})j") << "peaks: a peak is {t_s, value}";
    QTest::newRow("value of nothing")  << QByteArray(R"j({"format": 2, "rows": [{"value": 3}]})j") << "rows.value: a dimensioned number without its SI unit after the name";
    // clang-format on
}

// The check itself catches each kind of fault.
void TestJsonConvention::conventionRefuses()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, problem);
    // The problem must equal one entry of the list completely, path included. If it is not there,
    // the message shows what was found instead.
    QVERIFY2(
        ConventionCheck().problems(ordered_json::parse(document.toStdString())).contains(problem),
        qPrintable(
            ConventionCheck().problems(ordered_json::parse(document.toStdString())).join(u"; "_s)));
}

// Only console runs are made, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestJsonConvention)
#include "tst_jsonconvention.moc"
