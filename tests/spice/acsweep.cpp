// SPDX-License-Identifier: GPL-3.0-or-later
// Small-signal (AC) sweeps with ngspice in batch mode, several at once, and their magnitudes.
#include "acsweep.h"

#include "ngspice.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <charconv>
#include <memory>

namespace spice {

namespace {

// Every sweep uses these same names inside its own directory, so sweeps that run together need
// separate directories or they would overwrite each other's files. readSpectrum finds the table by
// resultName alone.
const char *const netlistName = "sweep.cir";
const char *const resultName = "sweep.txt";
const char *const logName = "sweep.log";

QString netlist(const AcSweep &sweep)
{
    QString text;
    QTextStream out(&text);
    // SPICE takes the first line of a deck as its title, so an element placed there would be lost.
    out << "AC sweep\n";
    for (const QString &line : sweep.elements)
        out << line << '\n';
    // wr_singlescale writes the frequency column once, which leaves the two fields per row that
    // readSpectrum insists on, and wr_vecnames writes the heading row that it skips.
    out << ".ac " << sweep.sweep << '\n'
        << ".control\n"
        << "set wr_singlescale\n"
        << "set wr_vecnames\n"
        << "option numdgt=16\n"
        << "run\n"
        << "wrdata " << resultName << ' ' << sweep.vector << '\n'
        << "quit\n"
        << ".endc\n"
        << ".end\n";
    return text;
}

} // namespace

QStringList runSweeps(const std::vector<AcSweep> &sweeps, int timeoutMs)
{
    // Both lists gain one entry per sweep, a null process where the netlist could not be written,
    // so index i means the same sweep in all three.
    QStringList errors;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const AcSweep &sweep : sweeps) {
        QFile file(QDir(sweep.directory).filePath(netlistName));
        // The flush brings a failed write to light here, before a simulator reads a truncated
        // netlist.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(netlist(sweep).toLatin1()) < 0 || !file.flush()) {
            errors << QStringLiteral("cannot write %1").arg(file.fileName());
            processes.push_back(nullptr);
            continue;
        }
        file.close();
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(sweep.directory);
        process->setProcessChannelMode(QProcess::MergedChannels);
        // With the output going to a file, no pipe can fill up and stall one process while the
        // loop below waits for another.
        process->setStandardOutputFile(QDir(sweep.directory).filePath(logName));
        process->setStandardInputFile(QProcess::nullDevice());
        // start() does not wait for the run to end, so the simulators overlap. The bare file name
        // resolves in the working directory set above.
        process->start(program(), { QStringLiteral("-b"), QString::fromLatin1(netlistName) });
        processes.push_back(std::move(process));
        errors << QString();
    }
    for (size_t i = 0; i < processes.size(); ++i) {
        QProcess *process = processes[i].get();
        if (!process)
            continue;
        if (!process->waitForFinished(timeoutMs)) {
            process->kill();
            // Gives the killed process time to end before its QProcess is destroyed on return.
            process->waitForFinished(5000);
            errors[qsizetype(i)]
                = QStringLiteral("ngspice took too long in %1").arg(sweeps[i].directory);
        } else if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
            errors[qsizetype(i)] = QStringLiteral("ngspice failed (exit code %1) in %2")
                                       .arg(process->exitCode())
                                       .arg(sweeps[i].directory);
        }
    }
    return errors;
}

QString readSpectrum(const AcSweep &sweep, Spectrum &spectrum)
{
    QFile file(QDir(sweep.directory).filePath(resultName));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("ngspice wrote no %1 in %2").arg(resultName, sweep.directory);
    // Cleared only once the file is open: a missing table leaves the caller's data alone, while a
    // bad row leaves the rows read before it.
    spectrum = Spectrum {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line names the columns
        const QByteArray line = lines[i].simplified();
        if (line.isEmpty())
            continue;
        const qsizetype blank = line.indexOf(' ');
        double values[2] = {};
        // For "1e4 0.5" blank is 3, and the fields are characters 0 to 2 and 4 to 6.
        const char *fields[2][2]
            = { { line.constData(), line.constData() + blank },
                { line.constData() + blank + 1, line.constData() + line.size() } };
        for (int f = 0; f < 2; ++f) {
            // from_chars reads the C format whatever the locale.
            const auto [end, error] = std::from_chars(fields[f][0], fields[f][1], values[f]);
            // A number must fill its whole field, so a third column or trailing text is an error
            // too.
            if (blank < 0 || error != std::errc() || end != fields[f][1])
                return QStringLiteral("unexpected line \"%1\" in %2")
                    .arg(QString::fromLatin1(line), file.fileName());
        }
        spectrum.frequency.push_back(values[0]);
        spectrum.magnitude.push_back(values[1]);
    }
    // Three samples are the fewest that have an inner one, which highestSample and peakFrequency
    // need.
    if (spectrum.frequency.size() < 3)
        return QStringLiteral("%1 holds no spectrum").arg(file.fileName());
    return QString();
}

size_t highestSample(const Spectrum &s)
{
    // The first and last samples are left out so that the result has a neighbour on both sides. Of
    // equal magnitudes the first wins.
    size_t top = 1;
    for (size_t i = 1; i + 1 < s.magnitude.size(); ++i)
        if (s.magnitude[i] > s.magnitude[top])
            top = i;
    return top;
}

double peakFrequency(const Spectrum &s)
{
    const size_t top = highestSample(s);
    const double before = s.magnitude[top - 1], at = s.magnitude[top], after = s.magnitude[top + 1];
    // Magnitudes 2, 4, 3 give 0.5 * (2 - 3) / (2 - 8 + 3) = 1/6, so the peak lies a sixth of a
    // step above the middle sample.
    const double offset = 0.5 * (before - after) / (before - 2 * at + after);
    // One step stands for both sides, which holds for a "lin" sweep but not for a "dec" one.
    const double step = s.frequency[top + 1] - s.frequency[top];
    return s.frequency[top] + offset * step;
}

} // namespace spice
