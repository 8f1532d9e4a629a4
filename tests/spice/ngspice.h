// SPDX-License-Identifier: GPL-3.0-or-later
// Transient runs of ngspice in batch mode, several at once, and the reading of their results.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace spice {

// One transient analysis from the element IC= values (uic), written to `directory`. The
// simulator's steps are at most tMax seconds; its results are resampled every tStep seconds
// and written as a table of time and `vectors` (e.g. "v(1)", "i(l1)").
struct TransientRun
{
    QString directory;
    // A whole netlist written as it is, such as the program exports; its control block
    // writes the table to resultName. Empty: the netlist is made of title and elements.
    QString netlist;
    QString title;
    QStringList elements;
    double tStop = 0;
    double tStep = 0;
    double tMax = 0;
    QStringList vectors;
};

// "Name node node value IC=initial": values with 17 significant digits, so the simulator
// sees the element values as designed.
QString element(const QString &name, const QString &plus, const QString &minus, double value,
                double initial);

// Full path of the ngspice program, or empty when it is not installed.
QString program();

// Writes each netlist and runs ngspice on it, at most `parallel` processes at a time, each
// given timeoutMs. Returns one text per run: empty when the run ended well, otherwise what
// went wrong (with the tail of ngspice's log).
QStringList runAll(const std::vector<TransientRun> &runs, int parallel, int timeoutMs);

// The table a run wrote: its time column and one column per vector.
struct Table
{
    std::vector<double> time;
    std::vector<std::vector<double>> columns;

    // Linear interpolation of a column at time t (seconds), within the simulated span.
    double at(int column, double t) const;
};

// Reads the table of `run`; returns an error text, empty on success. The table must cover
// 0 to tStop.
QString readTable(const TransientRun &run, Table &table);

// The name of the table a run writes, in its directory.
inline constexpr const char *transientTableName = "result.txt";

// What ngspice printed in a run (its standard output and error).
QString readLog(const TransientRun &run);

// The values a run's control block printed ("name = value" lines of its log), by name in
// lower case; returns an error text, empty on success.
QString readPrinted(const TransientRun &run, std::map<QString, double> &values);

} // namespace spice
