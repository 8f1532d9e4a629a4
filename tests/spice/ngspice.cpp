// SPDX-License-Identifier: GPL-3.0-or-later
// Transient runs of ngspice in batch mode, several at once, and the reading of their results.
#include "ngspice.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <memory>
#include <string_view>

namespace spice {

namespace {

// Both names are the same for every run, so runs in one call need a directory each.
const char *const netlistName = "circuit.cir";
const char *const logName = "ngspice.log";

// 17 significant digits are enough to read any finite double back unchanged: 0.1 becomes
// 0.10000000000000001.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// A ready netlist is returned untouched, so it must itself write the table that readTable() looks
// for; vectors and tStop of the run are still what that table is checked against.
QString netlist(const TransientRun &run)
{
    if (!run.netlist.isEmpty())
        return run.netlist;
    const QString vectors = run.vectors.join(' ');
    QString text;
    QTextStream out(&text);
    out << run.title << '\n';
    for (const QString &line : run.elements)
        out << line << '\n';
    // The 0 is the start time of the output and uic starts from the IC= values instead of a
    // computed operating point. linearize has to come between run and wrdata: it resamples the
    // vectors to even steps of tStep, and wrdata then writes those.
    out << ".tran " << number(run.tStep) << ' ' << number(run.tStop) << " 0 " << number(run.tMax)
        << " uic\n"
        << ".control\n"
        << "set wr_singlescale\n"
        << "set wr_vecnames\n"
        << "option numdgt=16\n"
        << "run\n"
        << "linearize " << vectors << '\n'
        << "wrdata " << transientTableName << ' ' << vectors << '\n'
        << "quit\n"
        << ".endc\n"
        << ".end\n";
    return text;
}

QString logTail(const TransientRun &run)
{
    QFile file(QDir(run.directory).filePath(logName));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
    return lines.mid(std::max<qsizetype>(0, lines.size() - 12)).join('\n');
}

// Blocks until the process has ended or been killed. The start is checked first so that a program
// that cannot be run is not reported as a timeout.
QString finished(const TransientRun &run, QProcess &process, int timeoutMs)
{
    if (!process.waitForStarted(timeoutMs))
        return QStringLiteral("ngspice did not start: %1").arg(process.errorString());
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return QStringLiteral("ngspice took longer than %1 ms in %2")
            .arg(timeoutMs)
            .arg(run.directory);
    }
    // The exit code means something only after a normal exit, so a crash is tested separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("ngspice failed (exit code %1) in %2:\n%3")
            .arg(process.exitCode())
            .arg(run.directory, logTail(run));
    return QString();
}

} // namespace

QString element(const QString &name, const QString &plus, const QString &minus, double value,
                double initial)
{
    // One arg() call fills all the places in a single pass, so a percent sign in a name is not
    // taken for a place marker.
    return QStringLiteral("%1 %2 %3 %4 IC=%5")
        .arg(name, plus, minus, number(value), number(initial));
}

QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("ngspice"));
}

// All netlists are written before the first process starts. A run whose netlist failed keeps that
// error and is never started, while the others go on.
QStringList runAll(const std::vector<TransientRun> &runs, int parallel, int timeoutMs)
{
    const QString ngspice = program();
    QStringList errors;
    for (const TransientRun &run : runs) {
        QString error;
        QFile file(QDir(run.directory).filePath(netlistName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(netlist(run).toLatin1()) < 0 || !file.flush())
            error = QStringLiteral("cannot write %1").arg(file.fileName());
        errors << error;
    }

    // The processes write to files, not pipes, so waiting for the oldest one never stalls
    // the others.
    struct Running
    {
        // Leads from the process back to its run and its entry in errors; skipped runs make the
        // position in the queue useless for that.
        size_t index;
        std::unique_ptr<QProcess> process;
    };
    std::deque<Running> running;
    size_t next = 0;
    // Starts at most one process and does nothing when no run is left. An error at or after next
    // can only come from writing the netlist, because finished() fills in only runs already
    // started.
    const auto startNext = [&] {
        while (next < runs.size() && !errors[next].isEmpty())
            ++next;
        if (next == runs.size())
            return;
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(runs[next].directory);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(QDir(runs[next].directory).filePath(logName));
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(ngspice, { QStringLiteral("-b"), QString::fromLatin1(netlistName) });
        running.push_back({ next, std::move(process) });
        ++next;
    };
    // A limit of zero or less still allows one process, otherwise nothing would ever run.
    while (running.size() < size_t(std::max(1, parallel)) && next < runs.size())
        startNext();
    // Each finished wait frees one place, which startNext() fills. With five runs and a limit of
    // 2, runs 0 and 1 start first, and run 2 starts when run 0 has ended, even if run 1 ended
    // earlier.
    while (!running.empty()) {
        Running oldest = std::move(running.front());
        running.pop_front();
        errors[oldest.index] = finished(runs[oldest.index], *oldest.process, timeoutMs);
        startNext();
    }
    return errors;
}

// column counts from 0 without the time column. Outside the table's span the first or last value
// is returned. The table must hold rows, as it does after readTable() succeeds.
double Table::at(int column, double t) const
{
    const std::vector<double> &values = columns[size_t(column)];
    if (t <= time.front())
        return values.front();
    if (t >= time.back())
        return values.back();
    // The two returns above leave t strictly between the first and last time, so upper is at least
    // 1 and inside the table. With times 0, 1, 2 and t = 1.5, upper is 2, lower 1 and fraction
    // 0.5, so values 10 and 20 give 15.
    const size_t upper = size_t(std::upper_bound(time.begin(), time.end(), t) - time.begin());
    const size_t lower = upper - 1;
    const double fraction = (t - time[lower]) / (time[upper] - time[lower]);
    return values[lower] + fraction * (values[upper] - values[lower]);
}

QString readTable(const TransientRun &run, Table &table)
{
    QFile file(QDir(run.directory).filePath(transientTableName));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("ngspice wrote no %1 in %2:\n%3")
            .arg(transientTableName, run.directory, logTail(run));
    // data must stay alive and unchanged while the rows are read, as position and the lines point
    // into it.
    const QByteArray data = file.readAll();
    const char *position = data.constData();
    const char *const end = position + data.size();
    // Returns the line without its newline and moves position past it; a last line without a
    // newline leaves position at end, which stops the row loop.
    const auto nextLine = [&] {
        const char *const lineEnd = std::find(position, end, '\n');
        const std::string_view line(position, size_t(lineEnd - position));
        position = lineEnd == end ? end : lineEnd + 1;
        return line;
    };

    const QStringList expected = QStringList { QStringLiteral("time") } + run.vectors;
    const std::string_view headerLine = nextLine();
    const QString header
        = QString::fromLatin1(headerLine.data(), qsizetype(headerLine.size())).simplified();
    // Names and their order must match, but not their case: for v(1) and i(L1) the header "time
    // v(1) i(l1)" is accepted.
    if (header.toLower() != expected.join(' ').toLower())
        return QStringLiteral("unexpected columns \"%1\" in %2").arg(header, file.fileName());

    table = Table {};
    table.columns.resize(size_t(run.vectors.size()));
    std::vector<double> row;
    while (position < end) {
        const std::string_view line = nextLine();
        row.clear();
        // from_chars reads the C format whatever the locale.
        for (const char *field = line.data(), *lineEnd = field + line.size();;) {
            // from_chars does not skip leading blanks itself and would report an error on them.
            while (field < lineEnd && std::isspace(static_cast<unsigned char>(*field)))
                ++field;
            if (field == lineEnd)
                break;
            double value = 0;
            const auto [next, error] = std::from_chars(field, lineEnd, value);
            if (error != std::errc())
                return QStringLiteral("\"%1\" in %2 is no number")
                    .arg(QString::fromLatin1(field, qsizetype(lineEnd - field)), file.fileName());
            row.push_back(value);
            field = next;
        }
        if (row.empty())
            continue;
        // Needed before the copy below, which reads one field for each column after the time.
        if (row.size() != size_t(expected.size()))
            return QStringLiteral("a row of %1 has %2 fields").arg(file.fileName()).arg(row.size());
        // Table::at() searches the times by bisection and divides by their differences, so they
        // must strictly increase.
        if (!table.time.empty() && row[0] <= table.time.back())
            return QStringLiteral("time does not increase in %1").arg(file.fileName());
        table.time.push_back(row[0]);
        for (size_t column = 0; column < table.columns.size(); ++column)
            table.columns[column].push_back(row[column + 1]);
    }
    // The resampled table ends within one step of tStop, up to the rounding of the steps.
    if (table.time.size() < 2 || table.time.front() != 0
        || table.time.back() < run.tStop * (1 - 1e-9))
        return QStringLiteral("%1 does not span 0 to %2 s").arg(file.fileName()).arg(run.tStop);
    return QString();
}

// An unreadable log gives the same empty text as a log with nothing in it.
QString readLog(const TransientRun &run)
{
    QFile file(QDir(run.directory).filePath(logName));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// values is added to, not cleared: entries already there stay unless the log prints the same name,
// and a name printed twice keeps its last value.
QString readPrinted(const TransientRun &run, std::map<QString, double> &values)
{
    QFile file(QDir(run.directory).filePath(logName));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no ngspice log in %1").arg(run.directory);
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The first " = " splits the line, and a line with nothing before it is skipped. "Vmax =
        // 1.25e+01" is stored as 12.5 under "vmax".
        const qsizetype equals = line.indexOf(" = ");
        if (equals <= 0)
            continue;
        const QByteArray number = line.mid(equals + 3).trimmed();
        double value = 0;
        const auto [end, error]
            = std::from_chars(number.constData(), number.constData() + number.size(), value);
        // The number must fill the rest of the line, so "vmax = 12.5 at 3" is passed over without
        // an error.
        if (error == std::errc() && end == number.constData() + number.size())
            values[QString::fromLatin1(line.left(equals).trimmed()).toLower()] = value;
    }
    return QString();
}

} // namespace spice
