// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion: what Tab offers after a command line, computed by the generated
// completion function in bash with bash-completion loaded, as an interactive shell does.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Splits the line into COMP_WORDS as readline does for these lines (blanks, and "=" as a word
// of its own), calls the completion with the cursor at the end and prints COMPREPLY.
const char *const completeScript = R"(
source "$1" || exit 3
source "$2" || exit 3
line="$3"
COMP_LINE="$line"
COMP_POINT=${#line}
COMP_WORDS=()
for word in $line; do
    if [[ $word == *=* ]]; then
        COMP_WORDS+=("${word%%=*}" "=" "${word#*=}")
    else
        COMP_WORDS+=("$word")
    fi
done
[[ $line == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_tav4 tav4 "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)";

} // namespace

// Each row of offers_data() is one command line with the words Tab must offer for it; offers()
// runs a fresh bash per row, so no shell state carries over from one row to the next.
class TestCompletion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void offers_data();
    void offers();

private:
    QTemporaryDir m_folder; // holds a file and a folder for the path completions
};

// A skip here skips the whole test, since Qt Test then runs none of the other functions. Only
// bash-completion may be absent: a missing completion script is a failure.
void TestCompletion::initTestCase()
{
    if (!QFile::exists(QStringLiteral(TAV4_BASH_COMPLETION_MAIN)))
        QSKIP("bash-completion is not installed (tools/install-deps.sh test)");
    QVERIFY(QFile::exists(QStringLiteral(TAV4_COMPLETION)));
    QVERIFY(m_folder.isValid());
    // The file stays empty, as only its name matters to the completion.
    QFile file(m_folder.filePath(QStringLiteral("rows.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("values")));
}

// The expected lists are in sorted order because offers() sorts what bash returns before
// comparing. A blank at the end of a line matters: "--mode " makes the script complete an empty
// word, so both modes are offered.
void TestCompletion::offers_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");

    // clang-format off
    QTest::newRow("subcommand")              << "tav4 de"                   << QStringList { "design" };
    QTest::newRow("top-level option")        << "tav4 --v"                  << QStringList { "--version" };
    QTest::newRow("option of design")        << "tav4 design --L"           << QStringList { "--L2" };
    QTest::newRow("options of design")       << "tav4 design --value-f"     << QStringList { "--value-file", "--value-files" };
    QTest::newRow("design kind")             << "tav4 design lo"            << QStringList { "lowpass" };
    QTest::newRow("design kind after values") << "tav4 design --k 3 --l 4 tr" << QStringList { "transformer" };
    QTest::newRow("higher-order network")    << "tav4 design la"            << QStringList { "ladder6", "ladder8" };
    QTest::newRow("option of a network")     << "tav4 design ladder8 --L"   << QStringList { "--L4" };
    QTest::newRow("only one design kind")    << "tav4 design lowpass lo"    << QStringList {};
    QTest::newRow("mode")                    << "tav4 design --mode "       << QStringList { "c1", "l1" };
    // The script splits this into --mode, = and l, so the word before the one being completed is =
    // and not the option.
    QTest::newRow("mode after =")            << "tav4 design --mode=l"      << QStringList { "l1" };
    QTest::newRow("current unit")            << "tav4 design --currents m"  << QStringList { "mA" };
    QTest::newRow("a number: nothing")       << "tav4 design --L2 "         << QStringList {};
    QTest::newRow("batch file")              << "tav4 design --batch ro"    << QStringList { "rows.csv" };
    QTest::newRow("value folder")            << "tav4 design --batch rows.csv --value-files v" << QStringList { "values" };
    // clang-format on
}

void TestCompletion::offers()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    QProcess bash;
    // The path rows use relative names, which bash finds only from inside this folder.
    bash.setWorkingDirectory(m_folder.path());
    // With -c, the first argument after the script becomes $0, so the extra "bash" is needed to
    // make the two sourced files $1 and $2 and the line $3.
    bash.start(QStringLiteral("bash"),
               { QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"),
                 QString::fromLatin1(completeScript), QStringLiteral("bash"),
                 QStringLiteral(TAV4_BASH_COMPLETION_MAIN), QStringLiteral(TAV4_COMPLETION),
                 line });
    QVERIFY(bash.waitForFinished(10000));
    // Compared before the exit code so that a failure shows bash's own message.
    QCOMPARE(bash.readAllStandardError(), QByteArray());
    QCOMPARE(bash.exitCode(), 0);
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n');
    // For an empty COMPREPLY printf still prints one newline, and the last word ends in one too;
    // the empty strings they leave after the split would make the rows that expect nothing fail.
    offered.removeAll(QString());
    offered.sort();
    QCOMPARE(offered, expected);
}

QTEST_GUILESS_MAIN(TestCompletion)
#include "tst_completion.moc"
