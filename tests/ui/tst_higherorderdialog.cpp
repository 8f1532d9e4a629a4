// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Higher-order networks: the dialog reached from the main window's menu designs, plots
// in the waveform window's colours, refuses with the rule, tabulates every allowed mode in
// columns that fit, wraps its report, says which losses it used and saves its exports.
#include "higherorderdialog.h"
#include "higherordermodes.h"
#include "higherorderplot.h"
#include "mainwindow.h"
#include "programwindows.h"
#include "savefilechooser.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestHigherOrderDialog : public WindowTest
{
    Q_OBJECT

private slots:
    void designsFromTheMenu();
    void refusesWithTheRule();
    void modeTableDesignsARow();
    void reportWrapsAndTableFits();
    void savesTheNetlist();
    void lossesChangeTheTransfer();

private:
    void setUp() override;
    HigherOrderDialog *m_dialog = nullptr;
};

void TestHigherOrderDialog::setUp()
{
    QAction *action = m_windows->tool<HigherOrderDialog>().action();
    QCOMPARE(action->text(), u"&Higher-order networks\u2026"_s);
    action->trigger();
    m_dialog = m_windows->tool<HigherOrderDialog>().dialog();
    QVERIFY(m_dialog);
    QVERIFY(m_dialog->isVisible());
}

// The default magnifier at once: its report, and the plot's black field with the
// output red, the input yellow and the middle node aqua.
void TestHigherOrderDialog::designsFromTheMenu()
{
    const QStringList report = m_dialog->Mreport->toPlainText().split(u'\n');
    QCOMPARE(report.mid(2, 2), (QStringList { u"Three-coil magnifier"_s, u"Mode: 1,2,3"_s }));
    QVERIFY(report.contains(u"Voltage gain =          8.1650"_s));
    m_dialog->PBplot->resize(482, 281);
    const QImage image = m_dialog->PBplot->grab().toImage();
    QCOMPARE(image.pixelColor(470, 5), QColor(Qt::black));
    QSet<QRgb> colours;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    for (const QRgb colour : { 0xFF0000u, 0xFFFF00u, 0x00FFFFu })
        QVERIFY2(colours.contains(colour), qPrintable(QString::number(colour, 16)));
    if (const QString path = qEnvironmentVariable("TAV4_DIALOG_SCREENSHOT"); !path.isEmpty()) {
        m_dialog->resize(1180, 640);
        m_dialog->grab().save(path);
    }
}

void TestHigherOrderDialog::refusesWithTheRule()
{
    m_dialog->SEm->setValue(4);
    m_dialog->SEl->setValue(3);
    QCOMPARE(m_dialog->statusLabel->text(),
             u"Mode 1:3:4 breaks the transfer rule: every step between neighbouring multipliers "
             "must be odd, and 1 to 3 is 2; such a network leaves energy behind however it is "
             "tuned."_s);
    QVERIFY(m_dialog->Mreport->toPlainText().isEmpty());
    QVERIFY(!m_dialog->Bnetlist->isEnabled());
    // The table of allowed modes stays: it is where to choose another.
    QVERIFY(m_dialog->TBmodes->rowCount() > 0);
}

void TestHigherOrderDialog::modeTableDesignsARow()
{
    m_dialog->CBnetwork->setCurrentIndex(int(HigherOrderNetwork::Magnifier));
    QCOMPARE(m_dialog->TBmodes->rowCount(), int(allowedMultiplierSets(3, 15).size()));
    QCOMPARE(m_dialog->TBmodes->item(1, 2)->text(), u"5"_s); // 1:2:5
    emit m_dialog->TBmodes->cellDoubleClicked(1, 0);
    QCOMPARE(m_dialog->SEm->value(), 5);
    QVERIFY(m_dialog->Mreport->toPlainText().contains(u"Mode: 1,2,5"_s));
    QVERIFY(m_dialog->Mreport->toPlainText().contains(u"k12=    0.7466740413"_s));
}

// The report wraps at the field's edge, and the table of modes shows the figures tav4 modes
// prints that differ from row to row: at the dialog's own size the magnifier's columns are in
// view, each as wide as its cells; the refusals' whole texts are in their tool tips.
void TestHigherOrderDialog::reportWrapsAndTableFits()
{
    QCoreApplication::processEvents();
    QCOMPARE(m_dialog->Mreport->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!m_dialog->Mreport->horizontalScrollBar()->isVisible());
    QTableWidget *table = m_dialog->TBmodes;
    const QHeaderView *header = table->horizontalHeader();
    QVERIFY(header->length() <= table->viewport()->width());
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    QStringList shown;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        shown << table->horizontalHeaderItem(column)->text();
        for (int row = 0; row < table->rowCount(); ++row)
            QVERIFY(table->fontMetrics().horizontalAdvance(table->item(row, column)->text())
                    < table->columnWidth(column));
    }
    // C1, L3 and C3 are given: the same in every row.
    QCOMPARE(shown.join(u' '), u"k l m gain T f1 L1 L2 C2 k12 refusal"_s);
    const int refusal = table->columnCount() - 1;
    for (int row = 0; row < table->rowCount(); ++row)
        QCOMPARE(table->item(row, refusal)->toolTip(), table->item(row, refusal)->text());
}

void TestHigherOrderDialog::savesTheNetlist()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"ladder.cir"_s);
    const SaveFileChooser previous
        = setSaveFileChooser([path](const SaveFileQuestion &, const QString &) {
              return SaveFileAnswer { path, {} };
          });
    m_dialog->Bnetlist->click();
    setSaveFileChooser(previous);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(
        "\nL3 n2 n3 2.82e-02 IC=0e+00\nC3 n3 0 1.5e-11 IC=0e+00\nK12 L1 L2 "));
    QCOMPARE(m_dialog->statusLabel->text(), u"Saved "_s + path);
}

// Q inputs: the losses used in the status line, the lossy transfer of tav4 losses ladder6
// --Q1 100 --Q2 300 --Q3 300 below it, the lossy netlist; a refused Q names its input.
void TestHigherOrderDialog::lossesChangeTheTransfer()
{
    m_dialog->CBnetwork->setCurrentIndex(int(HigherOrderNetwork::Ladder6));
    QVERIFY(!m_dialog->EQ[3]->isVisibleTo(m_dialog));
    m_dialog->EQ[0]->setText(u"100"_s);
    m_dialog->EQ[1]->setText(u"300"_s);
    m_dialog->EQ[2]->setText(u"300"_s);
    QCOMPARE(m_dialog->statusLabel->text(),
             u"Losses: R1 = 32.6831 \u03a9 (Q1 = 100), R2 = 17.9757 \u03a9 (Q2 = 300), R3 = "
             "38.9427 \u03a9 (Q3 = 300), load none, streamers 0 F."_s);
    QCOMPARE(m_dialog->Llosses->text(),
             u"Output share at T: 97.0318 %\nBest peak: 97.0318 % at 15.16643 \u00b5s (peak 2)\n"
             "Best quench: 97.0373 % left in the network at 14.54338 \u00b5s, the energy outside "
             "C1 when a gap in series with C1 opens at a zero of its current."_s);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"lossy.cir"_s);
    const SaveFileChooser previous
        = setSaveFileChooser([path](const SaveFileQuestion &, const QString &) {
              return SaveFileAnswer { path, {} };
          });
    m_dialog->Bnetlist->click();
    setSaveFileChooser(previous);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("\nL1 n1 l1 1.0681818181818181e-02 IC=0e+00\nR1 l1 0 "));
    m_dialog->EQ[1]->setText(u"0"_s);
    QCOMPARE(m_dialog->statusLabel->text(),
             u"Q2: the quality factor must be a finite number above 0."_s);
    QVERIFY(!m_dialog->Bnetlist->isEnabled() && !m_dialog->Bcsv->isEnabled());
    QVERIFY(m_dialog->Mreport->toPlainText().isEmpty() && m_dialog->Llosses->text().isEmpty());
}

QTEST_MAIN(TestHigherOrderDialog)
#include "tst_higherorderdialog.moc"
