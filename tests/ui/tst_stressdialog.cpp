// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > "Stress and capacitor bank…" and its dialog: available exactly when Plot is, the
// element table and the banks as the core computes them, and refused input shown in place.
#include "bankplan.h"
#include "engineering.h"
#include "lossystress.h"
#include "stressaction.h"
#include "stressdialog.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

class TestStressDialog : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void availableExactlyWhenPlotIs();
    void elementsAndBanksShown();
    void refusedInput_data();
    void refusedInput();

private:
    QAction *action();
    StressDialog *openDialog();
    std::unique_ptr<BoxGuard> m_guard;
    QTemporaryDir m_folder;
};

// The designs write their value files into the current folder.
void TestStressDialog::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

void TestStressDialog::init()
{
    openWindows();
    catchFaults();
    m_guard = std::make_unique<BoxGuard>();
}

void TestStressDialog::cleanup()
{
    m_guard.reset();
    restoreFaultReporter();
    QVERIFY(m_faults.isEmpty());
    closeWindows();
}

QAction *TestStressDialog::action()
{
    return m_main->findChild<StressAction *>()->action();
}

StressDialog *TestStressDialog::openDialog()
{
    action()->trigger();
    return m_main->findChild<StressAction *>()->dialog();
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
    QVERIFY(dialog->computeButton->isEnabled());
    QCOMPARE(dialog->designLabel->text(),
             QStringLiteral("Low-pass design, mode 1,2, energy in C1, v1 = 5.000 kV; energy "
                            "transfer time 15.83 \u00b5s"));
    m_main->EL2->setText("30e-3"); // any input change disables Plot
    QVERIFY(!action()->isEnabled());
    QVERIFY(!dialog->computeButton->isEnabled());
    designButton(3)->click();
    QVERIFY(dialog->computeButton->isEnabled());
    QVERIFY(dialog->designLabel->text().startsWith("Capacitive transformer, symmetrical design"));
    action()->trigger();
    QCOMPARE(m_main->findChild<StressAction *>()->dialog(), dialog); // one dialog
}

// The rate, the losses and the capacitor's data entered reach the core: the element table and
// the banks show its figures.
void TestStressDialog::elementsAndBanksShown()
{
    designButton(2)->click();
    StressDialog *dialog = openDialog();
    dialog->bps->setText("10");
    dialog->Q1->setText("200");
    dialog->capacitance->setText("1n");
    dialog->ratedVoltage->setText("2k");
    dialog->peakCurrent->setText("300");
    dialog->rmsCurrent->setText("10");
    dialog->dissipationFactor->setText("0.001");
    dialog->dvdt->setText("200V/\u00b5s"); // as the data sheet gives it: 200M in V/s
    dialog->margin->setText("20");
    dialog->computeButton->click();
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
    const BankPlan plan = planBanks(DesignKind::Asymmetrical, *m_state, stress,
                                    { 1e-9L, 2000, 300, 10, {}, 0.001L, 200e6L }, requirements);
    QCOMPARE(dialog->bankTable->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const CapacitorBank &b = plan.banks[size_t(row)];
        QCOMPARE(dialog->bankTable->item(row, 1)->text(),
                 QStringLiteral("%1 \u00d7 %2 = %3").arg(b.series).arg(b.parallel).arg(b.count()));
    }
    QVERIFY(dialog->bankLabel->text().startsWith("Transfer efficiency with the banks"));
}

void TestStressDialog::refusedInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("rate no number")   << "Bps"    << "10 Hz" << "Bangs per second \"10 Hz\": unusable character ' ' at position 3; write a frequency as 300kHz, 300k or 3e5.";
    QTest::newRow("zero rate")        << "Bps"    << "0"     << "The repetition rate must be a positive number of bangs per second.";
    QTest::newRow("negative Q")       << "Q2"     << "-5"    << "Q2: the quality factor must be a finite number above 0.";
    QTest::newRow("capacitor data incomplete") << "BankC"  << "1n"    << "Rated voltage of the capacitor is missing: give all of its data or none.";
    QTest::newRow("mode beyond the analyses") << "CBl" << "1002" << "Mode 1,1002 is refused: the analyses take multipliers from -1000 to 1000.";
    // clang-format on
}

// A refused input shows its message in the status line and leaves the table as it was.
void TestStressDialog::refusedInput()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    designButton(1)->click();
    StressDialog *dialog = openDialog();
    dialog->computeButton->click();
    QCOMPARE(dialog->elementTable->rowCount(), 4);
    const QString before = dialog->elementTable->item(0, 2)->text();
    if (field == u"CBl") { // the main window's multiplier, and the design of it
        m_main->CBl->setEditText(text);
        designButton(1)->click();
    } else {
        dialog->findChild<QLineEdit *>(field)->setText(text);
    }
    dialog->computeButton->click();
    QCOMPARE(dialog->statusLabel->text(), message);
    QCOMPARE(dialog->elementTable->item(0, 2)->text(), before);
}

QTEST_MAIN(TestStressDialog)
#include "tst_stressdialog.moc"
