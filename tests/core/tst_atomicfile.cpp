// SPDX-License-Identifier: GPL-3.0-or-later
// writeFileAtomically: the new bytes land whole, or the earlier file stays as it was.
#include "asnobody.h"
#include "atomicfile.h"
#include "faults.h"
#include "filebytes.h"
#include "temporaryfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void replacesWhole();
    void failureKeepsEarlierFile_data();
    void failureKeepsEarlierFile();
    void signalRemovesTemporaryFile_data();
    void signalRemovesTemporaryFile();
};

namespace {

} // namespace

void TestAtomicFile::replacesWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.txt"));
    // The earlier text is longer than the new one, so overwriting in place without shortening the
    // file would leave its tail behind.
    QVERIFY(writeFileBytes(path, "an earlier, longer text\n"));

    writeFileAtomically(path.toStdString(), "new\n");
    QCOMPARE(fileBytes(path), QByteArray("new\n"));
    // Nothing else is left in the folder, and the file has ordinary permissions.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), { u"out.txt"_qs });
    struct stat info
    {
    };
    QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
    QCOMPARE(
        info.st_mode & 0777, 0666u & ~[] {
            // umask() can be read only by setting it, so it is set to 0 and put back at once. With
            // the common mask 022 the expected mode is 0666 & ~022 = 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return unsigned(mask);
        }());
}

void TestAtomicFile::failureKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    QTest::newRow("directory in the way") << u"directory"_qs << u"Is a directory"_qs;
    QTest::newRow("missing folder") << u"missing folder"_qs << u"No such file or directory"_qs;
    QTest::newRow("read-only folder") << u"read-only folder"_qs << u"Permission denied"_qs;
}

void TestAtomicFile::failureKeepsEarlierFile()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("out.txt"));
    // The first two situations have no earlier file: a directory takes the target's name, or the
    // parent folder does not exist. The third has one, whose content must survive.
    if (situation == u"directory")
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("out.txt")));
    else if (situation == u"missing folder")
        path = folder.filePath(QStringLiteral("no/out.txt"));
    else
        QVERIFY(writeFileBytes(path, "earlier\n"));
    // Hidden entries are included because the temporary files have names that start with a dot.
    // The list is compared again at the end, so a leftover one fails the test.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);

    QByteArray fault;
    if (situation == u"read-only folder") {
        QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0555) == 0);
        // Root may write into a folder whatever its mode, so the attempt runs in a child without
        // those rights. The exception cannot cross the process boundary; its message is sent back
        // as bytes.
        const ChildOutcome child = runAsNobody([&path] {
            try {
                writeFileAtomically(path.toStdString(), "new\n");
            } catch (const FileError &error) {
                return QByteArray::fromStdString(error.message());
            }
            // An empty result means the write went through, and the comparison with the expected
            // message then fails.
            return QByteArray();
        });
        ::chmod(folder.path().toLocal8Bit().constData(), 0755);
        // The folder is writable again before this check, so the temporary directory can be
        // removed even when the check fails.
        QVERIFY2(child.succeeded(), "the child could not write as an unprivileged user");
        fault = child.sent;
        QCOMPARE(fileBytes(path), QByteArray("earlier\n"));
    } else {
        try {
            writeFileAtomically(path.toStdString(), "new\n");
        } catch (const FileError &error) {
            fault = QByteArray::fromStdString(error.message());
        }
    }
    QCOMPARE(QString::fromLatin1(fault), message);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

void TestAtomicFile::signalRemovesTemporaryFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGXFSZ") << SIGXFSZ;
}

// A child holds a temporary file and gets the signal: the file is gone, and the child ended
// by the signal itself, as it would without the handler.
void TestAtomicFile::signalRemovesTemporaryFile()
{
    QFETCH(int, signal);
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral(".out.tav4-00000000")).toStdString();
    // Stands beside the temporary file to show that the handler removes only what a guard has
    // registered.
    const std::string other = folder.filePath(QStringLiteral("other")).toStdString();
    QVERIFY(writeFileBytes(QString::fromStdString(path), "partial"));
    QVERIFY(writeFileBytes(QString::fromStdString(other), "kept"));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child must not return into the test framework. If the signal does not end it, _exit()
    // does so without running the guard's destructor, and the parent sees a normal exit and fails.
    if (child == 0) {
        // The test's own handlers give way to the program's.
        ::signal(signal, SIG_DFL);
        // The handlers go in after the default action is restored, since the reverse order would
        // remove the one under test. The guard then registers the path before the signal is
        // raised.
        removeTemporaryFilesOnSignals();
        const TemporaryFileGuard guard(path);
        ::raise(signal);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
    QCOMPARE(fileBytes(QString::fromStdString(other)), QByteArray("kept"));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
