// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > "Stress and capacitor bank…" and its dialog: available exactly when Plot is, the
// element table and the banks as the core computes them (the banks' efficiency with the losses
// of the design), and refused input shown in place.
#include "bankplan.h"
#include "engineering.h"
#include "figuretext.h"
#include "lossfields.h"
#include "lossyefficiency.h"
#include "lossystress.h"
#include "partstext.h"
#include "programwindows.h"
#include "stressdialog.h"
#include "windowtest.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

class TestStressDialog : public WindowTest
{
    Q_OBJECT

private slots:
    void availableExactlyWhenPlotIs();
    void elementsAndBanksShown();
    void bankEfficiencyWithTheLosses();
    void refusedInput_data();
    void refusedInput();

private:
    QAction *action();
    StressDialog *openDialog();
};

QAction *TestStressDialog::action()
{
    return m_windows->tool<StressDialog>().action();
}

StressDialog *TestStressDialog::openDialog()
{
    action()->trigger();
    return m_windows->tool<StressDialog>().dialog();
}

void TestStressDialog::availableExactlyWhenPlotIs()
{
    QCOMPARE(action()->text(), QStringLiteral("&Stress and capacitor bank\u2026"));
    QVERIFY(m_main->toolsMenu()->actions().contains(action()));
    QVERIFY(!action()->isEnabled());
    designButton(1)->click();
    QVERIFY(action()->isEnabled());
    StressDialog *dialog = openDialog();
    QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
    QCOMPARE(dialog->designLabel->text(),
             QStringLiteral("Low-pass design, energy in C1 (v1 = 5.000 kV), mode 1,2; energy "
                            "transfer time 15.83 \u00b5s"));
    QCOMPARE(dialog->elementTable->rowCount(), 4);
    m_main->EL2->setText("30e-3"); // any input change disables Plot
    QVERIFY(!action()->isEnabled());
    QCOMPARE(dialog->elementTable->rowCount(), 0);
    designButton(3)->click();
    QCOMPARE(dialog->elementTable->rowCount(), 5);
    QVERIFY(dialog->designLabel->text().startsWith("Capacitive transformer, symmetrical design"));
    action()->trigger();
    QCOMPARE(m_windows->tool<StressDialog>().dialog(), dialog); // one dialog
}

// The rate, the losses and the capacitor's data entered reach the core: the element table and
// the banks show its figures.
void TestStressDialog::elementsAndBanksShown()
{
    designButton(2)->click();
    StressDialog *dialog = openDialog();
    dialog->bps->setText("10");
    dialog->lossFields->primaryValue->setText("200");
    dialog->capacitance->setText("1n");
    dialog->ratedVoltage->setText("2k");
    dialog->peakCurrent->setText("300");
    dialog->rmsCurrent->setText("10");
    dialog->dissipationFactor->setText("0.001");
    dialog->dvdt->setText("200V/\u00b5s"); // as the data sheet gives it: 200M in V/s
    dialog->margin->setText("20");
    QVERIFY2(!dialog->statusLabel->text().contains("must"),
             qPrintable(dialog->statusLabel->text()));

    LossInputs losses;
    losses.Q1 = 200;
    const StressResult stress
        = lossyDesignStress(DesignKind::Asymmetrical, *m_state, losses, { 10.0L, {} });
    QCOMPARE(dialog->elementTable->rowCount(), 5);
    const QStringList c1 {
        "C1", "1.000 nF", QString::fromStdString(EngineeringStr(stress.elements[0].vPeak, "V", 4)),
        QString::fromStdString(EngineeringStr(stress.elements[0].iPeak, "A", 4))
    };
    for (int column = 0; column < c1.size(); ++column)
        QCOMPARE(dialog->elementTable->item(0, column)->text(), c1[column]);
    QCOMPARE(dialog->elementTable->item(1, 9)->text(),
             QString::fromStdString(EngineeringStr(*stress.elements[1].dissipated, "J", 4)));
    QVERIFY(dialog->elementTable->item(0, 9)->text().isEmpty()); // a capacitor dissipates none

    BankRequirements requirements;
    requirements.margin = 0.2L;
    const BankPlan plan
        = planBanks(DesignKind::Asymmetrical, *m_state, stress,
                    { 1e-9L, 2000, 300, 10, {}, 0.001L, 200e6L }, requirements, losses);
    QCOMPARE(dialog->bankTable->rowCount(), 3);
    // Every figure tav4 stress --mmc prints per bank, each column as wide as its widest text.
    const auto shown = [](double value, const char *unit) {
        return QString::fromStdString(EngineeringStr(value, unit, 4));
    };
    for (int row = 0; row < 3; ++row) {
        const CapacitorBank &b = plan.banks[size_t(row)];
        const QStringList cells {
            QString::fromLatin1(elementName(b.element)),
            QStringLiteral("%1 \u00d7 %2 = %3").arg(b.series).arg(b.parallel).arg(b.count()),
            shown(b.capacitance, "F"),
            shown(b.designed, "F"),
            QString::fromStdString((b.deviation >= 0 ? "+" : "") + shareText(b.deviation)),
            shown(b.voltagePerCapacitor, "V"),
            shown(b.peakCurrentPerCapacitor, "A"),
            shown(b.rmsCurrentPerCapacitor, "A"),
            shown(b.dvdtPerCapacitor * 1e-6, "V/\u00b5s"),
            shown(b.esr, "\u03a9"),
            shown(b.heatingPerCapacitor, "W"),
            QString::fromLatin1(bankLimitName(b.seriesLimit)),
            QString::fromLatin1(bankLimitName(b.parallelLimit)),
        };
        for (int column = 0; column < int(cells.size()); ++column)
            QCOMPARE(dialog->bankTable->item(row, column)->text(), cells[column]);
    }
    // No column takes more room than its widest text and the cell's padding.
    for (QTableWidget *table : { dialog->elementTable, dialog->bankTable }) {
        const QFontMetrics metrics(table->font());
        for (int column = 0; column < table->columnCount(); ++column) {
            int widest = metrics.horizontalAdvance(table->horizontalHeaderItem(column)->text());
            for (int row = 0; row < table->rowCount(); ++row)
                widest
                    = std::max(widest, metrics.horizontalAdvance(table->item(row, column)->text()));
            QVERIFY2(table->columnWidth(column) >= widest
                         && table->columnWidth(column) <= widest + 40,
                     qPrintable(table->horizontalHeaderItem(column)->text()));
        }
    }
}

// The banks' efficiency is taken with the losses of the design and says so: lossless it is
// the exact design's 100 %, with Q = 100 on both coils it is tav4 parts' share of the design
// with those losses (the independent closed-form efficiency).
void TestStressDialog::bankEfficiencyWithTheLosses()
{
    designButton(1)->click();
    StressDialog *dialog = openDialog();
    dialog->bps->setText("10");
    dialog->capacitance->setText("100n");
    dialog->ratedVoltage->setText("2k");
    dialog->peakCurrent->setText("300");
    dialog->rmsCurrent->setText("10");
    dialog->esr->setText("10m");
    dialog->dvdt->setText("2000V/us");
    QVERIFY2(
        dialog->bankLabel->text().startsWith("Transfer efficiency with the banks' capacitances: ")
            && dialog->bankLabel->text().endsWith(" (designed 100.0000 %), lossless."),
        qPrintable(dialog->bankLabel->text()));
    dialog->lossFields->primaryValue->setText("100");
    dialog->lossFields->secondaryValue->setText("100");
    LossInputs losses;
    losses.Q1 = 100;
    losses.Q2 = 100;
    RealNetwork network = networkFromDesign(DesignKind::LowPass, *m_state);
    network.losses = realLosses(network, losses);
    QVERIFY2(dialog->bankLabel->text().endsWith(
                 QStringLiteral(" (designed %1), with the losses of the design.")
                     .arg(QString::fromStdString(
                         shareText(lossyTransferEfficiency(network).efficiency)))),
             qPrintable(dialog->bankLabel->text()));
}

void TestStressDialog::refusedInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("rate no number")   << "Bps"    << "10 Hz" << "Bangs per second \"10 Hz\": unusable character ' ' at position 3; write a frequency as 300kHz, 300k or 3e5.";
    QTest::newRow("zero rate")        << "Bps"    << "0"     << "The repetition rate must be a positive number of bangs per second.";
    QTest::newRow("negative Q")       << "SecondaryValue" << "-5" << "Q2: the quality factor must be a finite number above 0.";
    QTest::newRow("capacitor data incomplete") << "BankC"  << "1n"    << "Rated voltage of the capacitor is missing: give all of its data or none.";
    // clang-format on
}

// A refused input clears every figure and says why in the status line; mended, the figures
// are back.
void TestStressDialog::refusedInput()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    designButton(1)->click();
    StressDialog *dialog = openDialog();
    QCOMPARE(dialog->elementTable->rowCount(), 4);
    auto *edit = dialog->findChild<QLineEdit *>(field);
    edit->setText(text);
    QCOMPARE(dialog->statusLabel->text(), message);
    QCOMPARE(dialog->elementTable->rowCount(), 0);
    edit->clear();
    QCOMPARE(dialog->elementTable->rowCount(), 4);
}

QTEST_MAIN(TestStressDialog)
#include "tst_stressdialog.moc"
