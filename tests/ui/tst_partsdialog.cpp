// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > "Real parts…" and its dialog: available exactly when Plot is, the values entered
// and the results shown as the core computes them, sorting, refused input, and a long Monte
// Carlo run that leaves the windows working and stops at once on Cancel.
#include "figuretext.h"
#include "partsdialog.h"
#include "partstext.h"
#include "programwindows.h"
#include "sensitivity.h"
#include "standardvalues.h"
#include "windowtest.h"

#include "efficiencyhistogram.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <numeric>

class TestPartsDialog : public WindowTest
{
    Q_OBJECT

private slots:
    void availableExactlyWhenPlotIs();
    void valuesEnteredRunResultShown();
    void sensitivitySortable();
    void refusedTolerance();
    void cancelStopsALongRun();

private:
    PartsDialog *openDialog();
    void waitForMonteCarlo(PartsDialog *dialog);
};

PartsDialog *TestPartsDialog::openDialog()
{
    m_windows->tool<PartsDialog>().action()->trigger();
    return m_windows->tool<PartsDialog>().dialog();
}

// The figures follow every input at once; the Monte Carlo ends on the worker threads.
void TestPartsDialog::waitForMonteCarlo(PartsDialog *dialog)
{
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->monteCarloRunning(), 30000);
}

void TestPartsDialog::availableExactlyWhenPlotIs()
{
    QAction *action = m_windows->tool<PartsDialog>().action();
    QCOMPARE(action->text(), QStringLiteral("&Real parts\u2026"));
    QVERIFY(m_main->toolsMenu()->actions().contains(action));
    QVERIFY(!action->isEnabled());
    designButton(1)->click();
    QVERIFY(m_main->Bplot->isEnabled());
    QVERIFY(action->isEnabled());
    PartsDialog *dialog = openDialog();
    QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
    QVERIFY(dialog->designLabel->text().startsWith(
        "Low-pass design, energy in C1 (v1 = 5.000 kV), mode 1,2"));
    QCOMPARE(dialog->sensitivityTable->rowCount(), 4 * 8);
    waitForMonteCarlo(dialog);

    m_main->EL2->setText("30e-3"); // any input change disables Plot
    QVERIFY(!m_main->Bplot->isEnabled());
    QVERIFY(!action->isEnabled());
    QVERIFY(!dialog->runButton->isEnabled());
    QCOMPARE(dialog->sensitivityTable->rowCount(), 0);

    designButton(4)->click(); // transformer: k12 and no C3
    QVERIFY(action->isEnabled());
    waitForMonteCarlo(dialog);
    QVERIFY(dialog->runButton->isEnabled());
    QVERIFY(dialog->designLabel->text().startsWith("Transformer-coupled design"));
    QVERIFY(dialog->tolerances[size_t(Element::k12)]->isEnabled());
    QVERIFY(!dialog->tolerances[size_t(Element::C3)]->isEnabled());
    action->trigger();
    QCOMPARE(m_windows->tool<PartsDialog>().dialog(), dialog); // one dialog, raised again
}

// The tolerances, series, samples and seed entered reach the analyses: every figure shown is
// the core's for the same settings.
void TestPartsDialog::valuesEnteredRunResultShown()
{
    designButton(1)->click();
    PartsDialog *dialog = openDialog();
    dialog->tolerances[size_t(Element::C2)]->setValue(2);
    dialog->tolerances[size_t(Element::L1)]->setValue(1);
    dialog->series->setCurrentText("E12");
    dialog->distribution->setCurrentIndex(1);
    dialog->samples->setValue(3000);
    dialog->seed->setValue(11);
    waitForMonteCarlo(dialog);

    const RealNetwork network = networkFromDesign(DesignKind::LowPass, *m_state);
    MonteCarloSettings settings;
    settings.tolerances.of(Element::C2) = 0.02;
    settings.tolerances.of(Element::L1) = 0.01;
    settings.distribution = Distribution::Normal;
    settings.samples = 3000;
    settings.seed = 11;
    const MonteCarloResult mc = *monteCarlo(network, settings, 1);
    QVERIFY2(dialog->monteCarloLabel->text().startsWith(QString::fromStdString(
                 "Monte Carlo, 3000 samples, normal, seed 11:\n  minimum " + shareText(mc.minimum)
                 + ", 1 % quantile " + shareText(mc.quantile1) + ", 5 % quantile "
                 + shareText(mc.quantile5) + ", median " + shareText(mc.median) + "\n")),
             qPrintable(dialog->monteCarloLabel->text()));
    const std::vector<int> &bins = dialog->histogram->bins();
    QCOMPARE(std::accumulate(bins.begin(), bins.end(), 0), 3000);
    QCOMPARE(dialog->histogram->lowest(), mc.minimum);
    QCOMPARE(dialog->progress->value(), 3000);
    QVERIFY2(dialog->statusLabel->text().startsWith("Losses: lossless. Monte Carlo done in "),
             qPrintable(dialog->statusLabel->text()));

    const std::vector<SensitivityRow> rows = sensitivity(network);
    QCOMPARE(dialog->sensitivityTable->rowCount(), int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        QCOMPARE(dialog->sensitivityTable->item(r, 0)->text(),
                 QString::fromLatin1(elementName(rows[size_t(r)].element)));
        const QTableWidgetItem *efficiency = dialog->sensitivityTable->item(r, 2);
        QCOMPARE(efficiency->text(),
                 QString::fromStdString(shareText(rows[size_t(r)].result->efficiency)));
        QCOMPARE(efficiency->data(Qt::UserRole).toDouble(),
                 100 * rows[size_t(r)].result->efficiency);
    }
    const WorstCase worst = worstCase(network, settings.tolerances);
    QVERIFY2(dialog->worstCaseLabel->text().startsWith(
                 QStringLiteral("Worst case over the 16 corners of the tolerances (C1 \u00b15 %, "
                                "L1 \u00b11 %, L2 \u00b15 %, C2 \u00b12 %):\n  %1 at ")
                     .arg(QString::fromStdString(shareText(worst.worst.efficiency)))),
             qPrintable(dialog->worstCaseLabel->text()));

    const QStringList expected[] = { { "C2", "360.000 pF", "330 pF", "390 pF", "330 pF" },
                                     { "L1", "15.8625 mH", "15 mH", "18 mH", "15 mH" } };
    QCOMPARE(dialog->standardTable->rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            QCOMPARE(dialog->standardTable->item(r, c)->text(), expected[r][c]);
    QCOMPARE(dialog->standardLabel->text(),
             QStringLiteral("best of 4 combinations: 99.7112 % at 15.3443 \u00b5s\nL1 retuned to "
                            "14.9201 mH: 99.7130 % at 15.3311 \u00b5s"));
}

void TestPartsDialog::sensitivitySortable()
{
    designButton(2)->click();
    PartsDialog *dialog = openDialog();
    dialog->samples->setValue(100);
    waitForMonteCarlo(dialog);
    QTableWidget *table = dialog->sensitivityTable;
    table->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder); // as a header click
    QCOMPARE(table->rowCount(), 5 * 8);
    for (int r = 1; r < table->rowCount(); ++r)
        QVERIFY(table->item(r - 1, 2)->data(Qt::UserRole).toDouble()
                <= table->item(r, 2)->data(Qt::UserRole).toDouble());
    // By value, not by the text: "+10 %" comes first, though "+5 %" is after it as text.
    table->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("+10 %"));
    QCOMPARE(table->item(5, 1)->text(), QStringLiteral("+5 %"));
    QCOMPARE(table->item(0, 1)->data(Qt::UserRole).toDouble(), 10.0);
    // The time column by value across prefixes of the same unit.
    table->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    for (int r = 1; r < table->rowCount(); ++r)
        QVERIFY(table->item(r - 1, 3)->data(Qt::UserRole).toDouble()
                <= table->item(r, 3)->data(Qt::UserRole).toDouble());
}

// A k12 tolerance that reaches a coupling of 1 is refused with its message; nothing runs and
// no figure stays. Mode 1,10 has k12 = 99/101: 2 % keeps it below 1, 3 % does not.
void TestPartsDialog::refusedTolerance()
{
    m_main->CBl->setCurrentText("10");
    designButton(4)->click();
    PartsDialog *dialog = openDialog();
    dialog->samples->setValue(100);
    waitForMonteCarlo(dialog);
    QVERIFY2(!dialog->monteCarloLabel->text().isEmpty(), qPrintable(dialog->statusLabel->text()));
    dialog->tolerances[size_t(Element::k12)]->setValue(3);
    QVERIFY(!dialog->monteCarloRunning());
    QCOMPARE(dialog->statusLabel->text(),
             QStringLiteral("The tolerance of k12 takes the coupling to 1 or beyond."));
    QVERIFY(dialog->monteCarloLabel->text().isEmpty());
    QCOMPARE(dialog->sensitivityTable->rowCount(), 0);
}

// A run of 10 million samples: the windows keep working while it runs (a design run starts
// it anew), and Cancel ends it at once, saying so where its figures were; Run again runs it.
void TestPartsDialog::cancelStopsALongRun()
{
    designButton(1)->click();
    PartsDialog *dialog = openDialog();
    dialog->samples->setValue(10'000'000);
    QVERIFY(dialog->monteCarloRunning());
    QVERIFY(dialog->cancelButton->isEnabled());
    QVERIFY(!dialog->runButton->isEnabled());
    QTRY_VERIFY(dialog->progress->value() > 0);

    const qsizetype lines = m_main->Memo1->document()->blockCount();
    designButton(1)->click(); // the main window answers during the run
    QVERIFY(m_main->Memo1->document()->blockCount() > lines);

    QVERIFY(dialog->monteCarloRunning());
    dialog->cancelButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->monteCarloRunning(), 10000);
    QVERIFY(dialog->progress->value() < 10'000'000);
    QCOMPARE(dialog->monteCarloLabel->text(),
             QStringLiteral("Monte Carlo cancelled: Run again runs it once more."));
    QVERIFY(dialog->histogram->bins().empty());
    QVERIFY(dialog->runButton->isEnabled());
    dialog->samples->setValue(100);
    QVERIFY(dialog->monteCarloRunning());
    waitForMonteCarlo(dialog);
    dialog->cancelButton->click(); // nothing left to cancel
    QVERIFY(dialog->monteCarloLabel->text().startsWith("Monte Carlo, 100 samples"));
    dialog->runButton->click();
    waitForMonteCarlo(dialog);
    QVERIFY(dialog->monteCarloLabel->text().startsWith("Monte Carlo, 100 samples"));
}

QTEST_MAIN(TestPartsDialog)
#include "tst_partsdialog.moc"
