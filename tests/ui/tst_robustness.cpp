// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input, faults and value-file errors through the main window: every run ends in a
// report, a refusal or a fault box, and the program goes on working.
#include "asnobody.h"
#include "expectedreports.h"
#include "faultreport.h"
#include "mainwindow.h"
#include "paintthreads.h"
#include "radiogroup.h"
#include "wavewindow.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QThreadPool>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QStringList defaultReport = expected::fromLatin1(expected::defaultLowPassReport);
const QByteArray &defaultValueFile = expected::defaultLowPassValueFile;

const QStringList valueFiles = { "vond4.val", "vond4ct1.val", "vond4ct2.val", "vondt4.val" };

const QStringList floatFaults = { "Invalid floating point operation.",
                                  "Floating point division by zero.", "Floating point overflow." };

const QString refusals[] = { "The difference between the multipliers must be odd",
                             "The multipliers must be odd, with double odd difference" };

struct Input
{
    const char *name;
    const char *text; // at start
};

const Input inputs[]
    = { { "EL2", "28.2e-3" }, { "EC1", "1e-9" },   { "CBK", "1" },    { "CBl", "2" },
        { "Ea", "0.5" },      { "EC2", "15e-12" }, { "Ev1", "5000" }, { "Ei1", "10" } };

// The edit field of an input, the combo boxes' included.
QLineEdit *editOf(TFtav &main, const QString &name)
{
    if (auto *combo = main.findChild<QComboBox *>(name))
        return combo->lineEdit();
    return main.findChild<QLineEdit *>(name);
}

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(name));
}

// Every entry of the current folder with its kind, size, modification time and content, one per
// line.
QString folderSnapshot()
{
    QStringList entries;
    const QStringList names = QDir().entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        struct stat info
        {
        };
        if (::lstat(QFile::encodeName(name).constData(), &info) != 0)
            entries << name + " unreadable";
        else
            entries << QStringLiteral("%1 %2 %3 %4.%5")
                           .arg(name)
                           .arg(info.st_mode, 0, 8)
                           .arg(qint64(info.st_size))
                           .arg(qint64(info.st_mtim.tv_sec))
                           .arg(qint64(info.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
                    + (S_ISREG(info.st_mode) ? ' ' + QString::fromLatin1(readFile(name).toHex())
                                             : QString());
    }
    return entries.join(QLatin1Char('\n'));
}

enum class Obstacle {
    UnwritableFolder,
    ReadOnlyFile,
    DirectoryInTheWay,
    FullDisk,
    PipeWithoutReader,
    NoFileDescriptorLeft
};

// What one design run did, as the window shows it.
struct RunResult
{
    QStringList faults; // fault box texts
    QStringList lines; // log lines the run appended
    bool plotEnabled = false;
};

QDataStream &operator<<(QDataStream &out, const RunResult &run)
{
    return out << run.faults << run.lines << run.plotEnabled;
}

QDataStream &operator>>(QDataStream &in, RunResult &run)
{
    return in >> run.faults >> run.lines >> run.plotEnabled;
}

} // namespace

Q_DECLARE_METATYPE(Obstacle)

class TestRobustness : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void badInput_data();
    void badInput();
    void faultThenDefault_data();
    void faultThenDefault();
    void fileError_data();
    void fileError();
    void valueFileIntoPipe();
    void designRunWithoutFreeDescriptors();

private:
    RunResult press(int button);
    void resetInputs();
    void checkDefaultRun();

    QTemporaryDir m_folder;
    QString m_previousFolder;
};

void TestRobustness::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_previousFolder = QDir::currentPath();
    catchFaults();
}

void TestRobustness::cleanupTestCase()
{
    restoreFaultReporter();
    QDir::setCurrent(m_previousFolder);
}

void TestRobustness::init()
{
    QVERIFY(QDir::setCurrent(m_folder.path()));
    for (const QString &file : valueFiles)
        QFile::remove(file);
    m_faults.clear();
    openWindows();
}

void TestRobustness::cleanup()
{
    closeWindows();
}

// Presses a design button with Plot disabled, as after any change of the inputs.
RunResult TestRobustness::press(int button)
{
    m_main->Bplot->setEnabled(false);
    m_faults.clear();
    const int before = m_main->Memo1->document()->blockCount();
    designButton(button)->click();
    RunResult run;
    run.faults = m_faults;
    for (QTextBlock block = m_main->Memo1->document()->findBlockByNumber(before); block.isValid();
         block = block.next())
        run.lines << block.text();
    run.plotEnabled = m_main->Bplot->isEnabled();
    return run;
}

void TestRobustness::resetInputs()
{
    for (const Input &input : inputs)
        editOf(*m_main, QLatin1String(input.name))->setText(QLatin1String(input.text));
    m_main->RGLC->setItemIndex(0);
    m_main->RGr0->setItemIndex(1);
}

// A default low-pass run with clean inputs gives its report and value file exactly.
void TestRobustness::checkDefaultRun()
{
    resetInputs();
    QFile::remove("vond4.val");
    const RunResult run = press(1);
    QCOMPARE(run.faults, QStringList());
    QCOMPARE(run.lines, defaultReport);
    QVERIFY(run.plotEnabled);
    QCOMPARE(readFile("vond4.val"), defaultValueFile);
}

void TestRobustness::badInput_data()
{
    QTest::addColumn<QStringList>("names"); // the inputs that get the text
    QTest::addColumn<QString>("text"); // %1 stands for the input's clean text
    QTest::addColumn<bool>("paste"); // through the clipboard, else setText
    QTest::addColumn<bool>("exact"); // the values stay those at start: the default report

    const QStringList numbers = { "EL2", "EC1", "Ea", "EC2", "Ev1", "Ei1" };
    const QStringList multipliers = { "CBK", "CBl" };
    const qsizetype megabyte = 1 << 20;
    const struct
    {
        const char *kind;
        QString text;
    } huge[] = {
        { "digits", QString(megabyte, QLatin1Char('7')) },
        { "blanks", QString(megabyte, QLatin1Char(' ')) },
        { "letters", QString(megabyte, QLatin1Char('x')) },
    };
    // The combo boxes' edit fields and EL2 get theirs pasted, the others through setText.
    const QStringList pastedInto = { "CBK", "CBl", "EL2" };
    for (const auto &[kind, text] : huge) {
        for (const Input &input : inputs)
            QTest::addRow("a megabyte of %s in %s", kind, input.name)
                << QStringList { input.name } << text << pastedInto.contains(input.name) << false;
    }
    // clang-format off
    QTest::newRow("a megabyte of zeros before every text") << numbers + multipliers << QString(megabyte, QLatin1Char('0')) + "%1" << false << true;
    QTest::newRow("a megabyte of digits scaled back") << QStringList { "EL2", "EC1", "Ev1" } << QString(megabyte, QLatin1Char('1')) + "e-1048575" << false << false;
    QTest::newRow("tab after")                  << numbers     << "%1\t"                          << false << false;
    QTest::newRow("control character before")   << numbers     << "\x01%1"                        << false << false;
    QTest::newRow("CR LF inside")               << numbers     << "%1\r\n%1"                      << true << false;
    QTest::newRow("NUL inside")                 << numbers     << QString("%1") + QChar(0) + "9"  << false << false;
    QTest::newRow("DEL before")                 << numbers     << "\x7f%1"                        << false << false;
    QTest::newRow("full-width digits")          << numbers     << QString::fromUtf8("２８")        << false << false;
    QTest::newRow("pi")                         << numbers     << QString::fromUtf8("π")           << false << false;
    QTest::newRow("euro sign after")            << numbers     << QString::fromUtf8("%1€")         << true << false;
    QTest::newRow("emoji before")               << numbers     << QString::fromUtf8("😀%1")        << false << false;
    QTest::newRow("lone surrogate inside")      << numbers     << QString("%1") + QChar(0xd800) + "%1" << false << false;
    QTest::newRow("Latin-1 letters after")      << numbers     << QString::fromUtf8("%1µé")        << false << false;
    QTest::newRow("largest extended")           << numbers     << "1.18e4932"                     << false << false;
    QTest::newRow("beyond the extended range")  << numbers     << "1.19e4932"                     << false << false;
    QTest::newRow("smallest denormal")          << numbers     << "3.7e-4951"                     << false << false;
    QTest::newRow("exponent of 20 digits")      << numbers     << "1e-99999999999999999999"       << false << false;
    QTest::newRow("multipliers: tab after")     << multipliers << "%1\t"                          << false << true;
    QTest::newRow("multipliers: CR LF after")   << multipliers << "%1\r\n"                        << true << true;
    QTest::newRow("multipliers: full-width")    << multipliers << QString::fromUtf8("%1２")        << false << true;
    QTest::newRow("multipliers: emoji after")   << multipliers << QString::fromUtf8("%1😀")        << false << true;
    QTest::newRow("k = 1 - 2^31")               << QStringList { "CBK" } << "-2147483647"         << false << false;
    QTest::newRow("l = 2^31 - 1")               << QStringList { "CBl" } << "2147483647"          << false << false;
    QTest::newRow("k beyond 32 bits")           << QStringList { "CBK" } << "2147483648"          << false << false;
    QTest::newRow("l of twelve hex digits")     << QStringList { "CBl" } << "$FFFFFFFFFFF%1"      << false << false;
    // clang-format on
}

// Each design in each mode completes, is refused or reports a fault, whatever the texts; a
// default design afterwards is exact.
void TestRobustness::badInput()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QFETCH(bool, paste);
    QFETCH(bool, exact);

    // The clean texts fit each mode: energy in L1 takes odd multipliers.
    const auto enter = [&](const QString &name, const QString &clean) {
        QLineEdit *edit = editOf(*m_main, name);
        if (!names.contains(name)) {
            edit->setText(clean);
            return;
        }
        QString entered = text;
        entered.replace(QLatin1String("%1"), clean);
        if (paste) {
            QGuiApplication::clipboard()->setText(entered);
            edit->selectAll();
            edit->paste();
        } else {
            edit->setText(entered);
        }
        // Whole, however long, and unfiltered.
        QVERIFY(edit->text() == entered);
    };
    for (const Input &input : inputs) {
        enter(QLatin1String(input.name), QLatin1String(input.text));
        if (QTest::currentTestFailed())
            return;
    }

    for (int mode = 0; mode <= 1; ++mode) {
        m_main->RGLC->setItemIndex(mode);
        if (mode == 1) {
            enter(QStringLiteral("CBl"), QStringLiteral("3"));
            if (QTest::currentTestFailed())
                return;
        }
        for (int button = 1; button <= 4; ++button) {
            const QString file = valueFiles.at(button - 1);
            QFile::remove(file);
            const RunResult run = press(button);
            const QString where = QStringLiteral("mode %1, button %2").arg(mode).arg(button);
            if (exact && mode == 0 && button == 1)
                QCOMPARE(run.lines, defaultReport);
            if (!run.faults.isEmpty()) {
                QVERIFY2(run.faults.size() == 1 && floatFaults.contains(run.faults.first()),
                         qPrintable(where + ": " + run.faults.join(" | ")));
                QVERIFY2(!run.plotEnabled, qPrintable(where));
                QVERIFY2(!QFile::exists(file), qPrintable(where));
            } else if (run.lines == QStringList { refusals[mode] }) {
                QVERIFY2(!run.plotEnabled, qPrintable(where));
                QVERIFY2(!QFile::exists(file), qPrintable(where));
            } else {
                QVERIFY2(!run.lines.isEmpty(), qPrintable(where));
                QCOMPARE(run.lines.last(), "Values saved as " + file);
                QVERIFY2(run.plotEnabled, qPrintable(where));
                static const QRegularExpression valueLines(QStringLiteral(
                    R"(^((C3|C2|L2|L1|C1|k12) [ -]\d\.\d{14}E[+-]\d{4}\r\n){4,6}$)"));
                QVERIFY2(valueLines.match(QString::fromLatin1(readFile(file))).hasMatch(),
                         qPrintable(where + ": " + readFile(file)));

                // The plot of such a design paints or reports its fault once, and so does a
                // click into it.
                m_main->Bplot->click();
                QWidget *paintBox = m_wave->findChild<QWidget *>("PaintBox1");
                paintBox->grab();
                QCoreApplication::processEvents();
                QTest::mouseClick(paintBox, Qt::LeftButton, {}, paintBox->rect().center());
                QVERIFY2(m_faults.size() <= 2, qPrintable(where + ": " + m_faults.join(" | ")));
                for (const QString &fault : m_faults)
                    QVERIFY2(floatFaults.contains(fault), qPrintable(where + ": " + fault));
            }
            // No run leaves a line break inside a log line.
            for (const QString &line : run.lines)
                QVERIFY2(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')),
                         qPrintable(where + ": " + line));
        }
    }

    checkDefaultRun();
    // The plot of the default design paints without a fault.
    m_faults.clear();
    m_main->Bplot->click();
    m_wave->findChild<QWidget *>("PaintBox1")->grab();
    QCoreApplication::processEvents();
    QCOMPARE(m_faults, QStringList());
    QCOMPARE(m_wave->windowTitle(), QStringLiteral("Mode 1:2 C-C"));
}

void TestRobustness::faultThenDefault_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("lineCount"); // logged before the fault
    QTest::addColumn<QString>("lastLine");

    const QString byZero = "Floating point division by zero.";
    const QString invalid = "Invalid floating point operation.";
    const QString overflow = "Floating point overflow.";
    // clang-format off
    QTest::newRow("low-pass, EL2 empty")               << 1 << 0 << "1" << "2"  << "EL2" << ""       << byZero   << 8 << "L1 normalized =     0.225000000";
    QTest::newRow("low-pass, l = -k in L1 mode")       << 1 << 1 << "1" << "-1" << "Ea"  << "0.5"    << byZero   << 1 << "Initial energy in L1";
    QTest::newRow("asymmetrical, k = 0 in C1 mode")    << 2 << 0 << "0" << "1"  << "Ea"  << "0.5"    << byZero   << 1 << "Initial energy in C1 and C2";
    QTest::newRow("asymmetrical, a = 1")               << 2 << 0 << "1" << "2"  << "Ea"  << "1"      << byZero   << 9 << "L1 normalized =     1.111111111";
    QTest::newRow("symmetrical, k = 0 in C1 mode")     << 3 << 0 << "0" << "1"  << "Ea"  << "0.5"    << byZero   << 1 << "Initial energy in C1 and C2";
    QTest::newRow("symmetrical, a above 1 in L1 mode") << 3 << 1 << "1" << "3"  << "Ea"  << "1.25"   << invalid  << 9 << "L1 normalized =     0.883629191";
    QTest::newRow("transformer, negative C1")          << 4 << 0 << "1" << "2"  << "EC1" << "-1e-9"  << invalid  << 4 << "Mode: 1,2";
    QTest::newRow("transformer, C2 overflows")         << 4 << 0 << "1" << "2"  << "EC2" << "1e5000" << overflow << 0 << "";
    // clang-format on
}

// A fault ends its run with the lines so far and no value file, and leaves the program usable.
void TestRobustness::faultThenDefault()
{
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, fault);
    QFETCH(int, lineCount);
    QFETCH(QString, lastLine);

    m_main->RGLC->setItemIndex(mode);
    m_main->CBK->setEditText(k);
    m_main->CBl->setEditText(l);
    editOf(*m_main, input)->setText(text);

    const RunResult run = press(button);
    QCOMPARE(run.faults, QStringList { fault });
    QCOMPARE(run.lines.size(), lineCount);
    if (lineCount > 0)
        QCOMPARE(run.lines.last(), lastLine);
    QVERIFY(!run.plotEnabled);
    for (const QString &file : valueFiles)
        QVERIFY(!QFile::exists(file));

    checkDefaultRun();
}

void TestRobustness::fileError_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("fault");
    // clang-format off
    QTest::newRow("unwritable folder, low-pass")         << Obstacle::UnwritableFolder  << 1 << 0 << "File access denied.";
    QTest::newRow("read-only file, transformer, L1")     << Obstacle::ReadOnlyFile      << 4 << 1 << "File access denied.";
    QTest::newRow("directory in the way, asymmetrical")  << Obstacle::DirectoryInTheWay << 2 << 0 << "File access denied.";
    QTest::newRow("disk full, symmetrical, L1")          << Obstacle::FullDisk          << 3 << 1 << "I/O error 28.";
    QTest::newRow("pipe without a reader, low-pass, L1") << Obstacle::PipeWithoutReader << 1 << 1 << "I/O error 6.";
    QTest::newRow("no file descriptor left, transformer") << Obstacle::NoFileDescriptorLeft << 4 << 0 << "Too many open files.";
    // clang-format on
}

// A value file that cannot be written: the fault box, the log up to the energy transfer time,
// Plot left disabled, every other file untouched; once the obstacle is gone the next default
// design completes. The window runs in a child process that is not root, so that file
// permissions hold even when the tests run as root.
void TestRobustness::fileError()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(QString, fault);
#ifdef TAV4_SANITIZERS
    if (obstacle == Obstacle::NoFileDescriptorLeft)
        QSKIP("UndefinedBehaviorSanitizer probes memory through a pipe, which takes descriptors");
#endif

    // A folder of its own, owned by the unprivileged user, with the other designs' value
    // files and a file of the user's, all dated long ago.
    const QTemporaryDir folder(m_folder.filePath(QStringLiteral("obstacle-XXXXXX")));
    QVERIFY(folder.isValid());
    QVERIFY(QDir::setCurrent(folder.path()));
    const QString file = valueFiles.at(button - 1);
    const QByteArray oldContent = "C2  1.00000000000000E-0012\r\n";
    for (const QString &other : valueFiles + QStringList { "notes.txt" }) {
        if (other != file)
            writeFile(other, oldContent);
    }
    switch (obstacle) {
    case Obstacle::UnwritableFolder:
        break;
    case Obstacle::ReadOnlyFile:
        writeFile(file, oldContent);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        break;
    case Obstacle::DirectoryInTheWay:
        QVERIFY(QDir().mkdir(file));
        break;
    case Obstacle::FullDisk:
        QVERIFY(QFile::link("/dev/full", file));
        break;
    case Obstacle::PipeWithoutReader:
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        break;
    case Obstacle::NoFileDescriptorLeft:
        break;
    }
    const QStringList entries
        = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const bool root = ::geteuid() == 0;
    for (const QString &entry : entries) {
        const QByteArray path = QFile::encodeName(entry);
        const struct timespec longAgo[2] = { { 1'000'000'000, 0 }, { 1'000'000'000, 0 } };
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), longAgo, AT_SYMLINK_NOFOLLOW), 0);
        if (root)
            QCOMPARE(::lchown(path.constData(), nobodyId, nobodyId), 0);
    }
    if (root)
        QCOMPARE(::chown(".", nobodyId, nobodyId), 0);
    QCOMPARE(::chmod(".", obstacle == Obstacle::UnwritableFolder ? 0555 : 0755), 0);

    // The child drives the window; an alarm after 20 s ends a run that hangs.
    const ChildOutcome child = runAsNobody(
        [&] {
            m_main->RGLC->setItemIndex(mode);
            if (mode == 1)
                m_main->CBl->setEditText("3");
            const QString before = folderSnapshot();
            struct rlimit openFiles
            {
            };
            ::getrlimit(RLIMIT_NOFILE, &openFiles);
            if (obstacle == Obstacle::NoFileDescriptorLeft) {
                // Every descriptor below the lowest free one is in use.
                const int lowestFree = ::dup(0);
                ::close(lowestFree);
                struct rlimit none = openFiles;
                none.rlim_cur = rlim_t(lowestFree);
                ::setrlimit(RLIMIT_NOFILE, &none);
            }
            const RunResult failed = press(button);
            const bool limitRestored = ::setrlimit(RLIMIT_NOFILE, &openFiles) == 0;
            const QString after = folderSnapshot();
            // The user clears the obstacle.
            bool cleared = true;
            switch (obstacle) {
            case Obstacle::UnwritableFolder:
                cleared = ::chmod(".", 0755) == 0;
                break;
            case Obstacle::ReadOnlyFile:
                cleared = ::chmod(QFile::encodeName(file).constData(), 0644) == 0;
                break;
            case Obstacle::DirectoryInTheWay:
                cleared = QDir().rmdir(file);
                break;
            case Obstacle::FullDisk:
            case Obstacle::PipeWithoutReader:
                cleared = QFile::remove(file);
                break;
            case Obstacle::NoFileDescriptorLeft:
                cleared = limitRestored;
                break;
            }
            const RunResult retried = press(button);
            resetInputs();
            const RunResult following = press(1);

            QByteArray message;
            QDataStream out(&message, QIODevice::WriteOnly);
            out << failed << before << after << cleared << retried << following;
            return message;
        },
        20);
    QVERIFY2(child.started, "no child process");
    ::chmod(".", 0755); // so that the folder can be removed
    const int status = child.status;
    QVERIFY2(!WIFSIGNALED(status),
             qPrintable(QStringLiteral("the child ended on signal %1 (%2 is the alarm of a run "
                                       "that hung)")
                            .arg(WTERMSIG(status))
                            .arg(SIGALRM)));
    QVERIFY2(child.succeeded(), "the child could not drive the window as an unprivileged user");

    RunResult failed, retried, following;
    QString before, after;
    bool cleared = false;
    QDataStream in(child.sent);
    in >> failed >> before >> after >> cleared >> retried >> following;
    QCOMPARE(in.status(), QDataStream::Ok);

    QCOMPARE(failed.faults, QStringList { fault });
    QVERIFY(!failed.lines.isEmpty());
    QVERIFY2(failed.lines.last().startsWith("Energy transfer time: "),
             qPrintable(failed.lines.last()));
    if (button == 1 && mode == 0)
        QCOMPARE(failed.lines, defaultReport.mid(0, defaultReport.size() - 1));
    QVERIFY(!failed.plotEnabled);
    QCOMPARE(after, before);

    QVERIFY(cleared);
    QCOMPARE(retried.faults, QStringList());
    QCOMPARE(retried.lines.mid(0, failed.lines.size()), failed.lines);
    QCOMPARE(retried.lines.last(), "Values saved as " + file);
    QVERIFY(retried.plotEnabled);
    QCOMPARE(following.faults, QStringList());
    QCOMPARE(following.lines, defaultReport);
    QVERIFY(following.plotEnabled);
    QCOMPARE(readFile("vond4.val"), defaultValueFile);
}

// A named pipe with a reader gets the value lines, as a file would.
void TestRobustness::valueFileIntoPipe()
{
    QCOMPARE(::mkfifo("vond4.val", 0644), 0);
    const int reader = ::open("vond4.val", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    const RunResult run = press(1);
    QCOMPARE(run.faults, QStringList());
    QCOMPARE(run.lines, defaultReport);
    QVERIFY(run.plotEnabled);
    QByteArray received(4096, '\0');
    const ssize_t n = ::read(reader, received.data(), size_t(received.size()));
    ::close(reader);
    QVERIFY(n >= 0);
    received.truncate(n);
    QCOMPARE(received, defaultValueFile);
    QFile::remove("vond4.val");
}

// With every file descriptor in use, a design run reports its value file's error and the
// window paints on: neither the run nor the paint after it starts a thread, whose event loop
// would need a descriptor (GLib ends the program when it gets none).
void TestRobustness::designRunWithoutFreeDescriptors()
{
#ifdef TAV4_SANITIZERS
    QSKIP("the sanitizers check memory through a pipe of their own, which needs descriptors");
#endif
    // As at the program's start: no thread in the pool, then the program's own start of them.
    QThreadPool::globalInstance()->waitForDone();
    startPaintThreads();
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            .size();
    };
    const qsizetype before = threads();
    rlimit old {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit none = old;
    none.rlim_cur = 3; // standard input, output and error are open: no new descriptor
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const RunResult run = press(1);
    // A paint of the whole window: its large areas are filled on the pool's threads.
    QImage painted(m_main->size(), QImage::Format_ARGB32_Premultiplied);
    m_main->render(&painted);
    ::setrlimit(RLIMIT_NOFILE, &old);
    QCOMPARE(run.faults, QStringList { "Too many open files." });
    QCOMPARE(threads(), before);
}

QTEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
