// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page tav4(1) as man shows it: free of formatter warnings, with the hand-written
// sections, and with a section for every subcommand that lists every option of its --help.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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

// The first words of the entries under the heading `heading` of a CLI11 help.
QStringList entriesUnder(const QString &help, const QString &heading)
{
    QStringList entries;
    bool inside = false;
    for (const QString &line : help.split(u'\n')) {
        if (!line.isEmpty() && !line.at(0).isSpace() && line.endsWith(u':'))
            inside = line == heading;
        else if (inside && line.startsWith(u"  ") && !line.at(2).isSpace())
            entries << line.mid(2).section(u' ', 0, 0);
    }
    return entries;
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

} // namespace

class TestManPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sections_data();
    void sections();
    void subcommands();

private:
    QString m_page; // as man shows it, 80 columns
};

void TestManPage::initTestCase()
{
    if (!QFile::exists(QStringLiteral(TAV4_MANPAGE)))
        QSKIP("no manual page: help2man is not installed (tools/install-deps.sh test)");
    // The check lintian makes: the formatter has nothing to say about the page.
    QByteArray warnings;
    m_page = run(QStringLiteral("man"),
                 { QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                   QStringLiteral("-l"), QStringLiteral(TAV4_MANPAGE) },
                 &warnings);
    QCOMPARE(warnings, QByteArray());
    QVERIFY(m_page.startsWith(u"TAV4(1)"));
}

void TestManPage::sections_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("text"); // the start of its first line

    // clang-format off
    QTest::newRow("NAME")        << "NAME"        << "tav4 - design 4th-order multiple resonance networks";
    QTest::newRow("SYNOPSIS")    << "SYNOPSIS"    << "tav4 [OPTIONS] [SUBCOMMAND]";
    QTest::newRow("DESCRIPTION") << "DESCRIPTION" << "tav4 designs 4th-order multiple resonance networks.";
    QTest::newRow("OPTIONS")     << "OPTIONS"     << "--version";
    QTest::newRow("FILES")       << "FILES"       << "vond4.val, vondt4.val, vond4ct1.val, vond4ct2.val";
    QTest::newRow("EXAMPLES")    << "EXAMPLES"    << "tav4 design lowpass";
    QTest::newRow("COPYRIGHT")   << "COPYRIGHT"   << "Copyright © 2026 tav4 developers.";
    // clang-format on
}

void TestManPage::sections()
{
    QFETCH(QString, heading);
    QFETCH(QString, text);
    const QString body = section(m_page, heading);
    QVERIFY2(!body.isEmpty(), qPrintable(heading));
    // Justified lines: blanks counted once.
    QCOMPARE(body.section(u'\n', 1, 1).simplified().left(text.size()), text);
    if (heading == u"COPYRIGHT")
        QVERIFY(body.simplified().contains(u"License GPL-3.0-or-later"));
}

void TestManPage::subcommands()
{
    const QStringList subcommands = entriesUnder(helpOf({}), QStringLiteral("Subcommands:"));
    QVERIFY(subcommands.contains(u"design"));
    // The top-level options, and per subcommand a section with its synopsis and options.
    for (const QString &option : optionsOf(helpOf({})))
        QVERIFY2(section(m_page, QStringLiteral("OPTIONS")).contains(option), qPrintable(option));
    for (const QString &subcommand : subcommands) {
        const QString heading = u"TAV4 "_qs + subcommand.toUpper();
        const QString body = section(m_page, heading);
        QVERIFY2(!body.isEmpty(), qPrintable(heading));
        const QString synopsis = body.section(u'\n', 1, 1).simplified();
        QVERIFY2(synopsis.startsWith(u"tav4 "_qs + subcommand + u" [OPTIONS]"_qs),
                 qPrintable(synopsis));
        for (const QString &option : optionsOf(helpOf({ subcommand }))) {
            QVERIFY2(body.contains(QRegularExpression(
                         u"(^|\\s|,)"_qs + QRegularExpression::escape(option) + u"(\\s|,|$)"_qs)),
                     qPrintable(heading + u": "_qs + option));
        }
    }
}

QTEST_GUILESS_MAIN(TestManPage)
#include "tst_manpage.moc"
