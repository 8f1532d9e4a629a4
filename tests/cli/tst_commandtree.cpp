// SPDX-License-Identifier: GPL-3.0-or-later
// The command tree made as the parse reaches each subcommand: a run builds the commands on the
// path its arguments name and no other, and every help, usage error and run is what the whole
// tree gives.
#include "clirun.h"
#include "commandcontext.h"
#include "processrun.h"

#include <CLI/CLI.hpp>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

namespace {

// The words of a command below the program: "coil fit magnifier".
QByteArray pathOf(const CLI::App &command)
{
    QByteArrayList words;
    for (const CLI::App *c = &command; c->get_parent(); c = c->get_parent())
        words.prepend(QByteArray::fromStdString(c->get_name()));
    return words.join(' ');
}

// A command that holds more than the help flag it takes from its parent has been built.
bool isBuilt(const CLI::App &command)
{
    return command.get_options().size() > 1 || !command.get_subcommands({}).empty();
}

void collect(const CLI::App &command, bool builtOnly, QByteArrayList &paths)
{
    for (const CLI::App *sub : command.get_subcommands({})) {
        if (!builtOnly || isBuilt(*sub))
            paths << pathOf(*sub);
        collect(*sub, builtOnly, paths);
    }
}

// The commands below the program that a parse of `arguments` (after "tav4") leaves built, or
// every command there is.
QByteArrayList commandsAfterParse(const QByteArrayList &arguments, CommandTree tree, bool builtOnly)
{
    std::istringstream in;
    std::ostringstream out, err;
    const CommandLineHooks hooks;
    CommandContext context { { in, out, err }, hooks, {}, tree };
    CLI::App program;
    buildProgram(program, context);
    QByteArrayList texts { "tav4" };
    texts += arguments;
    std::vector<const char *> argv;
    for (const QByteArray &text : texts)
        argv.push_back(text.constData());
    try {
        program.parse(int(argv.size()), argv.data());
    } catch (const CLI::Error &) {
        // --help, --version and usage errors end the parse where they are found.
    }
    QByteArrayList paths;
    collect(program, builtOnly, paths);
    return paths;
}

// The run of `arguments` in this process, after other runs, against the whole tree's.
CliRun compareRuns(const QByteArrayList &arguments)
{
    const CliRun named = runCli(arguments);
    const CliRun whole = runCli(arguments, {}, CommandTree::Whole);
    [&] {
        QCOMPARE(named.out, whole.out);
        QCOMPARE(named.err, whole.err);
        QCOMPARE(named.status, whole.status);
    }();
    return named;
}

} // namespace

class TestCommandTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildsOnlyTheNamedCommands_data();
    void buildsOnlyTheNamedCommands();
    void helpIsTheWholeTreesHelp_data();
    void helpIsTheWholeTreesHelp();
    void runIsTheWholeTreesRun_data();
    void runIsTheWholeTreesRun();

private:
    QTemporaryDir m_folder;
};

void TestCommandTree::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Where a run that gets as far as a design writes its value file.
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

void TestCommandTree::buildsOnlyTheNamedCommands_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArrayList>("built");
    // clang-format off
    QTest::newRow("version")            << QByteArrayList { "--version" }                        << QByteArrayList {};
    QTest::newRow("program help")       << QByteArrayList { "--help" }                           << QByteArrayList {};
    QTest::newRow("unknown subcommand") << QByteArrayList { "desing", "lowpass" }                << QByteArrayList {};
    QTest::newRow("design")             << QByteArrayList { "design", "lowpass" }                << QByteArrayList { "design" };
    QTest::newRow("design ladder8")     << QByteArrayList { "design", "ladder8", "--help" }      << QByteArrayList { "design", "design ladder8" };
    QTest::newRow("option before sub")  << QByteArrayList { "losses", "--Q1", "50", "ladder6" }  << QByteArrayList { "losses", "losses ladder6" };
    QTest::newRow("usage error")        << QByteArrayList { "stress", "--bogus" }                << QByteArrayList { "stress" };
    QTest::newRow("three deep")         << QByteArrayList { "coil", "fit", "magnifier", "--help" } << QByteArrayList { "coil", "coil fit", "coil fit magnifier" };
    // clang-format on
}

// Only the commands on the parsed path hold their options; the whole tree holds every one.
void TestCommandTree::buildsOnlyTheNamedCommands()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArrayList, built);
    QCOMPARE(commandsAfterParse(arguments, CommandTree::Named, true), built);
    const QByteArrayList every = commandsAfterParse({}, CommandTree::Whole, false);
    QCOMPARE(commandsAfterParse(arguments, CommandTree::Whole, true), every);
    QCOMPARE_GT(every.size(), built.size() + 20);
}

void TestCommandTree::helpIsTheWholeTreesHelp_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::newRow("tav4") << QByteArrayList { "--help" };
    for (const QByteArray &path : commandsAfterParse({}, CommandTree::Whole, false))
        QTest::newRow(path.constData()) << path.split(' ') + QByteArrayList { "--help" };
}

// The help of every command, made when the parse reaches it, is the whole tree's byte for
// byte, and the same in a process that ran other command lines before as in the program's
// own, which the manual pages and the completion are made from.
void TestCommandTree::helpIsTheWholeTreesHelp()
{
    QFETCH(QByteArrayList, arguments);
    const CliRun named = compareRuns(arguments);
    if (QTest::currentTestFailed())
        return;
    QStringList words;
    for (const QByteArray &argument : arguments)
        words << QString::fromUtf8(argument);
    const ProcessRun program = runProcess(QStringLiteral(TAV4_BINARY), m_folder.path(), words);
    QCOMPARE(program.status, 0);
    QCOMPARE(named.out, program.out);
    QVERIFY(named.out.contains("\nUsage: tav4"));
}

void TestCommandTree::runIsTheWholeTreesRun_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    // clang-format off
    QTest::newRow("no subcommand")        << QByteArrayList {};
    QTest::newRow("unknown option")       << QByteArrayList { "--bogus" };
    QTest::newRow("version then design")  << QByteArrayList { "--version", "design" };
    QTest::newRow("help then design")     << QByteArrayList { "--help", "design" };
    QTest::newRow("no design")            << QByteArrayList { "design" };
    QTest::newRow("design runs")          << QByteArrayList { "design", "lowpass", "--no-value-file" };
    QTest::newRow("parent option first")  << QByteArrayList { "design", "--json", "magnifier" };
    QTest::newRow("other network's input") << QByteArrayList { "design", "magnifier", "--L2", "1" };
    QTest::newRow("help and extra")       << QByteArrayList { "modes", "ladder6", "--help", "--bogus" };
    QTest::newRow("coil needs a command") << QByteArrayList { "coil" };
    QTest::newRow("required options")     << QByteArrayList { "coil", "secondary", "--diameter", "160mm" };
    QTest::newRow("refused network")      << QByteArrayList { "coil", "fit", "ladder6" };
    QTest::newRow("two designs")          << QByteArrayList { "parts", "lowpass", "transformer" };
    QTest::newRow("option of a sibling")  << QByteArrayList { "stress", "lowpass", "--max-l", "5" };
    // clang-format on
}

// Usage errors name the command they come from with its usage, and a run runs, as with every
// command built beforehand.
void TestCommandTree::runIsTheWholeTreesRun()
{
    QFETCH(QByteArrayList, arguments);
    compareRuns(arguments);
    QVERIFY(QDir(m_folder.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandTree)
#include "tst_commandtree.moc"
