// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > "Losses and quench…" and its dialog: available exactly when Plot is, the losses
// entered and the figures shown as the core computes them, a refused loss named, and the
// click readout of the plot.
#include "designfileactions.h"
#include "filebytes.h"
#include "lossanalysis.h"
#include "lossesaction.h"
#include "lossesdialog.h"
#include "lossplot.h"
#include "lossyefficiency.h"
#include "partsaction.h"
#include "partsdialog.h"
#include "partstext.h"
#include "sensitivity.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

class TestLossesDialog : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void availableExactlyWhenPlotIs();
    void lossesEnteredFiguresShown();
    void refusedLossNamed();
    void clickReadsTheResponse();
    void realPartsWithLosses();
    void designFileCarriesTheLosses();

private:
    QAction *action() const;
    LossesDialog *openDialog();
    std::unique_ptr<BoxGuard> m_guard;
    QTemporaryDir m_folder;
};

// The designs write their value files into the current folder.
void TestLossesDialog::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

void TestLossesDialog::init()
{
    openWindows();
    catchFaults();
    m_guard = std::make_unique<BoxGuard>();
}

void TestLossesDialog::cleanup()
{
    m_guard.reset();
    restoreFaultReporter();
    QVERIFY(m_faults.isEmpty());
    closeWindows();
}

QAction *TestLossesDialog::action() const
{
    return m_main->findChild<QAction *>(QStringLiteral("LossesAction"));
}

LossesDialog *TestLossesDialog::openDialog()
{
    action()->trigger();
    return m_main->findChild<LossesDialog *>();
}

void TestLossesDialog::availableExactlyWhenPlotIs()
{
    QVERIFY(action());
    QCOMPARE(action()->text(), QStringLiteral("&Losses and quench\u2026"));
    QVERIFY(m_main->toolsMenu()->actions().contains(action()));
    QVERIFY(!action()->isEnabled());
    designButton(1)->click();
    QVERIFY(action()->isEnabled());
    LossesDialog *dialog = openDialog();
    QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
    QCOMPARE(dialog->designLabel->text(),
             QStringLiteral("Low-pass design, energy in C1, mode 1,2"));
    QVERIFY(dialog->analyseButton->isEnabled());
    m_main->EL2->setText("30e-3"); // any input change disables Plot
    QVERIFY(!action()->isEnabled());
    QVERIFY(!dialog->analyseButton->isEnabled());
    designButton(4)->click();
    QVERIFY(dialog->analyseButton->isEnabled());
    QVERIFY(dialog->designLabel->text().startsWith("Transformer-coupled design"));
    action()->trigger();
    QCOMPARE(m_main->findChildren<LossesDialog *>().size(), 1); // one dialog, raised again
}

// Q = 100 on both coils (the dialog's start) gives the core's peaks, zeros and modes; R2 in
// ohms and a load change them as the core says.
void TestLossesDialog::lossesEnteredFiguresShown()
{
    designButton(1)->click();
    LossesDialog *dialog = openDialog();
    LossInputs inputs;
    inputs.Q1 = 100;
    inputs.Q2 = 100;
    LossAnalysis expected = analyzeLosses(lossyNetwork(DesignKind::LowPass, *m_state, inputs));
    QCOMPARE(dialog->peaksTable->rowCount(), int(expected.peaks.size()));
    QCOMPARE(dialog->zerosTable->rowCount(), int(expected.currentZeros.size()));
    QCOMPARE(dialog->modesTable->rowCount(), 2);
    QVERIFY2(
        dialog->summaryLabel->text().contains("Best peak: 95.6282 % at 15.82706 \u00b5s (peak 2)"),
        qPrintable(dialog->summaryLabel->text()));
    QVERIFY(dialog->inverseLabel->text().startsWith("For a best share of 90.0000 %: Q2 at least"));

    dialog->secondaryKind->setCurrentIndex(1);
    dialog->secondaryValue->setText("50");
    dialog->loadValue->setText("200k");
    dialog->streamerValue->setText("5p"); // farads: 5e-12 F, never 5p of a picofarad
    dialog->targetValue->clear();
    dialog->analyseButton->click();
    inputs.Q2.reset();
    inputs.R2 = 50;
    inputs.rload = 200e3L;
    inputs.streamer = 5e-12L;
    expected = analyzeLosses(lossyNetwork(DesignKind::LowPass, *m_state, inputs));
    QCOMPARE(dialog->peaksTable->item(int(expected.bestIndex) - 1, 2)->text(),
             QString::number(double(100 * expected.best->share), 'f', 4) + " %");
    QCOMPARE(dialog->inverseLabel->text(),
             QStringLiteral("Give a target share for the quality it needs."));
    QCOMPARE(dialog->plot->traces().peaks.size(), expected.peaks.size());
    QCOMPARE(dialog->plot->traces().zeros.size(), expected.currentZeros.size());
}

void TestLossesDialog::refusedLossNamed()
{
    designButton(1)->click();
    LossesDialog *dialog = openDialog();
    const int rows = dialog->peaksTable->rowCount();
    dialog->primaryValue->setText("0");
    dialog->analyseButton->click();
    QCOMPARE(dialog->statusLabel->text(),
             QStringLiteral("Q1: the quality factor must be a finite number above 0"));
    dialog->primaryValue->setText("100");
    dialog->loadValue->setText("12 k");
    dialog->analyseButton->click();
    QVERIFY(dialog->statusLabel->text().startsWith("Load \"12 k\": unusable character ' '"));
    dialog->loadValue->clear();
    dialog->targetValue->setText("1.2");
    dialog->analyseButton->click();
    QVERIFY(dialog->statusLabel->text().startsWith("Target share: the share must lie"));
    QCOMPARE(dialog->peaksTable->rowCount(), rows); // the last figures stay
    dialog->targetValue->clear();
    m_main->CBl->setEditText("1002");
    designButton(1)->click();
    dialog->analyseButton->click();
    QCOMPARE(dialog->statusLabel->text(),
             QStringLiteral("Mode 1,1002 is refused: the analyses take multipliers from -1000 to "
                            "1000"));
}

// A click on the plot reads the response at that time; the cursor follows.
void TestLossesDialog::clickReadsTheResponse()
{
    designButton(1)->click();
    LossesDialog *dialog = openDialog();
    LossPlot *plot = dialog->plot;
    const QRect area = plot->shareArea();
    QTest::mouseClick(plot, Qt::LeftButton, {},
                      QPoint(area.left() + area.width() / 2, area.center().y()));
    QVERIFY(plot->cursor());
    QVERIFY(dialog->readoutLabel->text().startsWith("t = "));
    QVERIFY(dialog->readoutLabel->text().contains(": share "));
    QCOMPARE(*plot->cursor(), plot->timeAt(area.left() + area.width() / 2));
}

// The real-parts dialog takes the coils' Q: its worst case is the core's with those losses,
// and a refused Q is named.
void TestLossesDialog::realPartsWithLosses()
{
    designButton(1)->click();
    m_windows->partsAction().action()->trigger();
    PartsDialog *parts = m_windows->partsAction().dialog();
    parts->samples->setValue(200);
    parts->lossQ1->setText("100");
    parts->lossQ2->setText("100");
    parts->runButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!parts->monteCarloRunning(), 30000);
    RealNetwork network = networkFromDesign(DesignKind::LowPass, *m_state);
    LossInputs losses;
    losses.Q1 = 100;
    losses.Q2 = 100;
    network.losses = realLosses(network, losses);
    const WorstCase worst = worstCase(network, Tolerances {});
    QVERIFY2(parts->worstCaseLabel->text().contains(
                 QString::fromStdString(percentText(worst.worst.efficiency))),
             qPrintable(parts->worstCaseLabel->text()));
    parts->lossQ2->setText("0");
    parts->runButton->click();
    QVERIFY2(parts->statusLabel->text().startsWith("Q of L2: the quality factor must be"),
             qPrintable(parts->statusLabel->text()));
}

// File > Save design writes the dialog's losses once it was opened, as typed, and File > Open
// design puts them back into the dialog: a run of the design opened analyses them as tav4
// losses does. A design saved before has no losses.
void TestLossesDialog::designFileCarriesTheLosses()
{
    const QString plain = m_folder.filePath(QStringLiteral("plain.tav4"));
    QVERIFY(m_windows->designFiles().saveDesignFile(plain));
    QVERIFY(!fileBytes(plain).contains("losses"));
    designButton(1)->click();
    LossesDialog *dialog = openDialog();
    dialog->primaryValue->setText("80");
    dialog->secondaryKind->setCurrentIndex(1);
    dialog->secondaryValue->setText("12.5");
    dialog->loadValue->setText("300k");
    dialog->streamerValue->setText("5p");
    const QString path = m_folder.filePath(QStringLiteral("losses.tav4"));
    QVERIFY(m_windows->designFiles().saveDesignFile(path));
    QVERIFY2(fileBytes(path).contains("\"losses\": {\n        \"Q1\": \"80\",\n        \"R2\": "
                                      "\"12.5\",\n        \"rload\": \"300k\",\n        "
                                      "\"streamer\": \"5p\"\n    }"),
             fileBytes(path).constData());

    closeWindows();
    openWindows();
    QVERIFY(m_windows->designFiles().openDesignFile(path));
    LossesDialog *opened = m_windows->lossesAction().dialog();
    QVERIFY(opened);
    QVERIFY(!opened->isVisible());
    QCOMPARE(opened->primaryKind->currentIndex(), 0);
    QCOMPARE(opened->primaryValue->text(), QStringLiteral("80"));
    QCOMPARE(opened->secondaryKind->currentIndex(), 1);
    QCOMPARE(opened->secondaryValue->text(), QStringLiteral("12.5"));
    QCOMPARE(opened->loadValue->text(), QStringLiteral("300k"));
    QCOMPARE(opened->streamerValue->text(), QStringLiteral("5p"));
    QVERIFY(!m_windows->designFiles().inputsChanged());
    designButton(1)->click();
    LossInputs inputs;
    inputs.Q1 = 80;
    inputs.R2 = 12.5L;
    inputs.rload = 300e3L;
    inputs.streamer = 5e-12L;
    const LossAnalysis expected
        = analyzeLosses(lossyNetwork(DesignKind::LowPass, *m_state, inputs));
    QCOMPARE(opened->peaksTable->rowCount(), int(expected.peaks.size()));
    QCOMPARE(opened->peaksTable->item(int(expected.bestIndex) - 1, 2)->text(),
             QString::number(double(100 * expected.best->share), 'f', 4) + " %");
    // A lossless coil is an empty field, and no key in the file.
    opened->primaryValue->clear();
    QVERIFY(m_windows->designFiles().inputsChanged());
    QVERIFY(m_windows->designFiles().saveDesignFile(path));
    QVERIFY(!fileBytes(path).contains("\"Q1\""));
    QVERIFY(fileBytes(path).contains("\"R2\": \"12.5\""));
    // A text with its unit goes into the file as typed, and back.
    opened->streamerValue->setText("25pF");
    QCOMPARE(opened->lossTexts().streamer, std::optional<std::string>("25pF"));
    opened->setLossTexts(opened->lossTexts());
    QCOMPARE(opened->streamerValue->text(), QStringLiteral("25pF"));
}

QTEST_MAIN(TestLossesDialog)
#include "tst_lossesdialog.moc"
