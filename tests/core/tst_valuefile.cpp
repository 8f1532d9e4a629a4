// SPDX-License-Identifier: GPL-3.0-or-later
// SaveValues: the energy transfer time line, the value file's bytes and its I/O errors.
#include "asnobody.h"
#include "fileobstacles.h"
#include "valuefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// Holds what one SaveValues call produced. Lines logged before a fault stay in the list, so a test
// can check both the fault and how far the call got.
struct Outcome
{
    QList<QByteArray> lines;
    QString fault; // the fault box text, empty when SaveValues returned
};

// Turns a thrown Fault into text so that callers can compare it. Any other exception type passes
// through to the caller.
Outcome save(const DesignState &state, const std::string &fileName)
{
    Outcome outcome;
    try {
        SaveValues(state, fileName, [&outcome](const std::string &line) {
            outcome.lines << QByteArray::fromStdString(line);
        });
    } catch (const Fault &fault) {
        outcome.fault = QString::fromStdString(withFullStop(fault.message()));
    }
    return outcome;
}

// Runs SaveValues in a child process that is not root, so that file permissions hold even
// when the tests run as root. The child sends back the fault text and the log lines, one per
// line. Returns false when the child could not give up its privileges.
bool saveUnprivileged(const DesignState &state, const std::string &fileName, Outcome &outcome)
{
    const ChildOutcome child = runAsNobody([&state, &fileName] {
        const Outcome result = save(state, fileName);
        // The fault goes first and is written even when empty, so the first line is always the
        // fault. Latin-1 keeps each such character to one byte, and saveUnprivileged decodes it
        // the same way.
        QByteArray message = result.fault.toLatin1() + '\n';
        for (const QByteArray &line : result.lines)
            message += line + '\n';
        return message;
    });
    if (!child.succeeded())
        return false;

    // "F\nA\nB\n" splits into "F", "A", "B" and an empty part. Dropping that last part and taking
    // the first leaves "A" and "B" as the log lines.
    QList<QByteArray> parts = child.sent.split('\n');
    parts.removeLast(); // after the last line end
    outcome.fault = QString::fromLatin1(parts.takeFirst());
    outcome.lines = parts;
    return true;
}

// The element values of the transformer-coupled default design.
DesignState elementValues()
{
    // C3, k12 and energyInL1 keep their defaults here; lines() sets all three itself, while
    // fileErrors() uses the state as it is.
    DesignState state;
    state.w0 = Extended(1e6L);
    state.C2 = Extended(15e-12L);
    state.L2 = Extended(28.2e-3L);
    state.L1 = Extended(4.23e-4L);
    state.C1 = Extended(1e-9L);
    return state;
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &content)
{
    // A failed check here returns from this helper only; the calling test function carries on.
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

// Needed for a FileObstacle column in the test data, and must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(FileObstacle)

class TestValueFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lines_data();
    void lines();
    void fileErrors_data();
    void fileErrors();
    void writtenWhole_data();
    void writtenWhole();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void TestValueFile::initTestCase()
{
    // Must be recorded before the first init() changes the directory, as cleanup() returns to it
    // after each row.
    m_previousDir = QDir::currentPath();
}

void TestValueFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Each data row starts in an empty directory of its own, which lets the tests use bare file
    // names.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestValueFile::cleanup()
{
    // Leaves the directory before it is deleted, so the process does not stay in a removed one.
    QDir::setCurrent(m_previousDir);
    ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700); // so it can be removed
    m_dir.reset();
}

void TestValueFile::lines_data()
{
    QTest::addColumn<bool>("energyInL1");
    QTest::addColumn<long double>("C3");
    QTest::addColumn<long double>("k12");
    QTest::addColumn<bool>("existing"); // a longer file of that name is there before
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QByteArray>("timeLine");
    QTest::addColumn<QByteArray>("content");

    // Two blanks follow the name of a positive value: a separator and the sign position. A minus
    // takes the second one, as in "k12 -6.00000000000000E-0001".
    const QByteArray fourLines = "C2  1.50000000000000E-0011\r\n"
                                 "L2  2.82000000000000E-0002\r\n"
                                 "L1  4.23000000000000E-0004\r\n"
                                 "C1  1.00000000000000E-0009\r\n";
    const QByteArray c3Line = "C3  5.00000000000000E-0012\r\n";
    const QByteArray k12Line = "k12  6.00000000000000E-0001\r\n";
    // With w0 = 1e6 the expected times equal pi / w0 = 3.1416 and, for energy in L1, pi / (2 * w0)
    // = 1.5708 microseconds.
    const QByteArray inC1 = "Energy transfer time:     3.1416 \xb5s";
    const QByteArray inL1 = "Energy transfer time:     1.5708 \xb5s";
    // clang-format off
    QTest::newRow("C3 and k12 zero")    << false << 0.0L    << 0.0L  << false << QByteArray("vond4.val")    << inC1 << fourLines;
    // A negative zero must count as zero, giving neither a C3 nor a k12 line.
    QTest::newRow("negative zeros")     << false << -0.0L   << -0.0L << true  << QByteArray("vond4.val")    << inC1 << fourLines;
    QTest::newRow("C3 first")           << false << 5e-12L  << 0.0L  << true  << QByteArray("vond4ct1.val") << inC1 << c3Line + fourLines;
    QTest::newRow("k12 last, L1")       << true  << 0.0L    << 0.6L  << false << QByteArray("vondt4.val")   << inL1 << fourLines + k12Line;
    QTest::newRow("negative k12")       << true  << 0.0L    << -0.6L << true  << QByteArray("vondt4.val")   << inL1 << fourLines + "k12 -6.00000000000000E-0001\r\n";
    QTest::newRow("C3 and k12")         << true  << 5e-12L  << 0.6L  << true  << QByteArray("vond4ct2.val") << inL1 << c3Line + fourLines + k12Line;
    // clang-format on
}

void TestValueFile::lines()
{
    QFETCH(bool, energyInL1);
    QFETCH(long double, C3);
    QFETCH(long double, k12);
    QFETCH(bool, existing);
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, timeLine);
    QFETCH(QByteArray, content);

    // The old file has 10 * 32 = 320 bytes and the longest expected content 169, so any bytes left
    // over from it would show up in the comparison.
    if (existing)
        writeFile(fileName, QByteArray("an older and longer value file\r\n").repeated(10));
    DesignState state = elementValues();
    state.energyInL1 = energyInL1;
    state.C3 = Extended(C3);
    state.k12 = Extended(k12);
    const Outcome outcome = save(state, fileName.toStdString());

    QCOMPARE(outcome.fault, QString());
    QCOMPARE(outcome.lines, (QList<QByteArray> { timeLine, "Values saved as " + fileName }));
    QCOMPARE(readFile(fileName), content);
    // The saved file must be the only one listed, so a leftover helper file fails the row.
    QCOMPARE(QDir().entryList(QDir::Files), QStringList { fileName });
}

void TestValueFile::fileErrors_data()
{
    QTest::addColumn<FileObstacle>("obstacle");
    QTest::addColumn<QString>("fault");
    QTest::newRow("read-only file") << FileObstacle::ReadOnlyFile << "File access denied.";
    QTest::newRow("directory in the way") << FileObstacle::FolderInTheWay << "File access denied.";
    QTest::newRow("write fails") << FileObstacle::FullDisk << "I/O error 28.";
    QTest::newRow("unwritable folder") << FileObstacle::UnwritableFolder << "File access denied.";
}

void TestValueFile::fileErrors()
{
    QFETCH(FileObstacle, obstacle);
    QFETCH(QString, fault);

    const QByteArray oldContent = "C2  1.00000000000000E-0012\r\n";
    const QByteArray folder = QFile::encodeName(m_dir->path());
    // A temporary directory is open to its owner only; with 0755 another user can enter it but not
    // create files there.
    QCOMPARE(::chmod(folder.constData(), 0755), 0); // the file itself decides
    // Comes after the chmod above, which would otherwise overwrite any folder mode the obstacle
    // sets.
    QVERIFY(placeObstacle(obstacle, QStringLiteral("vond4.val"), oldContent));

    Outcome outcome;
    QVERIFY2(saveUnprivileged(elementValues(), "vond4.val", outcome),
             "the child could not run SaveValues as an unprivileged user");
    QCOMPARE(outcome.fault, fault);
    // The time line is logged before the file error, and no "Values saved as" line may follow.
    QCOMPARE(outcome.lines, QList<QByteArray> { "Energy transfer time:     3.1416 \xb5s" });

    ::chmod(folder.constData(), 0755);
    // A refused save must leave the old file's bytes untouched.
    if (obstacle == FileObstacle::ReadOnlyFile)
        QCOMPARE(readFile("vond4.val"), oldContent);
    // The listing includes folders as well as files, so nothing at all may have been created.
    if (obstacle == FileObstacle::UnwritableFolder)
        QVERIFY(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestValueFile::writtenWhole_data()
{
    QTest::addColumn<bool>("sizeLimit"); // no file may grow beyond 60 bytes
    QTest::addColumn<bool>("unwritableFolder");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("replaced"); // the new lines are there, else the earlier ones
    QTest::newRow("a write that fails keeps the earlier file")
        << true << false << "I/O error 27." << false;
    QTest::newRow("a writable file in an unwritable folder") << false << true << "" << true;
}

// The file is replaced whole: a write that fails leaves the earlier file as it was (processes
// that write one file at once leave the file of one of them); where the folder takes no new
// entry, a file that may be written is written in place.
void TestValueFile::writtenWhole()
{
    QFETCH(bool, sizeLimit);
    QFETCH(bool, unwritableFolder);
    QFETCH(QString, fault);
    QFETCH(bool, replaced);
    const QByteArray earlier = QByteArray("an older and longer value file\r\n").repeated(3);
    writeFile("vondt4.val", earlier);
    const QByteArray folder = QFile::encodeName(m_dir->path());
    QCOMPARE(::chmod(folder.constData(), 0777), 0);
    QCOMPARE(::chmod("vondt4.val", 0666), 0);
    if (unwritableFolder)
        QCOMPARE(::chmod(folder.constData(), 0555), 0);
    Outcome outcome;
    {
        std::optional<FileSizeLimit> limit;
        if (sizeLimit)
            limit.emplace(60);
        QVERIFY(saveUnprivileged(elementValues(), "vondt4.val", outcome));
    }
    ::chmod(folder.constData(), 0755);
    QCOMPARE(outcome.fault, fault);
    QCOMPARE(readFile("vondt4.val"),
             replaced ? QByteArray("C2  1.50000000000000E-0011\r\nL2  2.82000000000000E-0002\r\n"
                                   "L1  4.23000000000000E-0004\r\nC1  1.00000000000000E-0009\r\n")
                      : earlier);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList { "vondt4.val" });
}

QTEST_GUILESS_MAIN(TestValueFile)
#include "tst_valuefile.moc"
