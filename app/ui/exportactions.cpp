// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportactions.h"

#include "atomicfile.h"
#include "faultreport.h"
#include "mainwindow.h"
#include "netlist.h"
#include "reporttext.h"
#include "savefilechooser.h"
#include "waveformcsv.h"

#include <QAction>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The path chosen, with `suffix` appended when the name has no suffix of its own.
std::string withSuffix(const QString &path, const char *suffix)
{
    // The suffix is what follows the last dot: "run" becomes "run.cir", while "run.txt" is kept
    // even for a netlist.
    const bool hasSuffix = !QFileInfo(path).suffix().isEmpty();
    return (hasSuffix ? path : path + QLatin1String(suffix)).toStdString();
}

} // namespace

ExportActions::ExportActions(TFtav &window)
    : QObject(&window)
    , m_window(window)
{
    addAction("ExportNetlistAction", u"Export &netlist\u2026"_s, &ExportActions::exportNetlist);
    addAction("ExportCsvAction", u"Export waveforms as &CSV\u2026"_s,
              &ExportActions::exportWaveforms);
    addAction("SavePlotAction", u"Save &plot as SVG/PNG\u2026"_s, &ExportActions::savePlot);
    addAction("SaveReportAction", u"Save &report\u2026"_s, &ExportActions::saveReport);
    // Must come after the actions are added, because follow() goes through m_actions. A new
    // QAction is enabled, so without this call they could be chosen before any design has run.
    follow(window.currentDesign());
}

QAction *ExportActions::addAction(const char *name, const QString &text,
                                  void (ExportActions::*run)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, run);
    m_actions << action;
    return action;
}

void ExportActions::follow(std::optional<DesignKind> design)
{
    for (QAction *action : m_actions)
        action->setEnabled(design.has_value());
}

// Dereferences lastDesign(), so a caller must first check that there is one, as the export methods
// do.
QString ExportActions::proposedName(const char *suffix) const
{
    return QLatin1String(designNames(*m_window.lastDesign()).name) + QLatin1String(suffix);
}

void ExportActions::exportNetlist()
{
    // The method is public and can be called without its action, so the disabled menu entry alone
    // does not guarantee a design.
    if (!m_window.lastDesign())
        return;
    const QString plain = u"SPICE netlist (*.cir)"_s;
    // Both filters stand for *.cir, so the name cannot tell them apart; the filter text that comes
    // back decides whether the control block is written.
    const QString withControl = u"SPICE netlist with an ngspice .control block (*.cir)"_s;
    const SaveFileAnswer answer = chooseSaveFile(
        &m_window, { u"Export netlist"_s, proposedName(".cir"), { plain, withControl } });
    if (answer.path.isEmpty())
        return;
    // The suffix is settled first because the name of the waveform file is derived from the final
    // path.
    const std::string path = withSuffix(answer.path, ".cir");
    // The netlist is an argument of the write, so it is complete before writing starts: a Fault
    // while building it is reported with no file touched.
    runGuarded([&] {
        NetlistOptions options;
        options.controlBlock = answer.filter == withControl;
        options.waveformFile = waveformFileFor(path);
        writeFileAtomically(path,
                            spiceNetlist(m_window.designState(), *m_window.lastDesign(), options));
    });
}

void ExportActions::exportWaveforms()
{
    if (!m_window.lastDesign())
        return;
    const SaveFileAnswer answer = chooseSaveFile(
        &m_window,
        { u"Export waveforms as CSV"_s, proposedName(".csv"), { u"CSV table (*.csv)"_s } });
    if (answer.path.isEmpty())
        return;
    runGuarded([&] {
        writeFileAtomically(withSuffix(answer.path, ".csv"), waveformCsv(m_window.designState()));
    });
}

void ExportActions::savePlot()
{
    // Opens no dialog and checks for no design; both are left to the receiver of the signal.
    emit plotSaveRequested();
}

void ExportActions::saveReport()
{
    if (!m_window.lastDesign())
        return;
    const SaveFileAnswer answer = chooseSaveFile(
        &m_window, { u"Save report"_s, proposedName(".txt"), { u"Text file (*.txt)"_s } });
    if (answer.path.isEmpty())
        return;
    runGuarded([&] {
        // Writes the report text the window kept, whereas the netlist and the CSV are made from
        // the design state.
        writeFileAtomically(withSuffix(answer.path, ".txt"), reportText(m_window.lastReport()));
    });
}
