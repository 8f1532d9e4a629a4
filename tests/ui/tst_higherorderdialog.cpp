// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Higher-order networks: the dialog reached from the main window's menu designs, plots
// in the waveform window's colours, refuses with the rule, tabulates every allowed mode and
// saves its exports.
#include "higherorderdialog.h"
#include "higherordermodes.h"
#include "higherorderplot.h"
#include "mainwindow.h"
#include "savefilechooser.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestHigherOrderDialog : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { closeWindows(); }
    void designsFromTheMenu();
    void refusesWithTheRule();
    void modeTableDesignsARow();
    void savesTheNetlist();
    void lossesChangeTheTransfer();

private:
    HigherOrderDialog *m_dialog = nullptr;
};

void TestHigherOrderDialog::init()
{
    openWindows();
    QAction *action = m_main->toolsMenu()->findChild<QAction *>();
    for (QAction *candidate : m_main->toolsMenu()->actions()) {
        if (candidate->objectName() == u"HigherOrderAction"_s)
            action = candidate;
    }
    QCOMPARE(action->text(), u"&Higher-order networks\u2026"_s);
    action->trigger();
    m_dialog = m_main->findChild<HigherOrderDialog *>();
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
    m_dialog->SEl->setValue(3);
    m_dialog->SEm->setValue(4);
    m_dialog->Bdesign->click();
    QCOMPARE(m_dialog->Lstatus->text(),
             u"Mode 1:3:4 breaks the transfer rule: every step between neighbouring multipliers "
             "must be odd, and 1 to 3 is 2; such a network leaves energy behind however it is "
             "tuned."_s);
    QVERIFY(m_dialog->Mreport->toPlainText().isEmpty());
    QVERIFY(!m_dialog->Bnetlist->isEnabled());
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
    QCOMPARE(m_dialog->Lstatus->text(), u"Saved "_s + path);
}

// Q inputs: the lossy transfer of tav4 losses ladder6 --Q1 100 --Q2 300 --Q3 300 below the
// status, the lossy netlist; a refused Q names its input.
void TestHigherOrderDialog::lossesChangeTheTransfer()
{
    m_dialog->CBnetwork->setCurrentIndex(int(HigherOrderNetwork::Ladder6));
    QVERIFY(!m_dialog->EQ[3]->isVisibleTo(m_dialog));
    m_dialog->EQ[0]->setText(u"100"_s);
    m_dialog->EQ[1]->setText(u"300"_s);
    m_dialog->EQ[2]->setText(u"300"_s);
    m_dialog->Bdesign->click();
    QCOMPARE(m_dialog->Llosses->text(),
             u"With losses: 97.032 % at T; best 97.032 % at 15.166 \u00b5s (peak 2); best quench "
             "97.037 % left at 14.543 \u00b5s."_s);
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
    m_dialog->Bdesign->click();
    QCOMPARE(m_dialog->Llosses->text(),
             u"Q2: the quality factor must be a finite number above 0"_s);
    QVERIFY(!m_dialog->Bnetlist->isEnabled() && !m_dialog->Bcsv->isEnabled());
}

QTEST_MAIN(TestHigherOrderDialog)
#include "tst_higherorderdialog.moc"
