// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > "Driven burst…" and its dialog: always there, filled by a transformer design on
// screen, its figures those of the core for the same inputs, the solves written back into the
// fields, refused input shown in place, the click readout and the exports.
#include "drivecase.h"
#include "drivedialog.h"
#include "drivenetlist.h"
#include "driveplot.h"
#include "drivereport.h"
#include "drivetable.h"
#include "engineering.h"
#include "filebytes.h"
#include "lossfields.h"
#include "mainwindow.h"
#include "programwindows.h"
#include "savefilechooser.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// item() returns null for a cell that was never filled, so the row and the column must lie in the
// filled part of the table.
QString cell(const QTableWidget *table, int row, int column)
{
    return table->item(row, column)->text();
}

// Formats a core figure with EngineeringStr. The cast narrows it to double first, and digits has
// to match what the dialog uses at that place: 6 for times, 5 in the readout, otherwise 4.
QString engineering(long double value, const char *unit, int digits = 4)
{
    return QString::fromStdString(EngineeringStr(double(value), unit, digits));
}

} // namespace

// Checks the dialog against the core rather than against stored figures: a test types into the
// fields, builds the same DriveRequest from exampleDrive, calls analyzeDrive and compares the
// texts. The two sides must be changed together, since a setting made on one only gives different
// figures. Each test gets its dialog from openDialog.
class TestDriveDialog : public WindowTest
{
    Q_OBJECT

private slots:
    void followsTheDesignOnScreen();
    void figuresOfTheCore();
    void solvesWrittenBack();
    void refusedInput_data();
    void refusedInput();
    void readoutAndExports();

private:
    QAction *action() const { return m_windows->tool<DriveDialog>().action(); }
    // The dialog is fetched after the trigger, so it is the one the action has just shown. A
    // second trigger gives the same dialog and not another one.
    DriveDialog *openDialog()
    {
        action()->trigger();
        return m_windows->tool<DriveDialog>().dialog();
    }
};

void TestDriveDialog::followsTheDesignOnScreen()
{
    QCOMPARE(action()->text(), u"&Driven burst\u2026"_s);
    QVERIFY(m_main->toolsMenu()->actions().contains(action()));
    QVERIFY(action()->isEnabled()); // its network is its own until a design fills it
    DriveDialog *dialog = openDialog();
    QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
    // Figures are there before any design has run, from the values the fields start with: a burst
    // of 10 half cycles.
    QVERIFY(dialog->analysis());
    QCOMPARE(dialog->halfCycleTable->rowCount(), 10);
    QVERIFY(!dialog->fromDesignButton->isEnabled());

    designButton(4)->click();
    QVERIFY(dialog->fromDesignButton->isEnabled());
    const DriveAnalysis &a = *dialog->analysis();
    QCOMPARE(a.network.L1, m_state->L1.value());
    QCOMPARE(a.network.k12, m_state->k12.value());
    QCOMPARE(dialog->L1->text(), u"0.000423"_s);
    // Another design leaves the network as it was; a new transformer design fills it again.
    m_main->EL2->setText("20e-3");
    // L2 in the main window is now 20e-3, but the low-pass run must not carry it over: the dialog
    // keeps 0.0282 until the transformer run below brings 0.02.
    designButton(1)->click();
    QVERIFY(!dialog->fromDesignButton->isEnabled());
    QCOMPARE(dialog->L2->text(), u"0.0282"_s);
    designButton(4)->click();
    QCOMPARE(dialog->L2->text(), u"0.02"_s);
    action()->trigger();
    QCOMPARE(m_windows->tool<DriveDialog>().dialog(), dialog); // one dialog
}

// The fields reach the core: the table and the summary are the core's figures; an empty
// ring-down follows the burst for as long again.
void TestDriveDialog::figuresOfTheCore()
{
    DriveDialog *dialog = openDialog();
    // These five edits are repeated one for one in the request below, for example "5k" as 5e3L and
    // bridge index 1 as Bridge::Half.
    dialog->lossFields->primaryValue->setText("150");
    dialog->bridge->setCurrentIndex(1);
    dialog->endValue->setText("12");
    dialog->bps->setText("100");
    dialog->breakout->setText("5k");
    DriveRequest r = exampleDrive();
    r.losses.Q1 = 150;
    r.settings.bridge = Bridge::Half;
    r.settings.halfCycles = 12;
    r.settings.bps = 100;
    r.settings.breakout = 5e3L;
    // Needs an analysis of its own to learn when the burst ends, and that time becomes the length
    // of the ring-down. It comes after the other settings because they decide the end time.
    r.settings.ringdown = analyzeDrive(r).burst.endTime();
    const DriveAnalysis a = analyzeDrive(r);
    QCOMPARE(dialog->halfCycleTable->rowCount(), 12);
    for (int j = 0; j < 12; ++j) {
        const DriveHalfCycle &h = a.burst.halfCycles[size_t(j)];
        QCOMPARE(cell(dialog->halfCycleTable, j, 1), engineering(h.end, "s", 6));
        QCOMPARE(cell(dialog->halfCycleTable, j, 2), engineering(h.i1Peak.value, "A"));
        QCOMPARE(cell(dialog->halfCycleTable, j, 3), engineering(h.v2Peak.value, "V"));
    }
    const QString summary = dialog->summaryLabel->text();
    // Fixes the order of the summary at both ends: the burst first and the rate last, with the
    // breakout and the ring-down anywhere between.
    QVERIFY(summary.startsWith(QString::fromStdString(burstText(a)).trimmed()));
    QVERIFY(summary.contains(QString::fromStdString(breakoutText(a))));
    QVERIFY(summary.contains(QString::fromStdString(ringdownText(a))));
    QVERIFY(summary.endsWith(QString::fromStdString(rateText(a))));
    // Makes sure that column 8 is the current before its figure is compared below.
    QCOMPARE(dialog->stressTable->horizontalHeaderItem(8)->text(), u"I rms"_s);
    QCOMPARE(cell(dialog->stressTable, 0, 8),
             engineering(*stressOf(a.stress, Element::C1).iRms, "A"));
    QCOMPARE(dialog->plot->traces().switchings.size(), size_t(12));
}

void TestDriveDialog::solvesWrittenBack()
{
    DriveDialog *dialog = openDialog();
    dialog->L1->clear(); // the tap solve starts from the tuned tap
    dialog->tapButton->click();
    DriveRequest tap = exampleDrive();
    // Zero stands for the cleared field, and solveL1 asks for the tap instead of having the zero
    // refused.
    tap.L1 = 0;
    tap.solveL1 = true;
    const DriveAnalysis solved = analyzeDrive(tap);
    QVERIFY(solved.tap->found);
    // The tap goes into L1, and the burst there is on screen with what the solve found.
    QCOMPARE(dialog->L1->text().toDouble(), double(solved.network.L1));
    // Both sides are narrowed to double because the value has passed through the text of the
    // field, which is read back as a double.
    QCOMPARE(double(dialog->analysis()->network.L1), double(solved.network.L1));
    QVERIFY(dialog->summaryLabel->text().startsWith(QString::fromStdString(tapText(solved))));

    // The tap solve left its result in L1, while the request below starts from exampleDrive again,
    // so the field is set back first.
    dialog->L1->setText("100u");
    dialog->targetCurrent->setText("150");
    dialog->onTimeButton->click();
    // The solve also switches the kind of burst end, because EndValue now holds the time it found
    // and no longer a number of half cycles.
    QCOMPARE(dialog->endKind->currentIndex(), 1);
    DriveRequest r = exampleDrive();
    // The number of half cycles is cleared because the end of the burst is now what the solve has
    // to find. The ring-down does not enter the comparisons, so a microsecond is enough.
    r.settings.halfCycles.reset();
    r.solveOnTime = 150;
    r.settings.ringdown = 1e-6L;
    const DriveAnalysis a = analyzeDrive(r);
    QCOMPARE(dialog->endValue->text().toDouble(), double(a.onTime->time));
    QCOMPARE(dialog->halfCycleTable->rowCount(), int(a.onTime->halfCycles));
}

void TestDriveDialog::refusedInput_data()
{
    // The field is an object name that refusedInput looks up with findChild. One field is changed
    // in each row, so the status line has a single refusal to show.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("C1 no number") << "C1" << "1x" << "C1 \"1x\": x is not a unit of a capacitance; write a capacitance as 20nF, 20n or 2e-8.";
    QTest::newRow("C1 of another quantity") << "C1" << "1uH" << "C1 \"1uH\": H is not a unit of a capacitance; write 1uF or 1u.";
    QTest::newRow("C1 empty") << "C1" << "" << "C1 \"\": no number; write a capacitance as 20nF, 20n or 2e-8.";
    QTest::newRow("coupling of 1") << "k12" << "1" << "The coupling k12 must lie from 0 up to (not including) 1.";
    // 2.5 lies between 1 and 100000, so it is refused for its fraction and not for its size.
    QTest::newRow("half cycles not whole") << "EndValue" << "2.5" << "Burst of: a whole number of half cycles from 1 to 100000 is expected.";
    QTest::newRow("start of another quantity") << "StartFrequency" << "14kV" << "Open-loop start \"14kV\": V is not a unit of a frequency; write 14kHz or 14k.";
    QTest::newRow("quality of 0") << "PrimaryValue" << "0" << "Q1: the quality factor must be a finite number above 0.";
    // An empty L1 gets the message for a value not above 0, unlike an empty C1, which is reported
    // as having no number. The same empty field is accepted when the tap button is pressed.
    QTest::newRow("no tap") << "L1" << "" << "L1 must be a finite number above 0.";
    // clang-format on
}

// A refusal is shown in the status line and clears the figures, which come back with the
// input mended.
void TestDriveDialog::refusedInput()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    DriveDialog *dialog = openDialog();
    QLineEdit *edit = dialog->findChild<QLineEdit *>(field);
    const QString before = edit->text();
    // The status is read straight after setText, so the dialog has to recalculate on each change
    // of text, without waiting for Enter or for the field to lose the focus.
    edit->setText(text);
    QCOMPARE(dialog->statusLabel->text(), message);
    QCOMPARE(dialog->halfCycleTable->rowCount(), 0);
    QVERIFY(!dialog->analysis());
    edit->setText(before);
    QCOMPARE(dialog->halfCycleTable->rowCount(), 10);
}

void TestDriveDialog::readoutAndExports()
{
    DriveDialog *dialog = openDialog();
    dialog->resize(1240, 820);
    DrivePlot *plot = dialog->plot;
    // Read after the resize, since the click position is worked out from this area.
    const QRect area = plot->currentArea();
    QTest::mouseClick(plot, Qt::LeftButton, {},
                      QPoint(area.left() + area.width() / 3, area.center().y()));
    QVERIFY(plot->cursor());
    // Takes the time from the plot's own cursor, so the test need not repeat the conversion from
    // pixels to seconds.
    const DriveSample s = driveSampleAt(*dialog->analysis(), *plot->cursor());
    QCOMPARE(dialog->readoutLabel->text(),
             u"t = %1: e %2, v1 %3, i1 %4, v2 %5, i2 %6"_s.arg(
                 engineering(s.t, "s", 6), engineering(s.e, "V", 5), engineering(s.x[V1], "V", 5),
                 engineering(s.x[I1], "A", 5), engineering(s.x[V2], "V", 5),
                 engineering(s.x[I2], "A", 5)));

    const QString table = scratchFolder() + u"/burst.csv"_s;
    const QString netlist = scratchFolder() + u"/burst.cir"_s;
    QString answer;
    // The chooser captures answer by reference, so assigning another path between the two clicks
    // is enough to redirect the second export.
    const SaveFileChooser previous
        = setSaveFileChooser([&answer](const SaveFileQuestion &, const QString &) {
              return SaveFileAnswer { answer, {} };
          });
    answer = table;
    dialog->tableButton->click();
    answer = netlist;
    dialog->netlistButton->click();
    // Put back before the comparisons, because a failing QCOMPARE returns at once and would leave
    // a chooser installed that refers to the local answer.
    setSaveFileChooser(previous);
    QCOMPARE(fileBytes(table), QByteArray::fromStdString(driveCsv(*dialog->analysis())));
    QCOMPARE(fileBytes(netlist), QByteArray::fromStdString(driveNetlist(*dialog->analysis())));
    QCOMPARE(dialog->statusLabel->text(), u"Saved "_s + netlist);
}

QTEST_MAIN(TestDriveDialog)
#include "tst_drivedialog.moc"
