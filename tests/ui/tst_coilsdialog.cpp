// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > "Coils…": the figures shown in the lines of tav4 coil, the secondary in place
// computed off the window's thread with the figures before an edit marked pending, the side
// view and the voltage profile drawn, L2 and C2 put into the main window as typed, the primary
// fitted to the transformer-coupled design with this secondary and fed back in the lines of
// tav4 coil fit, and a refused input named in the status line.
#include "coilsdialog.h"
#include "coilsideview.h"
#include "coiltexts.h"
#include "designfileactions.h"
#include "designs.h"
#include "filebytes.h"
#include "logsink.h"
#include "programwindows.h"
#include "windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace Qt::StringLiterals;

class TestCoilsDialog : public WindowTest
{
    Q_OBJECT

private slots:
    void figuresAsTheCoreComputes();
    void editMarksTheFiguresPending();
    void sideViewDrawsTheCoils();
    void elementsIntoTheMainWindow_data();
    void elementsIntoTheMainWindow();
    void fitToTheTransformerDesign_data();
    void fitToTheTransformerDesign();
    void fitOutOfReachNamesTheNearestMode();
    void designFileCarriesTheCoils();
    void refusedInputNamed_data();
    void refusedInputNamed();

private:
    CoilsDialog *openDialog();
    static CoilSet defaultSet();
};

CoilsDialog *TestCoilsDialog::openDialog()
{
    m_windows->tool<CoilsDialog>().action()->trigger();
    return m_windows->tool<CoilsDialog>().dialog();
}

// The default inputs: the 1000-turn secondary under a 24 x 6 inch toroid, a 15-turn spiral.
CoilSet TestCoilsDialog::defaultSet()
{
    CoilSet set;
    set.secondary = { 0.16L, 1000, 0.6L / 1000, 0.5e-3L };
    set.base = 0.3L;
    set.topLoad = TopLoad { TopLoadKind::Toroid, 0.6096L, 0.1524L, {} };
    set.gap = 0.02L;
    set.primary = { PrimaryKind::Spiral, 0.25L, 15, 10e-3L, 6e-3L, 0 };
    set.height = 0.01L;
    return set;
}

void TestCoilsDialog::figuresAsTheCoreComputes()
{
    CoilsDialog *dialog = openDialog();
    QVERIFY(dialog->figures());
    const CoilSet set = defaultSet();
    const CoilFigures expected = coilFigures(set);
    QCOMPARE(dialog->figures()->L2, expected.L2);
    QCOMPARE(dialog->figures()->C2, expected.C2);
    QCOMPARE(dialog->figures()->k12, expected.k12);
    // The lines of tav4 coil secondary, primary and coupling, each under its heading (the
    // whole texts are compared with the command line's in tst_tooldialogs).
    const QStringList lines = dialog->resultsLabel->text().split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("Secondary"));
    QCOMPARE(lines.value(1).simplified(), QStringLiteral("L (filament sum) 37.6440 mH"));
    QCOMPARE(lines.indexOf(QStringLiteral("Primary at f2")), 12);
    QCOMPARE(lines.value(15).simplified(), QStringLiteral("R ac at 128.424 kHz 94.0227 m\u03a9"));
    QCOMPARE(lines.last(), QStringLiteral("  k12  0.14382791"));
    QCOMPARE(dialog->statusLabel->text(),
             QStringLiteral("Fit primary needs a transformer-coupled design on screen."));
    QTRY_VERIFY(!dialog->inPlacePending());
    const InPlaceFigures inPlace = secondaryInPlace(set.secondaryInPlace());
    QCOMPARE(dialog->inPlaceFigures()->frequency, inPlace.frequency);
    QCOMPARE(dialog->inPlaceFigures()->C, inPlace.C);
    // Aligned with the secondary's other lines, as tav4 coil secondary --base prints them.
    QCOMPARE(dialog->inPlaceLabel->text().split(u'\n'),
             QStringList({
                 u"In place"_s,
                 u"  f in place (base 300.000 mm, top load)   148.849 kHz"_s,
                 u"  L2 in place (equivalent)                 37.6186 mH"_s,
                 u"  C2 in place (equivalent)                 30.3909 pF"_s,
                 u"  Q in place                               735.7 (R 47.8217 \u03a9)"_s,
                 u"  sections in place                        32 (f moved 0.0069 % from 16)"_s,
                 u"  E max per volt (top load over the coil)  6.66352 /m at r 304.8 mm, z 993.8 "
                 "mm"_s,
                 u"  breakout at 3.00000 MV/m                 450.213 kV"_s,
             }));
}

// An edit answers at once with the lumped figures; the figures in place from before the edit
// stay, greyed and marked pending, and Use and Fit wait, until the answer to the last of
// several edits comes.
void TestCoilsDialog::editMarksTheFiguresPending()
{
    QTest::mouseClick(m_main->Button4, Qt::LeftButton);
    CoilsDialog *dialog = openDialog();
    QTRY_VERIFY(!dialog->inPlacePending());
    const long double before = dialog->inPlaceFigures()->frequency;
    for (const char *turns : { "900", "800", "700" })
        dialog->secondaryTurns->setText(QString::fromLatin1(turns));
    QCOMPARE(dialog->figures()->L2,
             coilFigures([] {
                 CoilSet set = defaultSet();
                 set.secondary.turns = 700;
                 set.secondary.pitch = 0.6L / 700;
                 return set;
             }())
                 .L2);
    QVERIFY(dialog->inPlacePending());
    QCOMPARE(dialog->inPlaceFigures()->frequency, before);
    QVERIFY(!dialog->inPlaceLabel->isEnabled());
    QVERIFY(dialog->inPlaceLabel->text().startsWith(
        QStringLiteral("In place (pending)\n  f in place")));
    QVERIFY(!dialog->useButton->isEnabled());
    QVERIFY(!dialog->fitButton->isEnabled());
    QTRY_VERIFY(!dialog->inPlacePending());
    CoilSet set = defaultSet();
    set.secondary.turns = 700;
    set.secondary.pitch = 0.6L / 700;
    QCOMPARE(dialog->inPlaceFigures()->frequency,
             secondaryInPlace(set.secondaryInPlace()).frequency);
    QVERIFY(dialog->inPlaceLabel->isEnabled());
    QVERIFY(dialog->useButton->isEnabled());
    QVERIFY(dialog->fitButton->isEnabled());
    // Unchecked, Use and Fit take the lumped figures and wait for nothing.
    dialog->inPlaceBox->setChecked(false);
    dialog->secondaryTurns->setText(QStringLiteral("600"));
    QVERIFY(dialog->inPlacePending());
    QVERIFY(dialog->useButton->isEnabled());
    QTRY_VERIFY(!dialog->inPlacePending());
}

// The coils in copper, and beside them the voltage along the secondary in blue.
void TestCoilsDialog::sideViewDrawsTheCoils()
{
    CoilsDialog *dialog = openDialog();
    dialog->resize(900, 700);
    dialog->show();
    QTRY_VERIFY(!dialog->inPlacePending());
    const QImage image = dialog->sideView->grab().toImage();
    int copper = 0;
    int profile = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            copper += image.pixelColor(x, y) == QColor(184, 115, 51);
            // The profile lies in the right quarter.
            profile += image.pixelColor(x, y) == QColor(40, 90, 200) && x > image.width() * 3 / 4;
        }
    }
    QVERIFY(copper > 50);
    QVERIFY(profile > 50);
    dialog->secondaryDiameter->setText(QStringLiteral("0"));
    const QImage empty = dialog->sideView->grab().toImage();
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            QVERIFY(empty.pixelColor(x, y) != QColor(184, 115, 51));
}

void TestCoilsDialog::elementsIntoTheMainWindow_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("in place") << true;
    QTest::newRow("lumped") << false;
}

// Use L2 and C2: the main window's inputs change as typing would, so Plot goes stale; in place
// they are the equivalent L and C.
void TestCoilsDialog::elementsIntoTheMainWindow()
{
    QFETCH(bool, inPlace);
    QTest::mouseClick(m_main->Button4, Qt::LeftButton);
    QVERIFY(m_main->Bplot->isEnabled());
    CoilsDialog *dialog = openDialog();
    dialog->inPlaceBox->setChecked(inPlace);
    QTRY_VERIFY(!dialog->inPlacePending());
    InputTexts expected = m_main->inputTexts();
    QTest::mouseClick(dialog->useButton, Qt::LeftButton);
    const long double L2 = inPlace ? dialog->inPlaceFigures()->L : dialog->figures()->L2;
    const long double C2 = inPlace ? dialog->inPlaceFigures()->C : dialog->figures()->C2;
    QVERIFY(std::fabs(m_main->EL2->text().toDouble() / double(L2) - 1) < 1e-8);
    QVERIFY(std::fabs(m_main->EC2->text().toDouble() / double(C2) - 1) < 1e-8);
    QVERIFY(!m_main->Bplot->isEnabled());
    // Only L2 and C2 change.
    expected.L2 = m_main->EL2->text().toStdString();
    expected.C2 = m_main->EC2->text().toStdString();
    QVERIFY(m_main->inputTexts() == expected);
}

void TestCoilsDialog::fitToTheTransformerDesign_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("in place") << true;
    QTest::newRow("lumped") << false;
}

// Fit: enabled after a transformer-coupled run; the design it fits is the main window's inputs
// with this secondary's L2 and C2, and the fitted turns and height give that design's L1 and
// k12 (in place through the current along the winding).
void TestCoilsDialog::fitToTheTransformerDesign()
{
    QFETCH(bool, inPlace);
    CoilsDialog *dialog = openDialog();
    dialog->inPlaceBox->setChecked(inPlace);
    QVERIFY(!dialog->fitButton->isEnabled());
    m_main->EC1->setText(QStringLiteral("10e-9"));
    m_main->CBK->setCurrentIndex(m_main->CBK->findText(QStringLiteral("9")));
    m_main->CBl->setCurrentIndex(m_main->CBl->findText(QStringLiteral("10")));
    QTest::mouseClick(m_main->Button4, Qt::LeftButton);
    QVERIFY(m_main->Bplot->isEnabled());
    QTRY_VERIFY(dialog->fitButton->isEnabled());
    QTest::mouseClick(dialog->fitButton, Qt::LeftButton);
    // The lines of tav4 coil fit, L2 and C2 from this secondary as chosen.
    const QStringList status = dialog->statusLabel->text().split(u'\n');
    QCOMPARE(status.value(0),
             inPlace ? u"L2      37.6186 mH (the secondary in place, equivalent)"_s
                     : u"L2      37.6440 mH (the secondary's filament sum)"_s);
    QCOMPARE(status.value(1),
             inPlace ? u"C2      30.3909 pF (the secondary in place, equivalent)"_s
                     : u"C2      40.7994 pF (top load 29.6709 pF over the ground + self 11.1286 "
                       "pF)"_s);
    QCOMPARE(status.last(), u"Use L2 and C2 puts L2 and C2 into the main window."_s);
    CoilSet set = defaultSet();
    const SecondaryForDesign secondary = inPlace
        ? secondaryForDesign(set.secondaryInPlace(), secondaryInPlace(set.secondaryInPlace()))
        : secondaryForDesign(set.wholeSecondary(false));
    DesignState design;
    QVERIFY(designProcedure(DesignKind::Transformer)(
        design, withSecondaryElements(m_main->inputTexts(), secondary), discardLines,
        ValueFileDestination { false, {} }));
    set.primary.turns = dialog->primaryTurns->text().toDouble();
    const Winding primary = primaryWinding(set.primary);
    Winding placed = secondary.fit.turns;
    for (Filament &turn : placed.turns)
        turn.z += coilLength("height", dialog->primaryHeight->text().toStdString());
    const long double L1 = windingInductance(primary);
    const long double k12 = windingMutualInductance(primary, placed) / std::sqrt(L1 * secondary.L2);
    QVERIFY(std::fabs(L1 / design.L1.value() - 1) < 1e-6L);
    QVERIFY(std::fabs(k12 / std::fabs(design.k12.value()) - 1) < 1e-6L);
    QVERIFY(std::fabs(dialog->figures()->L1 / L1 - 1) < 1e-12L);
    // The dialog writes its lengths in millimetres, with the unit.
    QVERIFY2(dialog->primaryHeight->text().endsWith(QStringLiteral("mm")),
             qPrintable(dialog->primaryHeight->text()));
    // The fit's word belongs to the design it was made for.
    m_main->EC1->setText(QStringLiteral("11e-9"));
    QCOMPARE(dialog->statusLabel->text(),
             QStringLiteral("Fit primary needs a transformer-coupled design on screen."));
    QVERIFY(!dialog->fitButton->isEnabled());
}

// The 1:2 mode (k12 0.6) is beyond a flat spiral: the status says so, with the nearest mode
// it reaches, and the primary stays as it was.
void TestCoilsDialog::fitOutOfReachNamesTheNearestMode()
{
    CoilsDialog *dialog = openDialog();
    m_main->EC1->setText(QStringLiteral("10e-9"));
    QTest::mouseClick(m_main->Button4, Qt::LeftButton);
    QTRY_VERIFY(dialog->fitButton->isEnabled());
    QTest::mouseClick(dialog->fitButton, Qt::LeftButton);
    QCOMPARE(dialog->statusLabel->text().split(u'\n'),
             QStringList({
                 u"no such primary: a spiral of inner diameter 250.000 mm and pitch 10.0000 mm "
                 "with the 15.8242 turns that give L1 reaches k12 = 0.2708 at most (at height "
                 "-283.647 mm); the design needs 0.6000"_s,
                 u"the nearest mode it reaches is k=16, l=21 (k12 0.2654): 15.8242 turns at "
                 "-210.587 mm"_s,
             }));
    QCOMPARE(dialog->primaryTurns->text(), QStringLiteral("15"));
}

// Saved with the dialog's inputs once it was opened, and opened back into the dialog; a design
// saved before the dialog was opened has no coils, as before.
void TestCoilsDialog::designFileCarriesTheCoils()
{
    const QString plain = scratchFolder() + QStringLiteral("/plain.tav4");
    QVERIFY(m_windows->designFiles().saveDesignFile(plain));
    QVERIFY(!fileBytes(plain).contains("coils"));
    CoilsDialog *dialog = openDialog();
    dialog->primaryKind->setCurrentIndex(2);
    dialog->primaryTurns->setText(QStringLiteral("12.5"));
    dialog->topLoadKind->setCurrentIndex(1);
    const QString path = scratchFolder() + QStringLiteral("/coils.tav4");
    QVERIFY(m_windows->designFiles().saveDesignFile(path));
    QVERIFY(fileBytes(path).contains("\"primary-kind\": \"cone\""));
    const CoilTexts saved = dialog->inputTexts();
    QCOMPARE(saved.size(), coilTextKeys.size());

    closeWindows();
    openWindows();
    QVERIFY(m_windows->designFiles().openDesignFile(path));
    CoilsDialog *opened = m_windows->tool<CoilsDialog>().dialog();
    QVERIFY(opened);
    QCOMPARE(opened->inputTexts(), saved);
    QCOMPARE(opened->primaryTurns->text(), QStringLiteral("12.5"));
    QCOMPARE(opened->topLoadKind->currentIndex(), 1);
    QVERIFY(opened->figures());
}

void TestCoilsDialog::refusedInputNamed_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    // clang-format off
    QTest::newRow("bad number")       << "secondaryWire"  << "0.5 mm" << "secondary wire \"0.5 mm\": unusable character ' ' at position 4; write a length as 100.3mm, 10cm, 4in or 0.1 (metres)";
    QTest::newRow("lone m")           << "secondaryWire"  << "0.5m"  << "secondary wire \"0.5m\": a lone m on a length is metres or milli: write 0.5mm or 0.0005 for millimetres, 0.5 for metres.";
    QTest::newRow("pitch under wire") << "primaryPitch"   << "5mm"   << "primary pitch: 5.00000 mm is smaller than the wire 6.00000 mm, neighbouring turns would overlap.";
    QTest::newRow("top load too low") << "topLoadGap"     << "-1mm"  << "top load gap: the top load would reach below the coil's top turn.";
    QTest::newRow("primary under ground") << "secondaryBase" << "5mm" << "secondary base: at 5.00000 mm the primary's plane 10.0000 mm below its lowest turn lies under the ground.";
    // clang-format on
}

// A refusal says it as a sentence, with its full stop (none after a closing bracket).
void TestCoilsDialog::refusedInputNamed()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, status);
    CoilsDialog *dialog = openDialog();
    dialog->findChild<QLineEdit *>(input)->setText(text);
    QCOMPARE(dialog->statusLabel->text(), status);
    QVERIFY(!dialog->figures());
    QVERIFY(!dialog->useButton->isEnabled());
    QVERIFY(dialog->resultsLabel->text().isEmpty());
}

QTEST_MAIN(TestCoilsDialog)
#include "tst_coilsdialog.moc"
