// SPDX-License-Identifier: GPL-3.0-or-later
// The real binary against hostile places and inputs: every writer (the four exports, a saved
// design, the value files of a batch) onto every kind of destination, the faults of last
// resort (never an abort), a failed standard output, signals during a write, and the smaller
// faults of odd inputs.
#include "designfile.h"
#include "designs.h"
#include "filebytes.h"
#include "netlist.h"
#include "processrun.h"
#include "programcopy.h"
#include "waveformcsv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the tav4 binary as a child process and checks what it leaves behind: files, modes, links,
// messages, exit status and signals. destinations crosses the writers with the places: setUpPlace
// prepares the destination, runTav4 runs the command under a Child setup, then failureAt tells the
// expected failure or checkWritten inspects the result. initTestCase has to come first, since it
// fills the reference bytes and the globals for running as nobody. Rows that make device nodes or
// give a file away need root and are skipped without it.
enum class Writer { Netlist, Csv, Svg, Png, SaveDesign, ValueFile, BatchValueFile };
// A new place needs a row in destinations_data and a case in setUpPlace and checkWritten.
// failureAt takes it for a place where writing succeeds unless it gets a case there too.
enum class Place {
    Regular,
    NewName,
    Link,
    ChainOfLinks,
    DanglingLink,
    CharacterDevice,
    FifoWithReader,
    StandardOutput,
    ProcLink,
    ProcLinkToFile,
    ReadOnlyFolder,
    FullDevice,
    SpecialModeBits, // a file of another owner, set-user-ID, set-group-ID and sticky
    RelativeLinkInSubfolder, // "sub/out", a link to "real" beside it: sub/real
    ReadOnlyFile // the user's own file, mode 0444, in a folder the user may write
};

// The path is relative to the run's folder. Its folder is the one that argumentsFor passes to
// --value-files, so the two must change together, and the tests make that folder before the run.
const char *const batchValueFile = "vals/0001-vond4.val"; // the low-pass design's name

// The arguments that make `writer` write to `path` (relative to the run's folder).
QStringList argumentsFor(Writer writer, const QString &path)
{
    // The low-pass design otherwise writes a value file of its own into the run's folder, beside
    // the one output under test. The two value file writers below therefore do not start from this
    // list.
    const QStringList design { "design", "lowpass", "--no-value-file" };
    switch (writer) {
    case Writer::Netlist:
        return design + QStringList { "--netlist", path };
    case Writer::Csv:
        return design + QStringList { "--csv", path };
    case Writer::Svg:
        return design + QStringList { "--svg", path };
    case Writer::Png:
        return design + QStringList { "--png", path };
    case Writer::SaveDesign:
        return design + QStringList { "--save-design", path };
    case Writer::ValueFile:
        return { "design", "lowpass", "--value-file", path };
    // The path is not used here: the batch names its files itself. Callers have to look for the
    // result at batchValueFile, and rows.csv must be in the run's folder.
    case Writer::BatchValueFile:
        return { "design", "lowpass", "--batch", "rows.csv", "--value-files", "vals" };
    }
    return {};
}

// How the child is set up between fork and exec.
enum class Child { AsIs, AsNobody, SmallAddressSpace, ClosedPipeOut, FullOut, FileOut, SmallFiles };

// This only borrows its bytes: failedStandardOutput points it at a local QByteArray that has to
// live until the run is over, because the child reads the pointer after the fork.
const char *fullDevice = nullptr; // for Child::FullOut: a node like /dev/full
// initTestCase sets this and the environment below, before any run as nobody. They are globals
// because setUpChild and runTav4 are free functions without access to the test object.
QString nobodysProgram; // for Child::AsNobody: a copy that nobody can run
QProcessEnvironment nobodysEnvironment; // and the environment to run it in
// The name is relative and is opened by the child, which by then is in the run's folder;
// checkWritten looks for it there.
const char *const outputFile = "stdout.txt"; // for Child::FileOut, in the run's folder

// A run that timed out has status -1 as well, but keeps signal 0, so the two fields together tell
// a hang from a death by signal.
struct Run : ProcessRun
{
    int signal = 0; // the signal that ended it; status is -1 then
};

// Runs in the child after the fork, so it keeps to system calls and leaves with _exit, which runs
// none of the exit handlers copied from the test. The status 99 is one that no row expects, so a
// failed setup shows up as a wrong status.
void setUpChild(Child setup)
{
    switch (setup) {
    case Child::AsIs:
        break;
    case Child::AsNobody:
        // Root passes permission checks that the read-only places rely on, so it has to give its
        // rights up; any other user is bound by them already. The order matters: after setuid the
        // process could no longer change its groups.
        if (::geteuid() == 0) {
            constexpr uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(99);
        }
        break;
    case Child::SmallAddressSpace: {
        // 64 << 20 is 67,108,864 bytes, or 64 MiB. The hard limit is set too, so the program
        // cannot raise it, and the limit stays in force across exec.
        const rlimit limit { 64 << 20, 64 << 20 };
        ::setrlimit(RLIMIT_AS, &limit);
        break;
    }
    case Child::ClosedPipeOut: {
        // Standard output a pipe that no one reads any more, SIGPIPE ignored: writes fail.
        ::signal(SIGPIPE, SIG_IGN);
        // The write end becomes standard output and both original descriptors are closed. No
        // process then holds the read end, so a write gives EPIPE; an ignored SIGPIPE stays
        // ignored across exec, so the program sees that error instead of being killed.
        int ends[2];
        if (::pipe(ends) != 0 || ::dup2(ends[1], 1) < 0)
            ::_exit(99);
        ::close(ends[0]);
        ::close(ends[1]);
        break;
    }
    case Child::FullOut: {
        // dup2 puts the device in place of the pipe that QProcess had set as standard output, so
        // run.out stays empty for such a run.
        const int fd = ::open(fullDevice, O_WRONLY);
        if (fd < 0 || ::dup2(fd, 1) < 0)
            ::_exit(99);
        ::close(fd);
        break;
    }
    case Child::FileOut: {
        // Standard output becomes a regular file here, which lets the test see whether a writer
        // that goes through /proc/self/fd/1 cuts off or overwrites what the report has already put
        // there.
        const int fd = ::open(outputFile, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || ::dup2(fd, 1) < 0)
            ::_exit(99);
        ::close(fd);
        break;
    }
    case Child::SmallFiles: {
        // Files may not grow beyond 200 bytes; SIGXFSZ keeps its default action.
        ::signal(SIGXFSZ, SIG_DFL);
        // Only the soft limit is low. A write that would start at or beyond byte 200 raises
        // SIGXFSZ, so an output has to be longer than that for the signal to come.
        const rlimit limit { 200, RLIM_INFINITY };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        break;
    }
    }
}

// Runs the program to its end and collects both outputs separately. The input goes in whole, and a
// failure to finish is not reported here but left in the returned status for the caller's
// comparisons.
Run runTav4(const QString &folder, const QStringList &arguments, Child setup = Child::AsIs,
            const QByteArray &input = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (setup == Child::AsNobody)
        process.setProcessEnvironment(nobodysEnvironment);
    // The setup is captured by value, and the function runs in the child only: nothing it does to
    // limits, users or signals touches the test process.
    process.setChildProcessModifier([setup] { setUpChild(setup); });
    process.start(setup == Child::AsNobody ? nobodysProgram : QStringLiteral(TAV4_BINARY),
                  arguments);
    process.write(input);
    // Without this a command that reads from "-" would wait for more input. With an empty input it
    // meets the end of file at once.
    process.closeWriteChannel();
    Run run;
    // After 20 seconds the run counts as hung and is returned as it was made, without output. This
    // is what turns a program blocked on a FIFO into a failed comparison instead of a test that
    // never ends.
    if (!process.waitForFinished(20000))
        return run;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // For a process that was killed, QProcess gives the signal's number as the exit code on Unix.
    // The status is left alone, so that signal 6 cannot be mistaken for an exit with 6.
    if (process.exitStatus() != QProcess::NormalExit)
        run.signal = process.exitCode();
    else
        run.status = process.exitCode();
    return run;
}

// Reads a FIFO from before the writer opens it until every writer closed it.
class FifoReader
{
public:
    // The order of the opens avoids a deadlock. A non-blocking open for reading succeeds without a
    // writer; the blocking open for writing then succeeds because a reader exists. Only afterwards
    // is O_NONBLOCK taken off, so that the thread's reads wait for data instead of failing with
    // EAGAIN.
    explicit FifoReader(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // A writer of our own keeps the FIFO open until the run is over, so that the reader
        // sees no end before the program opens it.
        m_keeper = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        // The thread reads all the while, because a FIFO holds only a limited amount and the
        // program would block on a larger output. read returns 0 once every writer has closed,
        // which ends the loop.
        m_thread = std::thread([this] {
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
                m_bytes.append(buffer, int(n));
        });
    }
    // Covers the early returns of a failed check: destroying a std::thread that is still joinable
    // would terminate the whole test program.
    ~FifoReader() { finish(); }
    // Ends the reading and hands over the bytes. It may be called again, as the destructor does
    // after destinations: the second call finds no keeper and returns the same bytes.
    QByteArray finish()
    {
        // The keeper has to be closed before the join. While it is open the thread's read never
        // sees the end, and the join would wait for ever.
        if (m_keeper >= 0) {
            ::close(m_keeper);
            m_keeper = -1;
            m_thread.join();
            ::close(m_fd);
        }
        return m_bytes;
    }

private:
    int m_fd = -1;
    int m_keeper = -1;
    std::thread m_thread;
    // Belongs to the thread until finish has joined it, and is therefore read only after the join.
    QByteArray m_bytes;
};

bool isRoot()
{
    return ::geteuid() == 0;
}

// readlink writes no ending NUL, so the length comes from its result. Something that is no link
// gives "(no link)", which fails a comparison with a readable text: that is how a link replaced by
// a regular file shows.
QByteArray linkTarget(const QString &path)
{
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return n < 0 ? QByteArray("(no link)") : QByteArray(target, int(n));
}

// Looks at the path itself and does not follow a link. The result holds the file type as well as
// the permissions, so callers mask it with 07777 or use the S_IS macros; a missing path gives 0,
// which is none of those types.
mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

class TestCliRobustness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void destinations_data();
    void destinations();
    void neverAnAbort_data();
    void neverAnAbort();
    void failedStandardOutput_data();
    void failedStandardOutput();
    void signalDuringAWriteRemovesTheTemporaryFile();

private:
    // A member, so that the copy lasts as long as the test object and every run as nobody finds
    // it.
    ProgramCopy m_nobodysProgram { QStringLiteral(TAV4_BINARY) };
    // The bytes each writer gives, from a run into a new name of a folder of its own.
    QMap<int, QByteArray> m_expected;
    QByteArray m_report; // of the design run
};

// Collects the references from two sources: the CSV table and the design file come from calling
// the core in this process, the pictures and value files from runs of the program. The netlist is
// left out, because its text depends on the name of the output, and destinations builds it for
// each row.
void TestCliRobustness::initTestCase()
{
    QVERIFY(m_nobodysProgram.isValid());
    nobodysProgram = m_nobodysProgram.path();
    nobodysEnvironment = m_nobodysProgram.environment();
    DesignState state;
    QVERIFY(
        designProcedure(DesignKind::LowPass)(state, {}, [](const std::string &) {}, { false, {} }));
    // The point count has to be the one that --csv uses without further options, since the file
    // from such a run is compared with this text byte by byte.
    m_expected[int(Writer::Csv)] = QByteArray::fromStdString(waveformCsv(state, 300));
    m_expected[int(Writer::SaveDesign)]
        = QByteArray::fromStdString(designFileText(DesignDescription {}, &state));
    // The pictures and the value file from runs into new names; checked elsewhere.
    for (const Writer writer :
         { Writer::Svg, Writer::Png, Writer::ValueFile, Writer::BatchValueFile }) {
        // A fresh folder for each writer keeps one reference run from finding the files of
        // another.
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("vals"));
        QVERIFY(writeFileBytes(folder.filePath("rows.csv"), "L2\n28.2m\n"));
        // "ref" goes onto the command line, while the batch writer ignores the path and uses it
        // only for finding the file afterwards.
        const QString path = writer == Writer::BatchValueFile ? batchValueFile : "ref";
        const ProcessRun run = runTav4(folder.path(), argumentsFor(writer, path));
        QCOMPARE(run.status, 0);
        m_expected[int(writer)] = fileBytes(folder.filePath(path));
        // An empty or nearly empty reference would let the later comparisons pass for a program
        // that writes nothing.
        QVERIFY(m_expected[int(writer)].size() > 20);
    }
    QVERIFY(m_expected[int(Writer::BatchValueFile)].startsWith("C2 "));
    QTemporaryDir folder;
    const ProcessRun run = runTav4(folder.path(), { "design", "lowpass", "--no-value-file" });
    QCOMPARE(run.status, 0);
    // The report is the same for each non-batch writer except the value file, which adds a "Values
    // saved as" line to it in destinations.
    m_report = run.out;
    QVERIFY(m_report.startsWith("Initial energy in C1\n"));
}

// Seven writers by fifteen places give 105 rows; the two value file writers leave out three places
// each, so 99 remain.
void TestCliRobustness::destinations_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Place>("place");
    const std::pair<Writer, const char *> writers[] = {
        { Writer::Netlist, "--netlist" },
        { Writer::Csv, "--csv" },
        { Writer::Svg, "--svg" },
        { Writer::Png, "--png" },
        { Writer::SaveDesign, "--save-design" },
        { Writer::ValueFile, "--value-file" },
        { Writer::BatchValueFile, "batch value file" },
    };
    const std::pair<Place, const char *> places[] = {
        { Place::Regular, "regular file" },
        { Place::NewName, "new name" },
        { Place::Link, "link" },
        { Place::ChainOfLinks, "chain of links" },
        { Place::DanglingLink, "dangling link" },
        { Place::CharacterDevice, "character device" },
        { Place::FifoWithReader, "FIFO with a reader" },
        { Place::StandardOutput, "-" },
        { Place::ProcLink, "link to /proc/self/fd/1" },
        { Place::ProcLinkToFile, "link to /proc/self/fd/1 of a file" },
        { Place::ReadOnlyFolder, "read-only folder" },
        { Place::FullDevice, "full device" },
        { Place::SpecialModeBits, "file with set-ID and sticky bits" },
        { Place::RelativeLinkInSubfolder, "relative link in a subfolder" },
        { Place::ReadOnlyFile, "read-only file" },
    };
    for (const auto &[writer, writerName] : writers) {
        for (const auto &[place, placeName] : places) {
            // A value file goes to a file, never to standard output; a batch's are named by
            // the batch.
            if ((writer == Writer::BatchValueFile || writer == Writer::ValueFile)
                && (place == Place::StandardOutput || place == Place::ProcLink
                    || place == Place::ProcLinkToFile))
                continue;
            QTest::addRow("%s onto %s", writerName, placeName) << writer << place;
        }
    }
}

namespace {

// Where a run writes `path` (in `folder`, the run's folder), made ready before the run: an
// earlier file, links to `target`, a device, a FIFO with its reader.
void setUpPlace(Place place, const QString &folder, const QString &path, const QString &target,
                std::unique_ptr<FifoReader> &reader)
{
    // The checks in this function return only from the function itself when they fail, so the
    // caller has to ask whether the test has failed before it goes on. The reader is filled for
    // the FIFO alone and stays null otherwise.
    const QByteArray encoded = QFile::encodeName(path);
    switch (place) {
    case Place::Regular:
    case Place::ReadOnlyFolder:
        // The earlier text lets the checks tell a kept file from a replaced one, also where the
        // write is meant to fail.
        QVERIFY(writeFileBytes(path, "earlier, a longer text than some\n"));
        // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a
        // replacement that forgets the old mode is noticed.
        QVERIFY(::chmod(encoded.constData(), 0640) == 0);
        break;
    case Place::ReadOnlyFile: {
        // The user's own file, read-only, in a folder the user may write.
        QVERIFY(writeFileBytes(path, "earlier, a longer text than some\n"));
        QVERIFY(::chmod(encoded.constData(), 0444) == 0);
        // Run by root, the test starts the program as nobody, so nobody has to own both the file
        // and its folder for this to be the user's own file. Without root the test's user owns
        // them already.
        const QByteArray parent = QFile::encodeName(QFileInfo(path).path());
        if (isRoot())
            QVERIFY(::chown(encoded.constData(), 65534, 65534) == 0
                    && ::chown(parent.constData(), 65534, 65534) == 0);
        break;
    }
    case Place::SpecialModeBits:
        // Given away first: a change of owner clears the set-ID bits.
        QVERIFY(writeFileBytes(path, "earlier, a longer text than some\n"));
        QVERIFY(::chown(encoded.constData(), 65534, 65534) == 0);
        // 07754 is 04000 + 02000 + 01000 for set-user-ID, set-group-ID and sticky, plus the
        // permissions 0754.
        QVERIFY(::chmod(encoded.constData(), 07754) == 0);
        break;
    case Place::RelativeLinkInSubfolder:
        QVERIFY(writeFileBytes(target, "earlier\n"));
        // The link holds just "real", which counts from the link's own folder. Read from the run's
        // folder it would name another file, and checkWritten looks for that one too.
        QVERIFY(::symlink("real", encoded.constData()) == 0);
        break;
    case Place::NewName:
    case Place::StandardOutput:
        break;
    case Place::Link:
        QVERIFY(writeFileBytes(target, "earlier\n"));
        QVERIFY(::symlink(QFile::encodeName(target).constData(), encoded.constData()) == 0);
        break;
    case Place::ChainOfLinks:
        QVERIFY(writeFileBytes(target, "earlier\n"));
        // A relative link, then an absolute one.
        QVERIFY(::symlink("real", QFile::encodeName(folder + "/middle").constData()) == 0);
        QVERIFY(::symlink(QFile::encodeName(folder + "/middle").constData(), encoded.constData())
                == 0);
        break;
    case Place::DanglingLink:
        // The target is not made, so the program has to create it through the link and leave the
        // link standing.
        QVERIFY(::symlink(QFile::encodeName(target).constData(), encoded.constData()) == 0);
        break;
    case Place::CharacterDevice:
        // On Linux 1,3 is the null device: what is written is gone, and the only thing left to
        // check is that the node is still a device.
        QVERIFY(::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
        break;
    case Place::FullDevice:
        // On Linux 1,7 is the full device, where opening succeeds and each write fails with
        // ENOSPC.
        QVERIFY(::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0);
        break;
    case Place::FifoWithReader:
        QVERIFY(::mkfifo(encoded.constData(), 0666) == 0);
        // The reader has to be there before the run, because opening a FIFO for writing blocks
        // until someone reads.
        reader = std::make_unique<FifoReader>(path);
        break;
    case Place::ProcLink:
    case Place::ProcLinkToFile:
        // The link is resolved by the process that opens it, so it leads to the program's standard
        // output and not to the test's. The two places differ in the Child setup alone: a pipe for
        // one, a file for the other.
        QVERIFY(::symlink("/proc/self/fd/1", encoded.constData()) == 0);
        break;
    }
    // This comes last, since the file could not be made in a folder without write permission.
    // destinations gives the permission back after the run.
    if (place == Place::ReadOnlyFolder)
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0555) == 0);
}

// The message of a write that fails at `place`, after "tav4 design: ": the value file has
// the window's texts, the other files the system's.
QByteArray failureAt(Place place, Writer writer)
{
    // An empty result stands for a place where the write succeeds. Only the single value file has
    // the other wording; the batch's file gets the system's text. Both name the same fault on the
    // full device: 28 is ENOSPC on Linux.
    const bool valueFile = writer == Writer::ValueFile;
    switch (place) {
    case Place::ReadOnlyFolder:
    case Place::ReadOnlyFile:
        return valueFile ? "File access denied." : "Permission denied.";
    case Place::FullDevice:
        return valueFile ? "I/O error 28." : "No space left on device.";
    default:
        return {};
    }
}

// What a run that wrote `expected` left at `place`.
void checkWritten(Place place, const QString &folder, const QString &path, const QString &target,
                  const QByteArray &expected, const QByteArray &fromFifo, const QByteArray &out)
{
    // Called only for runs that succeeded. What went to standard output is compared by the caller,
    // except where it was sent to a file.
    const QByteArray encoded = QFile::encodeName(path);
    switch (place) {
    case Place::Regular:
        QCOMPARE(fileBytes(path), expected);
        // The mask drops the file type and keeps the set-ID and sticky bits, so a bit that was
        // added would show as well as one that was lost.
        QCOMPARE(modeOf(path) & 07777, mode_t(0640));
        break;
    case Place::SpecialModeBits: {
        // A replaced file keeps its owner, group and every mode bit.
        QCOMPARE(fileBytes(path), expected);
        QCOMPARE(modeOf(path) & 07777, mode_t(07754));
        struct stat info
        {
        };
        QCOMPARE(::stat(encoded.constData(), &info), 0);
        QCOMPARE(info.st_uid, uid_t(65534));
        QCOMPARE(info.st_gid, gid_t(65534));
        break;
    }
    case Place::RelativeLinkInSubfolder:
        QCOMPARE(linkTarget(path), QByteArray("real"));
        QCOMPARE(fileBytes(target), expected);
        // A file here would mean that the relative target was looked up from the run's folder
        // instead of the link's.
        QVERIFY(!QFileInfo::exists(folder + "/real"));
        break;
    case Place::NewName:
        QCOMPARE(fileBytes(path), expected);
        break;
    case Place::Link:
    case Place::DanglingLink:
        // The link must still be a link to the same target: a program that renames its temporary
        // file over the path would pass the check of the bytes through the path but destroy the
        // link.
        QCOMPARE(linkTarget(path), QFile::encodeName(target));
        QCOMPARE(fileBytes(target), expected);
        break;
    case Place::ChainOfLinks:
        // Both links have to survive, so following only the first one and replacing "middle" is
        // caught here.
        QCOMPARE(linkTarget(path), QFile::encodeName(folder + "/middle"));
        QCOMPARE(linkTarget(folder + "/middle"), QByteArray("real"));
        QCOMPARE(fileBytes(target), expected);
        break;
    case Place::CharacterDevice:
        QVERIFY(S_ISCHR(modeOf(path)));
        break;
    case Place::FifoWithReader:
        QVERIFY(S_ISFIFO(modeOf(path)));
        // The reader has gathered the output until the last writer closed, so this covers the
        // whole of it, not only its beginning.
        QCOMPARE(fromFifo, expected);
        break;
    case Place::StandardOutput:
        // The dash stands for standard output and must not be taken for a file name.
        QVERIFY(!QFileInfo::exists(folder + "/-"));
        break;
    case Place::ProcLink:
        QCOMPARE(linkTarget(path), QByteArray("/proc/self/fd/1"));
        break;
    case Place::ProcLinkToFile:
        // As through a pipe: after what standard output had then.
        QCOMPARE(linkTarget(path), QByteArray("/proc/self/fd/1"));
        // The file has to hold the report and the written bytes one after the other. Opening it
        // anew from the start would overwrite the part that was there first.
        QCOMPARE(fileBytes(folder + '/' + outputFile), out);
        break;
    // destinations returns from its failure branch before it gets here for these places; the cases
    // keep the switch complete.
    case Place::ReadOnlyFolder:
    case Place::ReadOnlyFile:
    case Place::FullDevice:
        break;
    }
}

} // namespace

void TestCliRobustness::destinations()
{
    QFETCH(Writer, writer);
    QFETCH(Place, place);
    if ((place == Place::CharacterDevice || place == Place::FullDevice
         || place == Place::SpecialModeBits)
        && !isRoot())
        QSKIP("making a device node or giving a file away needs root");

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString folder = scratch.path();
    // QTemporaryDir makes its folder for the owner alone, mode 0700. Nobody could not enter it,
    // and the read-only places would then fail for the wrong reason.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    const bool batch = writer == Writer::BatchValueFile;
    QVERIFY(QDir(folder).mkdir("vals"));
    QVERIFY(writeFileBytes(folder + "/rows.csv", "L2\n28.2m\n"));
    // The run's folder is `folder`; a relative link lies in a subfolder (the batch's value
    // files are in one), so that its target is found from the link's folder, not the run's.
    const bool inSubfolder = place == Place::RelativeLinkInSubfolder;
    // The folder of the read-only file may be given to nobody, so it must not be the scratch
    // folder itself. A batch needs no "sub", because its files lie in "vals" already.
    if ((inSubfolder || place == Place::ReadOnlyFile) && !batch)
        QVERIFY(QDir(folder).mkdir("sub"));
    // The name is what the command gets and what its messages repeat; the absolute path is for the
    // checks in this process.
    const QString name = batch                        ? QString(batchValueFile)
        : inSubfolder || place == Place::ReadOnlyFile ? QStringLiteral("sub/out")
                                                      : QStringLiteral("out");
    const QString path = folder + '/' + name;
    // For the subfolder row the target lies beside the link, which is "vals/real" for a batch and
    // "sub/real" for the others.
    const QString target = inSubfolder ? QFileInfo(path).path() + "/real" : folder + "/real";

    // For the netlist this is empty, as initTestCase stores none; the next step fills it in.
    QByteArray expected = m_expected.value(int(writer));
    if (writer == Writer::Netlist) {
        DesignState state;
        QVERIFY(designProcedure(DesignKind::LowPass)(state, {}, [](const std::string &) {},
                                                     { false, {} }));
        // The netlist carries the name of a waveform file that is derived from the output's name,
        // with an empty name for standard output. The reference must therefore be given the same
        // relative name as the command.
        expected = QByteArray::fromStdString(spiceNetlist(
            state, DesignKind::LowPass,
            { false, waveformFileFor(place == Place::StandardOutput ? "" : name.toStdString()) }));
    }

    std::unique_ptr<FifoReader> reader;
    setUpPlace(place, folder, path, target, reader);
    // A failed check in setUpPlace has only left that function, and a run onto a half-made place
    // would report misleading faults.
    if (QTest::currentTestFailed())
        return;

    const QString argumentPath = place == Place::StandardOutput ? QStringLiteral("-") : name;
    // The read-only places need a user whom permissions bind, and the link to an open file needs
    // standard output to be a file; the rest run unchanged.
    const Child setup = place == Place::ReadOnlyFolder || place == Place::ReadOnlyFile
        ? Child::AsNobody
        : place == Place::ProcLinkToFile ? Child::FileOut
                                         : Child::AsIs;
    // The folder of the output gets its write permission back right after the run, since otherwise
    // the temporary folder could not be removed when a check fails.
    const ProcessRun run = runTav4(folder, argumentsFor(writer, argumentPath), setup);
    ::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0755);
    // The reader has to be finished after the run and before the checks: only then are its bytes
    // complete.
    const QByteArray fromFifo = reader ? reader->finish() : QByteArray();

    // No temporary file stays behind.
    for (const QString &entry :
         QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
        QVERIFY2(!entry.contains(".tav4-"), qPrintable(entry));

    // The failures: the status, the message, naming the file, and the earlier file.
    if (const QByteArray problem = failureAt(place, writer); !problem.isEmpty()) {
        // A batch goes on after a fault in one row, so the program succeeds as a whole, standard
        // error stays empty and the message stands in that row's record.
        if (batch) {
            QCOMPARE(run.status, 0); // the row carries the fault
            QCOMPARE(run.err, QByteArray());
            const QByteArray record
                = "\"status\":\"fault\",\"message\":\"" + name.toUtf8() + ": " + problem + "\"";
            QVERIFY2(run.out.contains(record), run.out.constData());
        } else {
            // The message must be the whole of standard error. A design file has its own wording
            // around the name, while the other writers put just the name before the problem.
            QCOMPARE(run.status, 1);
            const QByteArray message = writer == Writer::SaveDesign
                ? "tav4 design: Design file \"" + name.toUtf8() + "\" was not saved: " + problem
                : "tav4 design: " + name.toUtf8() + ": " + problem;
            QCOMPARE(run.err, message + '\n');
        }
        // A device has no earlier content to compare, so it only has to still be a device;
        // elsewhere the earlier file must be unchanged.
        if (place == Place::FullDevice)
            QVERIFY(S_ISCHR(modeOf(path)));
        else
            QCOMPARE(fileBytes(path), QByteArray("earlier, a longer text than some\n"));
        return;
    }

    // Standard error is compared first, so that an unexpected failure shows its message and not
    // just a status.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    // The report, and what the writer sent to standard output: "-" takes the place of the
    // report, a link to the open standard output adds to it, after it for an export and
    // before it for the value file (written as the design runs, before its report is out).
    const QByteArray report = writer == Writer::ValueFile
        ? m_report + "Values saved as " + argumentPath.toUtf8() + '\n'
        : m_report;
    // With a report R and written bytes W this is R W for an export and W R for the value file. It
    // matters for the link to standard output, where both go down one stream.
    const QByteArray out = writer == Writer::ValueFile ? expected + report : report + expected;
    // A batch prints records instead of the report, and with standard output sent to a file
    // nothing comes back through the pipe; checkWritten compares that file instead.
    if (!batch && place != Place::ProcLinkToFile)
        QCOMPARE(run.out,
                 place == Place::StandardOutput ? expected
                     : place == Place::ProcLink ? out
                                                : report);
    checkWritten(place, folder, path, target, expected, fromFifo, out);
}

// Odd inputs and the faults of last resort: a message and status 1 or 2, never an abort (134);
// control characters never reach the terminal.
void TestCliRobustness::neverAnAbort_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The column has three forms: plain bytes for standard input, the word "memory" for a run in
    // the small address space with empty input, and an "@" entry for a file or FIFO made before
    // the run.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err"); // the start of standard error
    QTest::addColumn<QByteArray>("out"); // a part of standard output
    // 1e4932 still fits the 80-bit long double, whose largest value is about 1.19e4932, so the
    // argument is read without complaint and the overflow comes from the calculation.
    const QStringList coupling { "coupling", "--f1", "250.1k", "--f2", "244.7k", "--fa",
                                 "196.1k",   "--fb", "386.4k", "--L1", "1e4932" };
    const QByteArray overflow = "tav4 coupling: Floating point overflow.\n";
    // clang-format off
    QTest::newRow("coupling: an overflow of L1") << coupling << QByteArray() << 1 << overflow << QByteArray();
    QTest::newRow("coupling: the same in JSON") << coupling + QStringList { "--json" } << QByteArray() << 1 << overflow << QByteArray();
    QTest::newRow("parts: --threads beyond any machine") << QStringList { "parts", "transformer", "--samples", "10000000", "--threads", "4294967295" } << QByteArray()
        << 2 << QByteArray("tav4 parts: --threads \"4294967295\": at most 1024 threads\n") << QByteArray();
    QTest::newRow("parts: --threads ''") << QStringList { "parts", "lowpass", "--threads", "" } << QByteArray()
        << 2 << QByteArray("tav4 parts: --threads \"\": a whole number from 0 is expected, such as 3\n") << QByteArray();
    QTest::newRow("parts: --threads 0x10") << QStringList { "parts", "lowpass", "--threads", "0x10" } << QByteArray()
        << 2 << QByteArray("tav4 parts: --threads \"0x10\": a whole number from 0 is expected, such as 3\n") << QByteArray();
    QTest::newRow("parts: --threads ' 1'") << QStringList { "parts", "lowpass", "--threads", " 1" } << QByteArray()
        << 2 << QByteArray("tav4 parts: --threads \" 1\": a whole number from 0 is expected, such as 3\n") << QByteArray();
    QTest::newRow("parts: --with C2 twice") << QStringList { "parts", "lowpass", "--with", "C2=1n", "--with", "C2=2n" } << QByteArray()
        << 2 << QByteArray("tav4 parts: --with \"C2=2n\": C2 is given twice\n") << QByteArray();
    // 1e400 fits an 80-bit long double but not a double, so reading it succeeds and the range
    // check has to refuse it. The next row does the same at the small end.
    QTest::newRow("parts: --with beyond a double") << QStringList { "parts", "lowpass", "--with", "C2=1e400" } << QByteArray()
        << 2 << QByteArray("tav4 parts: --with \"C2=1e400\": out of the range of the analysis, whose values lie from 2.3e-308 to 1.7e308 in magnitude\n") << QByteArray();
    QTest::newRow("parts: --with below a double") << QStringList { "parts", "lowpass", "--with", "L1=1e-400" } << QByteArray()
        << 2 << QByteArray("tav4 parts: --with \"L1=1e-400\": out of the range of the analysis, whose values lie from 2.3e-308 to 1.7e308 in magnitude\n") << QByteArray();
    QTest::newRow("parts: --tol k12 twice") << QStringList { "parts", "transformer", "--tol", "k12=1", "--tol", "k12=2%" } << QByteArray()
        << 2 << QByteArray("tav4 parts: --tol \"k12=2%\": k12 is given twice\n") << QByteArray();
    QTest::newRow("--version x") << QStringList { "--version", "x" } << QByteArray()
        << 2 << QByteArray("tav4: The following argument was not expected: x\n") << QByteArray();
    QTest::newRow("design --help --bogus") << QStringList { "design", "--help", "--bogus" } << QByteArray()
        << 2 << QByteArray("tav4: The following argument was not expected: --bogus\n") << QByteArray();
    QTest::newRow("--save-design ''") << QStringList { "design", "lowpass", "--save-design", "" } << QByteArray()
        << 2 << QByteArray("tav4: --save-design: an empty name names no file\n") << QByteArray();
    QTest::newRow("--value-file ''") << QStringList { "design", "lowpass", "--value-file", "" } << QByteArray()
        << 2 << QByteArray("tav4: --value-file: an empty name names no file\n") << QByteArray();
    QTest::newRow("--value-files ''") << QStringList { "design", "--batch", "-", "--value-files", "" } << QByteArray("L2\n")
        << 2 << QByteArray("tav4: --value-files: an empty name names no file\n") << QByteArray();
    QTest::newRow("two exports to -") << QStringList { "design", "lowpass", "--csv", "-", "--netlist", "-" } << QByteArray()
        << 2 << QByteArray("tav4: -: two outputs to standard output; it takes one export or --save-design, in place of the report\n") << QByteArray();
    const QByteArray sharedFile = ": two outputs to one file; each export, the design file and the value file take a file of their own\n";
    QTest::newRow("two exports to one file") << QStringList { "design", "lowpass", "--no-value-file", "--csv", "a", "--netlist", "a" } << QByteArray()
        << 2 << "tav4: a" + sharedFile << QByteArray();
    QTest::newRow("an export onto the value file") << QStringList { "design", "lowpass", "--csv", "vond4.val" } << QByteArray()
        << 2 << "tav4: vond4.val" + sharedFile << QByteArray();
    QTest::newRow("a design file onto an export by another name") << QStringList { "design", "ladder6", "--csv", "x", "--save-design", "./x" } << QByteArray()
        << 2 << "tav4: ./x" + sharedFile << QByteArray();
    QTest::newRow("an export to - beside --json") << QStringList { "design", "lowpass", "--json", "--save-design", "-" } << QByteArray()
        << 2 << QByteArray("tav4: --json: cannot share standard output with an export to -\n") << QByteArray();
    // The escape byte becomes one question mark, and so do the two bytes C2 9B, which are a single
    // control character, U+009B, in UTF-8.
    QTest::newRow("a control sequence as --mode") << QStringList { "design", "lowpass", "--mode", "\x1b[31m\xc2\x9b" } << QByteArray()
        << 2 << QByteArray("tav4: --mode: ?[31m? not in {c1,l1}\n") << QByteArray();
    QTest::newRow("a control sequence in an export's name") << QStringList { "design", "lowpass", "--no-value-file", "--csv", "no\x1b[2J/w.csv" } << QByteArray()
        << 1 << QByteArray("tav4 design: no?[2J/w.csv: No such file or directory.\n") << QByteArray();
    QTest::newRow("a control sequence in a batch's name") << QStringList { "design", "--batch", "no\x07.csv" } << QByteArray()
        << 1 << QByteArray("tav4 design: no?.csv: No such file or directory.\n") << QByteArray();
    QTest::newRow("a control sequence in a batch header") << QStringList { "design", "--batch", "-" } << QByteArray("L2,\x1b]0;x\x07\n")
        << 2 << QByteArray("tav4 design: unknown column \"?]0;x?\" in the batch header") << QByteArray();
    QTest::newRow("a NUL in a batch cell") << QStringList { "design", "lowpass", "--batch", "-" } << QByteArray("L2\n1\0x\n", 8)
        << 0 << QByteArray() << QByteArray("\"message\":\"L2 \\\"1\\u0000x\\\": ");
    // The byte FF is not valid in UTF-8 and comes out as U+FFFD, the bytes EF BF BD; the quotes
    // around it are doubled as CSV requires.
    QTest::newRow("invalid UTF-8 in batch CSV") << QStringList { "design", "--batch", "-", "--csv" } << QByteArray("design\n\xff\n")
        << 0 << QByteArray() << QByteArray("1,invalid,\"design \"\"\xef\xbf\xbd\"\":");
    QTest::newRow("values beyond doubles in JSON") << QStringList { "design", "lowpass", "--L2", "1e400", "--no-value-file", "--json" } << QByteArray()
        << 1 << QByteArray("Floating point overflow.\n") << QByteArray("\"status\": \"fault\",\n  \"message\": \"Floating point overflow.\"");
    QTest::newRow("values beyond doubles in a batch") << QStringList { "design", "lowpass", "--batch", "-" } << QByteArray("L2\n1e400\n")
        << 0 << QByteArray() << QByteArray("\"status\":\"fault\",\"message\":\"Floating point overflow.\",\"values\":null");
    QTest::newRow("a waveform table beyond doubles") << QStringList { "design", "lowpass", "--L2", "1e4000", "--no-value-file", "--csv", "w.csv" } << QByteArray()
        << 1 << QByteArray("tav4 design: w.csv: Floating point overflow.\n") << QByteArray();
    QTest::newRow("a magnifier's peaks beyond doubles") << QStringList { "design", "magnifier", "--v1", "1e308" } << QByteArray()
        << 1 << QByteArray("tav4 design: Floating point overflow.\n") << QByteArray();
    // 1e-4950 is still a tiny nonzero long double, but its square is below the smallest one and
    // becomes zero, so an energy that goes with the square vanishes.
    QTest::newRow("losses of a magnifier whose energy vanishes") << QStringList { "losses", "magnifier", "--v1", "1e-4950" } << QByteArray()
        << 1 << QByteArray("tav4 losses: Invalid floating point operation.\n") << QByteArray();
    QTest::newRow("losses of a magnifier beyond the range") << QStringList { "losses", "magnifier", "--C1", "1e4932" } << QByteArray()
        << 1 << QByteArray("tav4 losses: Floating point overflow.\n") << QByteArray();
    QTest::newRow("values beyond doubles in the mode table") << QStringList { "modes", "lowpass", "--L2", "1e400", "--json" } << QByteArray()
        << 0 << QByteArray() << QByteArray("\"value\": -1.3677698607888666e-201\n        }\n      },\n      \"fault\": \"Floating point overflow.\"");
    // The analyses take the multipliers the higher-order networks take; beyond them their grids
    // would hold gigabytes.
    const QByteArray beyond = ": the analyses take multipliers from -1000 to 1000\n";
    QTest::newRow("losses: a multiplier beyond the analyses") << QStringList { "losses", "lowpass", "--k", "1", "--l", "100000", "--Q1", "100", "--target", "0.5" } << QByteArray()
        << 3 << "tav4 losses: Mode 1,100000 is refused" + beyond << QByteArray();
    // 2147483647 is the largest 32-bit int, so adding to it before the bound is checked would
    // overflow.
    QTest::newRow("stress: the largest multipliers") << QStringList { "stress", "lowpass", "--k", "2147483646", "--l", "2147483647" } << QByteArray()
        << 3 << "tav4 stress: Mode 2147483646,2147483647 is refused" + beyond << QByteArray();
    QTest::newRow("parts: a multiplier below -1000") << QStringList { "parts", "lowpass", "--k", "-1001", "--l", "2" } << QByteArray()
        << 3 << "tav4 parts: Mode -1001,2 is refused" + beyond << QByteArray();
    // The counterpart to the refusals above: 1000 itself is still taken, so a bound that is one
    // too strict fails here.
    QTest::newRow("losses: the multipliers at the bound") << QStringList { "losses", "lowpass", "--k", "999", "--l", "1000", "--Q1", "100", "--halfcycles", "2" } << QByteArray()
        << 0 << QByteArray() << QByteArray("Best peak: ");
    QTest::newRow("parts: element values beyond the analysis") << QStringList { "parts", "lowpass", "--with", "C2=1e-25" } << QByteArray()
        << 2 << QByteArray("tav4 parts: The network's fastest mode is beyond the analysis: its share turns 94868330 times within 0.5 to 1.5 transfer times, at most 100000\n") << QByteArray();
    // Design files of every network ("@NAME\n" before the bytes of a file made in the folder,
    // "@NAME\nFIFO" a named pipe nobody writes): refused at once, without a crash or a hang.
    const QByteArray nested = "@deep.tav4\n" + QByteArray(150000, '[') + QByteArray(150000, ']');
    QByteArray keys = "@keys.tav4\n{";
    // Each key is a three-digit number in base 62, lowest digit first, and 3844 is 62 times 62:
    // key 63 gives "110" and key 3844 gives "001". The highest index in the last digit is 130,999
    // / 3844 = 34, so the keys are within the digits and distinct.
    const QByteArray digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int key = 0; key < 131000; ++key)
        keys += QByteArray(key ? ",\"" : "\"") + digits[key % 62] + digits[key / 62 % 62]
            + digits[key / 3844] + "\":1";
    keys += '}';
    QTest::newRow("losses --file ''") << QStringList { "losses", "--file", "" } << QByteArray()
        << 2 << QByteArray("tav4: --file: an empty name names no file\n") << QByteArray();
    for (const char *network : { "ladder6", "magnifier" }) {
        QTest::addRow("design %s --file of 300 KB nested arrays", network) << QStringList { "design", network, "--file", "deep.tav4" } << nested
            << 2 << QByteArray("tav4 design: Design file \"deep.tav4\" nests objects and arrays more than 3 deep, deeper than a design file does.\n") << QByteArray();
        // Reading a pipe that no one writes would block, so a program that opens it without
        // looking at the file type runs into the time limit of runTav4.
        QTest::addRow("losses %s --file of a FIFO", network) << QStringList { "losses", network, "--file", "pipe.tav4" } << QByteArray("@pipe.tav4\nFIFO")
            << 2 << QByteArray("tav4 losses: Design file \"pipe.tav4\" is not a regular file.\n") << QByteArray();
    }
    QTest::newRow("design --file of 131,000 short keys") << QStringList { "design", "--file", "keys.tav4" } << keys
        << 2 << QByteArray("tav4 design: Design file \"keys.tav4\" holds more than 64 fields in one object, more than a design file has.\n") << QByteArray();
#ifndef TAV4_SANITIZERS
    // Ten million samples take 80 MB even at one double each, more than the 64 MB allowed.
    // Sanitizers reserve far more address space than that, so the rows with the memory limit are
    // left out with them.
    QTest::newRow("out of memory") << QStringList { "parts", "lowpass", "--samples", "10000000", "--threads", "1" } << QByteArray("memory")
        << 1 << QByteArray("tav4: out of memory\n") << QByteArray();
    // A table of 32,000 designs, written as it is made: in 64 MB, as text and as JSON.
    QTest::newRow("a large mode table in little memory") << QStringList { "modes", "ladder8", "--max-m", "50" } << QByteArray("memory")
        << 0 << QByteArray() << QByteArray("\n47  48  49  50  ");
    QTest::newRow("a large mode table as JSON in little memory") << QStringList { "modes", "ladder8", "--max-m", "50", "--json" } << QByteArray("memory")
        << 0 << QByteArray() << QByteArray("\"multipliers\": [\n        47,\n        48,\n        49,\n        50\n      ],");
#endif
    // clang-format on
}

void TestCliRobustness::neverAnAbort()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, out);
    QTemporaryDir folder;
    const bool lowMemory = input == "memory";
    if (input.startsWith('@')) {
        // For "@deep.tav4" the line break is at index 10, so the name is the 9 characters from
        // index 1 and the content starts at index 11.
        const QByteArray name = input.mid(1, input.indexOf('\n') - 1);
        const QByteArray bytes = input.mid(input.indexOf('\n') + 1);
        if (bytes == "FIFO")
            QCOMPARE(::mkfifo(folder.filePath(name).toLocal8Bit().constData(), 0644), 0);
        else
            QVERIFY(writeFileBytes(folder.filePath(name), bytes));
        // The bytes are in the file now and must not reach the program as standard input too.
        input.clear();
    }
    const Run run
        = runTav4(folder.path(), arguments, lowMemory ? Child::SmallAddressSpace : Child::AsIs,
                  lowMemory ? QByteArray() : input);
    // An empty column matches any text, here and for the output below, so rows with status 0 do
    // not require standard error to be empty.
    QVERIFY2(run.err.startsWith(err), run.err.constData());
    // An abort ends the process by a signal, which leaves status -1 and fails this comparison for
    // every row.
    QCOMPARE(run.status, status);
    QVERIFY2(run.out.contains(out), run.out.constData());
    // Holds for each row, also behind the part of the message that the row compares.
    QVERIFY(!run.err.contains('\x1b'));
}

// Standard output that fails (a full device, a reader gone with SIGPIPE ignored): a message
// and status 1 for every subcommand, --help and --version.
void TestCliRobustness::failedStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Child>("setup");
    const QStringList commands[] = {
        { "design", "lowpass", "--no-value-file" },
        { "design", "lowpass", "--no-value-file", "--json" },
        { "design", "lowpass", "--no-value-file", "--csv", "-" },
        { "modes", "symmetrical" },
        { "coupling", "--f1", "250k", "--f2", "245k", "--fa", "196k", "--fb", "386k" },
        { "parts", "lowpass", "--samples", "100" },
        { "--help" },
        { "--version" },
        { "design", "--help" },
    };
    // Nine commands go to the full device and need root; the batch below is the one row that runs
    // for any user.
    for (const QStringList &command : commands)
        QTest::addRow("%s > full", qPrintable(command.join(' '))) << command << Child::FullOut;
    QTest::addRow("a batch into a closed pipe")
        << QStringList { "design", "lowpass", "--batch", "rows.csv" } << Child::ClosedPipeOut;
}

void TestCliRobustness::failedStandardOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(Child, setup);
    QTemporaryDir folder;
    // Declared in the test itself, so that the bytes behind fullDevice are still there when the
    // child opens the device.
    const QByteArray full = QFile::encodeName(folder.filePath("full"));
    if (setup == Child::FullOut) {
        if (!isRoot())
            QSKIP("making a device node needs root");
        QVERIFY(::mknod(full.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0);
        fullDevice = full.constData();
    }
    // Rows enough to fill the pipe many times over.
    QVERIFY(
        writeFileBytes(folder.filePath("rows.csv"), "L2\n" + QByteArray("28.2m\n").repeated(5000)));
    const Run run = runTav4(folder.path(), arguments, setup);
    // The whole of standard error is compared, so the failure has to be reported exactly once and
    // without further messages.
    QCOMPARE(run.err,
             setup == Child::FullOut
                 ? QByteArray("tav4: standard output: No space left on device.\n")
                 : QByteArray("tav4: standard output: Broken pipe.\n"));
    QCOMPARE(run.status, 1);
}

// SIGXFSZ as a file grows beyond the limit ends the program with its own status, and the
// handler has removed the temporary file; the earlier file is kept.
void TestCliRobustness::signalDuringAWriteRemovesTheTemporaryFile()
{
    QTemporaryDir folder;
    // Eight bytes, well below the limit of 200, so the earlier file can be made and compared
    // whatever the run does.
    QVERIFY(writeFileBytes(folder.filePath("w.csv"), "earlier\n"));
    const Run run
        = runTav4(folder.path(), { "design", "lowpass", "--no-value-file", "--csv", "w.csv" },
                  Child::SmallFiles);
    QCOMPARE(run.status, -1);
    // The program must die of the signal itself; a handler that cleaned up and then called exit
    // would leave signal 0 and a normal status.
    QCOMPARE(run.signal, SIGXFSZ);
    QCOMPARE(fileBytes(folder.filePath("w.csv")), QByteArray("earlier\n"));
    // Hidden entries are listed as well, because a temporary file whose name begins with a dot
    // would otherwise go unseen.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList { "w.csv" });
}

// Needs no display: the tests use only an event loop and processes, so they also run on a machine
// without a window system.
QTEST_GUILESS_MAIN(TestCliRobustness)
#include "tst_clirobustness.moc"
