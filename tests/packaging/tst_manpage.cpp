// SPDX-License-Identifier: GPL-3.0-or-later
// The manual pages as man shows them: tav4(1) with its hand-written sections and a page per
// subcommand, each free of formatter warnings, with its synopsis, every option of its --help,
// its hand-written description and examples; the help of each subcommand names its page, and
// the hand-written files are exactly those of the program's subcommands (checked without
// help2man too).
#include "helpentries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString run(const QString &program, const QStringList &arguments, QByteArray *errors = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("MANROFFSEQ"), QString());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return QString();
    if (errors)
        *errors = process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString helpOf(const QStringList &command)
{
    return run(QStringLiteral(TAV4_BINARY), command + QStringList { QStringLiteral("--help") });
}

QString pageOf(const QStringList &path)
{
    return QStringList(QStringList { QStringLiteral("tav4") } + path).join(u'-');
}

// The names of every option of a CLI11 help: "-h,--help" gives -h and --help.
QStringList optionsOf(const QString &help)
{
    QStringList options;
    static const QRegularExpression entry(QStringLiteral("^  (-\\S+)"),
                                          QRegularExpression::MultilineOption);
    for (auto it = entry.globalMatch(help); it.hasNext();)
        options += it.next().captured(1).split(u',');
    return options;
}

// The text of one section of the rendered page: from its heading to the next.
QString section(const QString &page, const QString &heading)
{
    const qsizetype start
        = page.indexOf(QRegularExpression(u"^"_qs + QRegularExpression::escape(heading) + u"$"_qs,
                                          QRegularExpression::MultilineOption));
    if (start < 0)
        return QString();
    const qsizetype end = page.indexOf(
        QRegularExpression(QStringLiteral("^[A-Z]"), QRegularExpression::MultilineOption),
        start + heading.size());
    return page.mid(start, end < 0 ? -1 : end - start);
}

// The line after [NAME] in the hand-written file of a page, as man shows it.
QString handWrittenName(const QString &page)
{
    QFile file(QStringLiteral(TAV4_MAN_INCLUDES "/") + page + u".h2m"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const qsizetype name = lines.indexOf(u"[NAME]"_qs);
    return name < 0 || name + 1 >= lines.size()
        ? QString()
        : QString(lines[name + 1]).replace(u"\\-"_qs, u"-"_qs);
}

// The first line of a section's text, blanks counted once (the lines are justified).
QString firstLine(const QString &body)
{
    return body.section(u'\n', 1, 1).simplified();
}

} // namespace

class TestManPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programPage_data();
    void programPage();
    void subcommandPages_data();
    void subcommandPages();
    void handWrittenFiles();

private:
    // The page as man shows it at 80 columns; fails on any warning of the formatter, the check
    // lintian makes.
    QString rendered(const QString &page);

    void skipWithoutPages() const;

    QList<QStringList> m_paths;
    bool m_madePages = false;
    QString m_programPage;
};

QString TestManPage::rendered(const QString &page)
{
    const QString file = QStringLiteral(TAV4_MANPAGES "/") + page + u".1"_qs;
    if (!QFile::exists(file)) {
        QTest::qFail(qPrintable(file + u" was not made"_qs), __FILE__, __LINE__);
        return QString();
    }
    QByteArray warnings;
    const QString text
        = run(QStringLiteral("man"),
              // No hyphenation, so that a sentence of the page is found
              // wherever its lines break.
              { QStringLiteral("--warnings"), QStringLiteral("--nh"), QStringLiteral("-E"),
                QStringLiteral("UTF-8"), QStringLiteral("-l"), file },
              &warnings);
    if (!warnings.isEmpty())
        QTest::qFail(qPrintable(page + u": "_qs + QString::fromUtf8(warnings)), __FILE__, __LINE__);
    // The heading line is followed by NAME: nothing of a broken title line (a version of more
    // than one line, say) spills into the page.
    const QString start = text.section(u'\n', 1, -1).trimmed();
    if (!start.startsWith(u"NAME\n"))
        QTest::qFail(qPrintable(page + u" starts with: "_qs + start.left(80)), __FILE__, __LINE__);
    return text;
}

void TestManPage::initTestCase()
{
    m_paths = commandPaths(helpOf);
    QVERIFY(m_paths.contains(QStringList { QStringLiteral("design") }));
    QVERIFY(m_paths.contains(QStringList { QStringLiteral("coil"), QStringLiteral("secondary") }));
    m_madePages = QFile::exists(QStringLiteral(TAV4_MANPAGES "/pages"));
    if (m_madePages) {
        m_programPage = rendered(QStringLiteral("tav4"));
        QVERIFY(m_programPage.startsWith(u"TAV4(1)"));
    }
}

void TestManPage::skipWithoutPages() const
{
    if (!m_madePages)
        QSKIP("no manual pages: help2man is not installed (tools/install-deps.sh test)");
}

void TestManPage::programPage_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("text"); // the start of its first line

    // clang-format off
    QTest::newRow("NAME")        << "NAME"        << "tav4 - design multiple resonance networks and resonant transformers";
    QTest::newRow("SYNOPSIS")    << "SYNOPSIS"    << "tav4 [OPTIONS] [SUBCOMMAND]";
    QTest::newRow("DESCRIPTION") << "DESCRIPTION" << "tav4 designs multiple resonance networks, the LC networks of resonant";
    QTest::newRow("OPTIONS")     << "OPTIONS"     << "--version";
    QTest::newRow("FILES")       << "FILES"       << "vond4.val, vondt4.val, vond4ct1.val, vond4ct2.val";
    QTest::newRow("EXAMPLES")    << "EXAMPLES"    << "tav4 design lowpass";
    QTest::newRow("COPYRIGHT")   << "COPYRIGHT"   << "Copyright © 2026 tav4 developers.";
    QTest::newRow("SEE ALSO")    << "SEE ALSO"    << "tav4-design(1),";
    // clang-format on
}

void TestManPage::programPage()
{
    QFETCH(QString, heading);
    QFETCH(QString, text);
    skipWithoutPages();
    const QString body = section(m_programPage, heading);
    QVERIFY2(!body.isEmpty(), qPrintable(heading));
    QCOMPARE(firstLine(body).left(text.size()), text);
    if (heading == u"OPTIONS") {
        // The top-level options and the list of subcommands, as the help has them.
        for (const QString &option : optionsOf(helpOf({})))
            QVERIFY2(body.contains(option), qPrintable(option));
        QVERIFY(body.simplified().contains(u"'man tav4-SUBCOMMAND' for its manual page"));
    } else if (heading == u"SEE ALSO") {
        for (const QStringList &path : std::as_const(m_paths))
            QVERIFY2(body.contains(pageOf(path) + u"(1)"_qs), qPrintable(pageOf(path)));
    } else if (heading == u"COPYRIGHT") {
        QVERIFY(body.simplified().contains(u"License GPL-3.0-or-later"));
    }
}

void TestManPage::subcommandPages_data()
{
    QTest::addColumn<QStringList>("path");
    for (const QStringList &path : std::as_const(m_paths))
        QTest::newRow(qPrintable(path.join(u' '))) << path;
}

void TestManPage::subcommandPages()
{
    QFETCH(QStringList, path);
    const QString page = pageOf(path);
    const QString help = helpOf(path);
    // The help's last line names the page.
    QCOMPARE(help.section(u'\n', -2, -2), u"The manual page, with examples: man "_qs + page);
    skipWithoutPages();

    const QString text = rendered(page);
    QVERIFY2(text.startsWith(page.toUpper() + u"(1)"_qs), qPrintable(text.left(80)));
    // The NAME line is the hand-written one.
    const QString name = section(text, QStringLiteral("NAME")).mid(4).simplified();
    QVERIFY2(name.startsWith(page + u" - "_qs), qPrintable(name));
    QCOMPARE(name, handWrittenName(page));
    const QString synopsis = firstLine(section(text, QStringLiteral("SYNOPSIS")));
    QVERIFY2(synopsis.startsWith(u"tav4 "_qs + path.join(u' ') + u" [OPTIONS]"_qs),
             qPrintable(synopsis));
    // The hand-written description comes before the help's own first line.
    const QString description = firstLine(section(text, QStringLiteral("DESCRIPTION")));
    QVERIFY2(!description.isEmpty() && !help.startsWith(description.left(30)),
             qPrintable(description));
    const QString options = section(text, QStringLiteral("OPTIONS"));
    for (const QString &option : optionsOf(help)) {
        QVERIFY2(options.contains(QRegularExpression(
                     u"(^|\\s|,)"_qs + QRegularExpression::escape(option) + u"(\\s|,|$)"_qs)),
                 qPrintable(page + u": "_qs + option));
    }
    // The page does not send the reader to itself.
    QVERIFY2(!text.contains(u"man "_qs + page), qPrintable(page));
    // Examples of this very command, and the pages around it.
    QVERIFY2(section(text, QStringLiteral("EXAMPLES")).contains(u"tav4 "_qs + path.join(u' ')),
             qPrintable(page));
    const QString seeAlso = section(text, QStringLiteral("SEE ALSO"));
    QVERIFY2(seeAlso.contains(u"tav4(1)"), qPrintable(seeAlso));
    if (path.size() > 1)
        QVERIFY2(seeAlso.contains(pageOf(path.mid(0, path.size() - 1)) + u"(1)"_qs),
                 qPrintable(seeAlso));
}

// One hand-written file per page: none missing for a subcommand the program has, none left
// for one it no longer has.
void TestManPage::handWrittenFiles()
{
    QSet<QString> expected { QStringLiteral("tav4.h2m") };
    for (const QStringList &path : std::as_const(m_paths))
        expected << pageOf(path) + u".h2m"_qs;
    const QStringList present = QDir(QStringLiteral(TAV4_MAN_INCLUDES))
                                    .entryList({ QStringLiteral("*.h2m") }, QDir::Files);
    const QSet<QString> found(present.begin(), present.end());
    QStringList missing = (expected - found).values();
    QStringList stale = (found - expected).values();
    missing.sort();
    stale.sort();
    QVERIFY2(missing.isEmpty() && stale.isEmpty(),
             qPrintable(u"in "_qs + QStringLiteral(TAV4_MAN_INCLUDES)
                        + u", write the description and examples of "_qs + missing.join(u", "_qs)
                        + u"; remove, as no subcommand has them, "_qs + stale.join(u", "_qs)));
}

QTEST_GUILESS_MAIN(TestManPage)
#include "tst_manpage.moc"
