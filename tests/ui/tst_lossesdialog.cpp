// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > "Losses and quench…" and its dialog: available exactly when Plot is, the losses
// entered and the figures shown as the core computes them, the sentences of the inverse
// questions and of the quench, the click readout of the plot, and the losses in design files.
#include "designfileactions.h"
#include "engineering.h"
#include "figuretext.h"
#include "filebytes.h"
#include "labelplacement.h"
#include "lossanalysis.h"
#include "lossesdialog.h"
#include "lossfields.h"
#include "lossplot.h"
#include "lossyefficiency.h"
#include "lossyresponse.h"
#include "partsdialog.h"
#include "partstext.h"
#include "programwindows.h"
#include "sensitivity.h"
#include "valuefile.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

class TestLossesDialog : public WindowTest
{
    Q_OBJECT

private slots:
    void availableExactlyWhenPlotIs();
    void lossesEnteredFiguresShown();
    void inverseQuestionsInSentences_data();
    void inverseQuestionsInSentences();
    void quenchSaysWhatIsLeft_data();
    void quenchSaysWhatIsLeft();
    void clickReadsTheResponse();
    void labelsBesideTheirMarks();
    void peakLabelsKeepClear_data();
    void peakLabelsKeepClear();
    void realPartsWithLosses();
    void designFileCarriesTheLosses();

private:
    QAction *action() const;
    LossesDialog *openDialog();
};

QAction *TestLossesDialog::action() const
{
    return m_windows->tool<LossesDialog>().action();
}

LossesDialog *TestLossesDialog::openDialog()
{
    action()->trigger();
    return m_windows->tool<LossesDialog>().dialog();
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
             QStringLiteral("Low-pass design, energy in C1 (v1 = 5.000 kV), mode 1,2; energy "
                            "transfer time 15.83 \u00b5s"));
    QCOMPARE(dialog->statusLabel->text(), QStringLiteral("Losses: lossless."));
    QVERIFY(dialog->peaksTable->rowCount() > 0);
    m_main->EL2->setText("30e-3"); // any input change disables Plot
    QVERIFY(!action()->isEnabled());
    QCOMPARE(dialog->peaksTable->rowCount(), 0);
    designButton(4)->click();
    QVERIFY(dialog->peaksTable->rowCount() > 0);
    QVERIFY(dialog->designLabel->text().startsWith("Transformer-coupled design"));
    action()->trigger();
    QCOMPARE(m_main->findChildren<LossesDialog *>().size(), 1); // one dialog, raised again
}

// Q = 100 on both coils gives the core's peaks, zeros and modes; R2 in ohms, a load and the
// streamers in farads change them as the core says.
void TestLossesDialog::lossesEnteredFiguresShown()
{
    designButton(1)->click();
    LossesDialog *dialog = openDialog();
    dialog->lossFields->primaryValue->setText("100");
    dialog->lossFields->secondaryValue->setText("100");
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
    QCOMPARE(dialog->statusLabel->text(),
             QStringLiteral("Losses: R1 = 39.8278 \u03a9 (Q1 = 100), R2 = 88.5061 \u03a9 (Q2 = "
                            "100), load none, streamers 0 F."));

    dialog->lossFields->secondaryKind->setCurrentIndex(1);
    dialog->lossFields->secondaryValue->setText("50");
    dialog->lossFields->loadValue->setText("200k");
    dialog->lossFields->streamerValue->setText("5p"); // farads: 5e-12 F, never 5p of a picofarad
    dialog->targetValue->clear();
    inputs.Q2.reset();
    inputs.R2 = 50;
    inputs.rload = 200e3L;
    inputs.streamer = 5e-12L;
    expected = analyzeLosses(lossyNetwork(DesignKind::LowPass, *m_state, inputs));
    QCOMPARE(dialog->peaksTable->item(int(expected.bestIndex) - 1, 2)->text(),
             QString::fromStdString(shareText(double(expected.best->share))));
    QCOMPARE(dialog->inverseLabel->text(),
             QStringLiteral("Give a target share for the quality it needs."));
    QCOMPARE(dialog->plot->traces().peaks.size(), expected.peaks.size());
    QCOMPARE(dialog->plot->traces().zeros.size(), expected.currentZeros.size());
}

void TestLossesDialog::inverseQuestionsInSentences_data()
{
    QTest::addColumn<QString>("Q1");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("sentences");
    // clang-format off
    QTest::newRow("every answer found") << "100" << "" << "0.9"
        << "A best share of 90.0000 % needs Q2 of at least 28.8141 with the loss of L1 as given. "
           "With one Q on both coils it needs Q of at least 42.4255. A load of 28.3039 k\u03a9 "
           "across the output halves the best share without a load, 95.6282 %.";
    QTest::newRow("L1 too lossy for the target") << "3" << "" << "0.9"
        << "No Q2 up to 1e+12 reaches a best share of 90.0000 % with the loss of L1 as given. "
           "With one Q on both coils it needs Q of at least 42.4255. A load of 31.5804 k\u03a9 "
           "across the output halves the best share without a load, 53.4317 %.";
    QTest::newRow("the load in the way") << "" << "1k" << "0.99"
        << "No Q2 up to 1e+12 reaches a best share of 99.0000 % with the loss of L1 as given. "
           "With one Q on both coils no Q up to 1e+12 reaches it, the load and the streamers as "
           "given. A load of 28.3243 k\u03a9 across the output halves the best share without a "
           "load, 100.0000 %.";
    // clang-format on
}

// Every outcome of the inverse questions is a sentence with the figures of tav4 losses
// --target.
void TestLossesDialog::inverseQuestionsInSentences()
{
    QFETCH(QString, Q1);
    QFETCH(QString, load);
    QFETCH(QString, target);
    QFETCH(QString, sentences);
    designButton(1)->click();
    LossesDialog *dialog = openDialog();
    dialog->lossFields->primaryValue->setText(Q1);
    dialog->lossFields->secondaryValue->setText(Q1.isEmpty() ? QString() : u"100"_qs);
    dialog->lossFields->loadValue->setText(load);
    dialog->targetValue->setText(target);
    QCOMPARE(dialog->inverseLabel->text(), sentences);
}

void TestLossesDialog::quenchSaysWhatIsLeft_data()
{
    QTest::addColumn<int>("design");
    QTest::newRow("low-pass") << 1;
    QTest::newRow("asymmetrical") << 2;
    QTest::newRow("symmetrical") << 3;
}

// What counts as left in the network is said where the best quench is shown. Lossless, the
// best quench is at T, where every current is zero and the output capacitance holds all the
// energy: in the asymmetrical design its C2 in series with C1 puts the share Cs^2 / (C1 Cout)
// of it in C1 (Cs = C1 C2 / (C1 + C2), Cout = C3 + Cs), which the quench loses; the others
// have none in C1 then.
void TestLossesDialog::quenchSaysWhatIsLeft()
{
    QFETCH(int, design);
    designButton(design)->click();
    LossesDialog *dialog = openDialog();
    const DesignState &s = *m_state;
    // Only the asymmetrical design's output has C1 in it: the symmetrical one ends with v1 = 0.
    long double inC1 = 0;
    if (design == 2) {
        const long double C1 = s.C1.value(), C2 = s.C2.value();
        const long double series = C1 * C2 / (C1 + C2);
        inC1 = series * series / (C1 * (s.C3.value() + series));
    }
    QString sentence
        = u"Best quench: %1 left in the network at %2, the energy outside C1 when a gap in "
          "series with C1 opens at a zero of its current."_qs.arg(
              QString::fromStdString(shareText(double(1 - inC1))),
              QString::fromStdString(
                  EngineeringStr(double(energyTransferTime(s).value()), "s", 7)));
    if (design == 2)
        sentence += u" C1 lies in series with C2 on the output: it holds %1 then, which counts "
                    "in the output share but is lost to the quench."_qs.arg(
                        QString::fromStdString(shareText(double(inC1))));
    QCOMPARE(dialog->quenchLabel->text(), sentence);
}

// Two peaks a label's width apart beside the T marker, as a lossy design has them: each label
// finds a free place, and one that has none is left out rather than drawn over another.
void TestLossesDialog::labelsBesideTheirMarks()
{
    const QRect area(0, 0, 200, 100);
    const QSize label(50, 12);
    const QRect letterT(104, 86, 8, 12);
    const auto placed = placeLabels({ QPoint(100, 40), QPoint(104, 41), QPoint(108, 42) },
                                    { label, label, label }, { letterT }, area, 4);
    QCOMPARE(placed.size(), size_t(3));
    QCOMPARE(placed[0], std::optional<QRect>(QRect(106, 22, 50, 12))); // right above
    QCOMPARE(placed[1], std::optional<QRect>(QRect(48, 23, 50, 12))); // left above
    QCOMPARE(placed[2], std::optional<QRect>(QRect(114, 48, 50, 12))); // right below
    // Crowded into a corner, the last mark has no free place.
    const QRect corner(0, 0, 60, 30);
    const auto crowded
        = placeLabels({ QPoint(30, 15), QPoint(31, 15) }, { label, label }, {}, corner, 4);
    QVERIFY(!crowded[1]);
}

void TestLossesDialog::peakLabelsKeepClear_data()
{
    QTest::addColumn<int>("design");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<QString>("Q");
    // Mode 9,10 puts many peaks of nearly the same share close together.
    const std::pair<const char *, const char *> modes[]
        = { { "1", "2" }, { "1", "4" }, { "9", "10" } };
    for (int design = 1; design <= 4; ++design)
        for (const auto &[k, l] : modes)
            for (const char *Q : { "300", "30" })
                QTest::newRow(
                    qPrintable(u"design %1, mode %2,%3, Q %4"_qs.arg(design).arg(k, l, Q)))
                    << design << QString::fromLatin1(k) << QString::fromLatin1(l)
                    << QString::fromLatin1(Q);
}

// On the dialog's plot at its picture's size no peak label overlaps another label, a peak's
// dot or the T marker's letter, and each lies inside the share's area.
void TestLossesDialog::peakLabelsKeepClear()
{
    QFETCH(int, design);
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(QString, Q);
    m_main->CBK->setEditText(k);
    m_main->CBl->setEditText(l);
    designButton(design)->click();
    LossesDialog *dialog = openDialog();
    dialog->resize(1120, 760);
    dialog->lossFields->primaryValue->setText(Q);
    dialog->lossFields->secondaryValue->setText(Q);
    QCoreApplication::processEvents();
    const LossPlot::ShareMarks marks = dialog->plot->shareMarks();
    QVERIFY(!marks.peaks.empty());
    const QRect area = dialog->plot->shareArea();
    std::vector<QRect> keepClear { marks.transferLabel };
    for (const QPoint &peak : marks.peaks)
        keepClear.push_back(QRect(peak - QPoint(4, 4), QSize(9, 9)));
    int shown = 0;
    for (size_t i = 0; i < marks.labels.size(); ++i) {
        if (!marks.labels[i])
            continue;
        ++shown;
        const QRect label = *marks.labels[i];
        QVERIFY(area.contains(label));
        for (const QRect &other : keepClear)
            QVERIFY2(!label.intersects(other), qPrintable(marks.texts[i]));
        keepClear.push_back(label);
    }
    QVERIFY(shown > 0);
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
    m_windows->tool<PartsDialog>().action()->trigger();
    PartsDialog *parts = m_windows->tool<PartsDialog>().dialog();
    parts->samples->setValue(200);
    parts->lossFields->primaryValue->setText("100");
    parts->lossFields->secondaryValue->setText("100");
    QTRY_VERIFY_WITH_TIMEOUT(!parts->monteCarloRunning(), 30000);
    RealNetwork network = networkFromDesign(DesignKind::LowPass, *m_state);
    LossInputs losses;
    losses.Q1 = 100;
    losses.Q2 = 100;
    network.losses = realLosses(network, losses);
    const WorstCase worst = worstCase(network, Tolerances {});
    QVERIFY2(parts->worstCaseLabel->text().contains(
                 QString::fromStdString(shareText(worst.worst.efficiency))),
             qPrintable(parts->worstCaseLabel->text()));
    parts->lossFields->secondaryValue->setText("0");
    QCOMPARE(parts->statusLabel->text(),
             QStringLiteral("Q2: the quality factor must be a finite number above 0."));
    QCOMPARE(parts->sensitivityTable->rowCount(), 0);
}

// File > Save design writes the losses of the design as typed, and File > Open design brings
// those of the file into every dialog (a file without losses: lossless); a run of the design
// opened analyses them as tav4 losses does. A design saved before any loss has none.
void TestLossesDialog::designFileCarriesTheLosses()
{
    const QString plain = scratchFolder() + u"/plain.tav4"_qs;
    QVERIFY(m_windows->designFiles().saveDesignFile(plain));
    QVERIFY(!fileBytes(plain).contains("losses"));
    designButton(1)->click();
    LossesDialog *dialog = openDialog();
    dialog->lossFields->primaryValue->setText("80");
    dialog->lossFields->secondaryKind->setCurrentIndex(1);
    dialog->lossFields->secondaryValue->setText("12.5");
    dialog->lossFields->loadValue->setText("300k");
    dialog->lossFields->streamerValue->setText("5p");
    const QString path = scratchFolder() + u"/losses.tav4"_qs;
    QVERIFY(m_windows->designFiles().saveDesignFile(path));
    QVERIFY2(fileBytes(path).contains("\"losses\": {\n        \"Q1\": \"80\",\n        \"R2\": "
                                      "\"12.5\",\n        \"rload\": \"300k\",\n        "
                                      "\"streamer\": \"5p\"\n    }"),
             fileBytes(path).constData());

    closeWindows();
    openWindows();
    QVERIFY(m_windows->designFiles().openDesignFile(path));
    QVERIFY(!m_windows->tool<LossesDialog>().dialog()); // nothing opened
    QVERIFY(!m_windows->designFiles().inputsChanged());
    designButton(1)->click();
    LossesDialog *opened = openDialog();
    QCOMPARE(opened->lossFields->primaryKind->currentIndex(), 0);
    QCOMPARE(opened->lossFields->primaryValue->text(), QStringLiteral("80"));
    QCOMPARE(opened->lossFields->secondaryKind->currentIndex(), 1);
    QCOMPARE(opened->lossFields->secondaryValue->text(), QStringLiteral("12.5"));
    QCOMPARE(opened->lossFields->loadValue->text(), QStringLiteral("300k"));
    QCOMPARE(opened->lossFields->streamerValue->text(), QStringLiteral("5p"));
    LossInputs inputs;
    inputs.Q1 = 80;
    inputs.R2 = 12.5L;
    inputs.rload = 300e3L;
    inputs.streamer = 5e-12L;
    const LossAnalysis expected
        = analyzeLosses(lossyNetwork(DesignKind::LowPass, *m_state, inputs));
    QCOMPARE(opened->peaksTable->rowCount(), int(expected.peaks.size()));
    QCOMPARE(opened->peaksTable->item(int(expected.bestIndex) - 1, 2)->text(),
             QString::fromStdString(shareText(double(expected.best->share))));
    // A lossless coil is an empty field, and no key in the file.
    opened->lossFields->primaryValue->clear();
    QVERIFY(m_windows->designFiles().inputsChanged());
    QVERIFY(m_windows->designFiles().saveDesignFile(path));
    QVERIFY(!fileBytes(path).contains("\"Q1\""));
    QVERIFY(fileBytes(path).contains("\"R2\": \"12.5\""));
    // A file without losses is a lossless design.
    QVERIFY(m_windows->designFiles().openDesignFile(plain));
    QVERIFY(!m_windows->losses().texts().any());
    QVERIFY(opened->lossFields->secondaryValue->text().isEmpty());
    // A text with its unit goes into the file as typed, and back.
    opened->lossFields->streamerValue->setText("25pF");
    QCOMPARE(m_windows->losses().texts().streamer, std::optional<std::string>("25pF"));
}

QTEST_MAIN(TestLossesDialog)
#include "tst_lossesdialog.moc"
