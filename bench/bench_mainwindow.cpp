// SPDX-License-Identifier: GPL-3.0-or-later
// A design button click through the main window, and AddLine, with the log as the program
// starts it (32 lines, which fill the log's view) and with 100,000 report lines more; and, to
// show what a log too short to scroll costs, with a cleared log.
#include "alternate.h"
#include "faultreport.h"
#include "programwindows.h"
#include "radiogroup.h"
#include "sharedwindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

constexpr int clearedLog = -1;
constexpr int longLog = 100000;

// A shown main window as the program builds it, its log holding the initial lines and
// `lines` report lines more (or nothing at all for clearedLog); each benchmark iteration's own
// lines are taken off again outside the timing.
class Window
{
public:
    explicit Window(int lines)
    {
        m_main.show();
        if (lines == clearedLog)
            m_main.Memo1->clear();
        // Appended as the designs append them, so the log's document and undo history
        // are those of a long session.
        const QString line = QStringLiteral("C2 =        360.0000 pF");
        for (int i = 0; i < lines; ++i)
            m_main.AddLine(line);
        QCoreApplication::processEvents();
        m_end = m_main.Memo1->document()->characterCount() - 1;
    }

    TFtav &main() { return m_main; }

    // Back to the prepared log, with the repaints that asks for done.
    void trim()
    {
        QTextCursor cursor(m_main.Memo1->document());
        cursor.setPosition(m_end);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QCoreApplication::processEvents();
    }

private:
    ProgramWindows m_windows;
    TFtav &m_main = m_windows.mainWindow();
    int m_end = 0;
};

Window &window(int lines)
{
    switch (lines) {
    case clearedLog:
        return sharedWindow<Window, clearedLog>(
            [] { return std::make_unique<Window>(clearedLog); });
    case 0:
        return sharedWindow<Window, 0>([] { return std::make_unique<Window>(0); });
    default:
        return sharedWindow<Window, longLog>([] { return std::make_unique<Window>(longLog); });
    }
}

// Button1's click: the low-pass design with the default inputs, 26 log lines and the value
// file, then the repaint of the window that it asks for. Negative when the run faulted.
double click(Window &w)
{
    QString fault;
    const FaultReporter previous
        = setFaultReporter([&fault](const QString &text) { fault = text; });
    const double seconds = timed([&] {
        w.main().Button1->click();
        QCoreApplication::processEvents();
    });
    setFaultReporter(previous);
    w.trim();
    return fault.isEmpty() ? seconds : -1;
}

constexpr int reportLines = 26;

// AddLine, 26 times as a low-pass report appends its lines.
double addLines(Window &w)
{
    const QString line = QStringLiteral("L1 =      15862.5000 \u00b5H");
    const double seconds = timed([&] {
        for (int i = 0; i < reportLines; ++i)
            w.main().AddLine(line);
    });
    w.trim();
    return seconds;
}

// The arguments are the numbers of report lines after the initial log of the two windows
// compared; -1 clears the log.
void clickPair(benchmark::State &state)
{
    Window &side = window(int(state.range(0)));
    Window &against = window(int(state.range(1)));
    side.trim();
    against.trim();
    alternate(
        state, [&] { return click(side); }, [&] { return click(against); });
}

void addLinePair(benchmark::State &state)
{
    Window &side = window(int(state.range(0)));
    Window &against = window(int(state.range(1)));
    side.trim();
    against.trim();
    alternate(
        state, [&] { return addLines(side); }, [&] { return addLines(against); }, reportLines);
}

BENCHMARK(clickPair)
    ->Name("Click/Button1")
    ->ArgNames({ "added", "against_added" })
    ->Args({ longLog, 0 })
    ->Args({ 0, clearedLog })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(addLinePair)
    ->Name("AddLine")
    ->ArgNames({ "added", "against_added" })
    ->Args({ longLog, 0 })
    ->Args({ 0, clearedLog })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
