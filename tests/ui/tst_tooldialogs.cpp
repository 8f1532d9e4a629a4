// SPDX-License-Identifier: GPL-3.0-or-later
// The Tools dialogs as one family, in tables of dialogs and situations: a figure always
// belongs to what is on screen (after another design button, an input edited, a design file
// opened, the losses edited in another dialog, a dialog shows what one made afresh shows), a
// refused input clears every figure and says why, the one loss set is seen from each dialog,
// and the streamers "5p" give the same share in every dialog and on the command line.
#include "coilsdialog.h"
#include "coilsideview.h"
#include "couplingdialog.h"
#include "designfileactions.h"
#include "designlosses.h"
#include "drivedialog.h"
#include "efficiencyhistogram.h"
#include "engineering.h"
#include "figuretext.h"
#include "higherorderdialog.h"
#include "higherorderplot.h"
#include "lossesdialog.h"
#include "lossfields.h"
#include "lossplot.h"
#include "mainwindow.h"
#include "modetabledialog.h"
#include "partsdialog.h"
#include "partstext.h"
#include "processrun.h"
#include "programwindows.h"
#include "stressdialog.h"
#include "windowtest.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTableWidget>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A Tools dialog of the table: its menu item and a second dialog of its class, made afresh.
struct ToolRow
{
    const char *tag;
    ToolAction &(*tool)(ProgramWindows &windows);
    ToolDialog *(*make)(const ToolContext &context);
};

template<class Dialog> ToolAction &toolOf(ProgramWindows &windows)
{
    return windows.tool<Dialog>();
}

template<class Dialog> ToolDialog *makeOf(const ToolContext &context)
{
    return new Dialog(context);
}

// clang-format off
const ToolRow toolRows[] = {
    { "losses",       &toolOf<LossesDialog>,      &makeOf<LossesDialog> },
    { "stress",       &toolOf<StressDialog>,      &makeOf<StressDialog> },
    { "parts",        &toolOf<PartsDialog>,       &makeOf<PartsDialog> },
    { "coils",        &toolOf<CoilsDialog>,       &makeOf<CoilsDialog> },
    { "higher-order", &toolOf<HigherOrderDialog>, &makeOf<HigherOrderDialog> },
    { "mode table",   &toolOf<ModeTableDialog>,   &makeOf<ModeTableDialog> },
    { "coupling",     &toolOf<CouplingDialog>,    &makeOf<CouplingDialog> },
};
// clang-format on

const ToolRow &toolRow(const QString &tag)
{
    for (const ToolRow &row : toolRows)
        if (tag == QLatin1String(row.tag))
            return row;
    qFatal("no such tool");
}

// Until the work a dialog does between the window's events (the mode table's slices, the
// Monte Carlo's threads, the coils' secondary in place) has ended.
bool settle(ToolDialog *dialog)
{
    const auto busy = [dialog] {
        if (auto *table = qobject_cast<ModeTableDialog *>(dialog))
            return table->filling();
        if (auto *parts = qobject_cast<PartsDialog *>(dialog))
            return parts->monteCarloRunning();
        if (auto *coils = qobject_cast<CoilsDialog *>(dialog))
            return coils->inPlacePending();
        return false;
    };
    return QTest::qWaitFor([&] { return !busy(); }, 30000);
}

QString cells(const QAbstractItemModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList row_;
        for (int column = 0; column < model->columnCount(); ++column)
            row_ << model->index(row, column).data().toString();
        rows << row_.join(u'|');
    }
    return rows.join(u'\n');
}

// Every text a dialog shows, its inputs and its drawings' data, in the order of its widgets:
// two dialogs that show the same have the same snapshot. The Monte Carlo's time is left out.
QStringList snapshot(const ToolDialog *dialog)
{
    QStringList shown;
    static const QRegularExpression time(u"done in [0-9.]+ s"_s);
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        shown << label->objectName() + u": "_s + QString(label->text()).replace(time, u"done"_s);
    for (const QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        shown << edit->objectName() + u"= "_s + edit->text();
    for (const QComboBox *box : dialog->findChildren<QComboBox *>())
        shown << box->objectName() + u"= "_s + QString::number(box->currentIndex());
    for (const QAbstractSpinBox *box : dialog->findChildren<QAbstractSpinBox *>())
        shown << box->objectName() + u"= "_s + box->text();
    for (const QTableView *view : dialog->findChildren<QTableView *>())
        shown << view->objectName() + u":\n"_s + cells(view->model());
    for (const QPlainTextEdit *report : dialog->findChildren<QPlainTextEdit *>())
        shown << report->objectName() + u":\n"_s + report->toPlainText();
    for (const LossPlot *plot : dialog->findChildren<LossPlot *>()) {
        const LossPlot::Traces &t = plot->traces();
        shown << u"loss plot %1 points, peaks %2, zeros %3"_s.arg(t.t.size())
                     .arg(QString::number(t.peaks.size()), QString::number(t.zeros.size()));
    }
    for (const EfficiencyHistogram *histogram : dialog->findChildren<EfficiencyHistogram *>()) {
        QStringList bins;
        for (const int bin : histogram->bins())
            bins << QString::number(bin);
        shown << u"histogram "_s + bins.join(u' ');
    }
    for (const CoilSideView *view : dialog->findChildren<CoilSideView *>())
        shown << u"side view "_s
                + (view->coilSet() ? QString::number(double(view->coilSet()->secondary.turns))
                                   : u"none"_s);
    for (const HigherOrderPlot *plot : dialog->findChildren<HigherOrderPlot *>())
        shown << u"plot "_s + (plot->design() ? u"drawn"_s : u"none"_s);
    return shown;
}

// No figure on screen: no row in a table, no report, no drawing, and every label of a figure
// empty (the labels named ...Label, besides the design and the status line, and Llosses).
QString anyFigure(const ToolDialog *dialog)
{
    for (const QTableView *view : dialog->findChildren<QTableView *>())
        if (view->model()->rowCount() > 0)
            return view->objectName();
    for (const QPlainTextEdit *report : dialog->findChildren<QPlainTextEdit *>())
        if (!report->toPlainText().isEmpty())
            return report->objectName();
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        const QString name = label->objectName();
        const bool figure = (name.endsWith(u"Label"_s) || name == u"Llosses"_s)
            && label != dialog->designLabel && label != dialog->statusLabel;
        if (figure && !label->text().isEmpty())
            return name;
    }
    for (const LossPlot *plot : dialog->findChildren<LossPlot *>())
        if (!plot->traces().t.empty())
            return u"loss plot"_s;
    for (const EfficiencyHistogram *histogram : dialog->findChildren<EfficiencyHistogram *>())
        if (!histogram->bins().empty())
            return u"histogram"_s;
    for (const CoilSideView *view : dialog->findChildren<CoilSideView *>())
        if (view->coilSet())
            return u"side view"_s;
    for (const HigherOrderPlot *plot : dialog->findChildren<HigherOrderPlot *>())
        if (plot->design())
            return u"plot"_s;
    return {};
}

LossFields *lossFieldsOf(ToolDialog *dialog)
{
    return dialog->findChild<LossFields *>();
}

// The best share of `tav4 losses NETWORK --streamer 5p`, as the dialogs write a share.
QString commandLineBestShare(const QString &network, const QString &folder)
{
    const ProcessRun run
        = runProcess(QStringLiteral(TAV4_BINARY), folder,
                     { u"losses"_s, network, u"--streamer"_s, u"5p"_s, u"--json"_s });
    if (run.status != 0)
        return u"tav4 losses failed: "_s + QString::fromUtf8(run.err);
    const QJsonObject best
        = QJsonDocument::fromJson(run.out).object().value(u"best_share_peak"_s).toObject();
    return QString::fromStdString(shareText(best.value(u"value"_s).toDouble()));
}

// A dialog's figures beside the command line's text of the same design: what the dialog
// types first, the command lines, the widgets whose every line (a table: its captions and each
// row, hidden columns included) the command line prints too, and the dialog's own headings.
struct FaceRow
{
    const char *tag;
    ToolAction &(*tool)(ProgramWindows &windows);
    bool lowPassFirst; // the low-pass design button pressed before the dialog opens
    std::vector<std::pair<const char *, const char *>> typed; // object name, text
    std::vector<QStringList> commands; // "{}": the figure of the dialog that `given` gives
    QList<const QWidget *> (*shown)(ToolDialog *dialog);
    QStringList headings = {};
    QString (*given)(ToolDialog *dialog) = nullptr;
};

// A figure the dialog computed, with every digit, for the command line to take as given.
QString everyDigit(long double value)
{
    return QString::number(double(value), 'g', 17);
}

// clang-format off
const FaceRow faceRows[] = {
    { "losses", &toolOf<LossesDialog>, true, { { "PrimaryValue", "100" }, { "SecondaryValue", "100" } },
      { { u"losses"_s, u"lowpass"_s, u"--Q1"_s, u"100"_s, u"--Q2"_s, u"100"_s } },
      [](ToolDialog *d) -> QList<const QWidget *> {
          auto *l = static_cast<LossesDialog *>(d);
          return { l->summaryLabel, l->quenchLabel, l->peaksTable, l->zerosTable, l->modesTable };
      } },
    { "stress", &toolOf<StressDialog>, true, { { "StreamerValue", "5p" } },
      { { u"stress"_s, u"lowpass"_s, u"--streamer"_s, u"5p"_s } },
      [](ToolDialog *d) -> QList<const QWidget *> {
          return { static_cast<StressDialog *>(d)->elementTable };
      } },
    { "parts", &toolOf<PartsDialog>, true, {},
      { { u"parts"_s, u"lowpass"_s } },
      [](ToolDialog *d) -> QList<const QWidget *> {
          auto *p = static_cast<PartsDialog *>(d);
          return { p->sensitivityTable, p->worstCaseLabel, p->standardTable, p->standardLabel };
      } },
    { "coils", &toolOf<CoilsDialog>, false, {},
      { { u"coil"_s, u"secondary"_s, u"--diameter"_s, u"160mm"_s, u"--turns"_s, u"1000"_s,
          u"--length"_s, u"600mm"_s, u"--wire"_s, u"0.5mm"_s, u"--base"_s, u"300mm"_s,
          u"--topload"_s, u"toroid:outer=609.6mm,tube=152.4mm"_s, u"--gap"_s, u"20mm"_s },
        { u"coil"_s, u"primary"_s, u"spiral"_s, u"--inner-diameter"_s, u"250mm"_s,
          u"--turns"_s, u"15"_s, u"--pitch"_s, u"10mm"_s, u"--wire"_s, u"6mm"_s,
          u"--frequency"_s, u"{}"_s },
        { u"coil"_s, u"coupling"_s,
          u"--primary"_s, u"spiral:inner-diameter=250mm,turns=15,pitch=10mm,wire=6mm"_s,
          u"--secondary"_s, u"solenoid:diameter=160mm,turns=1000,length=600mm,wire=0.5mm"_s,
          u"--height"_s, u"10mm"_s } },
      [](ToolDialog *d) -> QList<const QWidget *> {
          auto *c = static_cast<CoilsDialog *>(d);
          return { c->resultsLabel, c->inPlaceLabel };
      },
      { u"Secondary"_s, u"Primary at f2"_s, u"Coupling"_s, u"In place"_s },
      [](ToolDialog *d) { return everyDigit(static_cast<CoilsDialog *>(d)->figures()->f2); } },
    { "higher-order", &toolOf<HigherOrderDialog>, false, {},
      { { u"design"_s, u"magnifier"_s, u"--no-value-file"_s },
        { u"modes"_s, u"magnifier"_s, u"--max-m"_s, u"15"_s } },
      [](ToolDialog *d) -> QList<const QWidget *> {
          auto *h = static_cast<HigherOrderDialog *>(d);
          return { h->Mreport, h->TBmodes };
      } },
    { "mode table", &toolOf<ModeTableDialog>, true, {},
      { { u"modes"_s, u"lowpass"_s } },
      [](ToolDialog *d) -> QList<const QWidget *> {
          return { static_cast<ModeTableDialog *>(d)->TVmodes };
      } },
    { "coupling", &toolOf<CouplingDialog>, false,
      { { "Ef1", "300k" }, { "Ef2", "310k" }, { "EFA", "250k" }, { "EFB", "380k" } },
      { { u"coupling"_s, u"--f1"_s, u"300k"_s, u"--f2"_s, u"310k"_s, u"--fa"_s, u"250k"_s,
          u"--fb"_s, u"380k"_s } },
      [](ToolDialog *d) -> QList<const QWidget *> {
          return { static_cast<CouplingDialog *>(d)->Mreport };
      } },
    { "drive", &toolOf<DriveDialog>, false, {},
      { { u"drive"_s, u"--C1"_s, u"1u"_s, u"--L1"_s, u"100u"_s, u"--L2"_s, u"50m"_s,
          u"--C2"_s, u"2n"_s, u"--k12"_s, u"0.2"_s, u"--bus"_s, u"100"_s,
          u"--halfcycles"_s, u"10"_s, u"--ringdown"_s, u"{}"_s } },
      [](ToolDialog *d) -> QList<const QWidget *> {
          auto *v = static_cast<DriveDialog *>(d);
          return { v->summaryLabel, v->halfCycleTable, v->stressTable };
      },
      {},
      // The dialog follows the ring-down as long as the burst.
      [](ToolDialog *d) {
          return everyDigit(static_cast<DriveDialog *>(d)->analysis()->request.settings.ringdown);
      } },
};
// clang-format on

// The lines of a widget, each with its blanks collapsed.
QStringList widgetLines(const QWidget *widget)
{
    QStringList lines;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        lines = label->text().split(u'\n');
    else if (const auto *report = qobject_cast<const QPlainTextEdit *>(widget))
        lines = report->toPlainText().split(u'\n');
    else if (const auto *view = qobject_cast<const QTableView *>(widget)) {
        const QAbstractItemModel *model = view->model();
        QStringList captions;
        for (int column = 0; column < model->columnCount(); ++column)
            captions << model->headerData(column, Qt::Horizontal).toString();
        lines << captions.join(u' ');
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            lines << cells.join(u' ');
        }
    }
    QStringList simplified;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            simplified << line.simplified();
    return simplified;
}

} // namespace

class TestToolDialogs : public WindowTest
{
    Q_OBJECT

private slots:
    void figuresBelongToWhatIsOnScreen_data();
    void figuresBelongToWhatIsOnScreen();
    void refusedInputClearsAndSaysWhy_data();
    void refusedInputClearsAndSaysWhy();
    void oneLossSetSeenFromEach_data();
    void oneLossSetSeenFromEach();
    void streamersGiveTheSameShareEverywhere_data();
    void streamersGiveTheSameShareEverywhere();
    void figuresAreTheCommandLines_data();
    void figuresAreTheCommandLines();

private:
    ToolDialog *open(const ToolRow &row);
    // A dialog of the class made now, shown at the size of `dialog`, once it has settled.
    std::unique_ptr<ToolDialog> fresh(const ToolRow &row, const ToolDialog *dialog);
};

ToolDialog *TestToolDialogs::open(const ToolRow &row)
{
    ToolAction &tool = row.tool(*m_windows);
    tool.open();
    ToolDialog *dialog = tool.dialog();
    return dialog && dialog->isVisible() && settle(dialog) ? dialog : nullptr;
}

std::unique_ptr<ToolDialog> TestToolDialogs::fresh(const ToolRow &row, const ToolDialog *dialog)
{
    std::unique_ptr<ToolDialog> made(
        row.make(ToolContext { *m_main, *m_state, m_windows->losses() }));
    made->follow(m_main->currentDesign());
    made->resize(dialog->size());
    made->show();
    settle(made.get());
    return made;
}

void TestToolDialogs::figuresBelongToWhatIsOnScreen_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("changes"); // the dialog shows other figures after the situation
    const QStringList situations { u"another design button"_s, u"an input edited after the run"_s,
                                   u"a design file opened"_s, u"the losses edited elsewhere"_s };
    for (const ToolRow &row : toolRows) {
        const QString tool = QLatin1String(row.tag);
        const bool followsDesign = tool == u"losses"_s || tool == u"stress"_s || tool == u"parts"_s;
        for (const QString &situation : situations) {
            const bool inputs = situation != u"the losses edited elsewhere"_s;
            // The mode table follows the main window's inputs, the coils say whether Fit can
            // run on the design on screen.
            const bool changes
                = followsDesign || ((tool == u"mode table"_s || tool == u"coils"_s) && inputs);
            QTest::newRow(qPrintable(tool + u", "_s + situation)) << tool << situation << changes;
        }
    }
}

// Whatever changed, an open dialog shows what one made afresh at that moment shows: no table
// of an earlier design or of other losses survives, and a dialog that needs a completed
// design says why it shows none.
void TestToolDialogs::figuresBelongToWhatIsOnScreen()
{
    QFETCH(QString, tool);
    QFETCH(QString, situation);
    QFETCH(bool, changes);
    const ToolRow &row = toolRow(tool);
    const QString file = scratchFolder() + u"/transformer.tav4"_s;
    // The design file has other losses than those on screen when it is opened.
    LossTexts losses;
    losses.Q[0] = "50";
    m_windows->losses().setTexts(losses);
    designButton(4)->click();
    QVERIFY(m_windows->designFiles().saveDesignFile(file));
    losses.Q[0] = "80";
    m_windows->losses().setTexts(losses);
    ToolDialog *dialog = open(row);
    QVERIFY(dialog);
    const QStringList before = snapshot(dialog);

    if (situation == u"another design button"_s) {
        designButton(1)->click();
    } else if (situation == u"an input edited after the run"_s) {
        m_main->EC1->setText(u"2e-9"_s);
    } else if (situation == u"a design file opened"_s) {
        designButton(1)->click();
        QVERIFY(m_windows->designFiles().openDesignFile(file));
    } else {
        m_windows->tool<LossesDialog>().makeDialog()->lossFields->primaryValue->setText(u"20"_s);
    }
    QVERIFY(settle(dialog));
    const QStringList after = snapshot(dialog);
    QCOMPARE(after, snapshot(fresh(row, dialog).get()));
    QCOMPARE(after != before, changes);
    if (dialog->facts().needs != ToolNeeds::CompletedDesign)
        return;
    if (m_main->currentDesign()) {
        QCOMPARE(
            dialog->designLabel->text(),
            situation == u"another design button"_s
                ? u"Low-pass design, energy in C1 (v1 = 5.000 kV), mode 1,2; energy transfer "
                  "time 15.83 \u00b5s"_s
                : u"Transformer-coupled design, energy in C1 (v1 = 5.000 kV), mode 1,2; energy "
                  "transfer time 2.585 \u00b5s"_s);
    } else {
        QCOMPARE(anyFigure(dialog), QString());
        QCOMPARE(dialog->designLabel->text(), u"No completed design on screen."_s);
        QCOMPARE(dialog->statusLabel->text(),
                 u"The main window's inputs changed after the last design run: press a design "
                 "button to see the figures of the inputs on screen."_s);
    }
}

void TestToolDialogs::refusedInputClearsAndSaysWhy_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("given"); // field=text, typed first
    // The mode table has no input of its own that can be refused: it reads the main window's
    // texts as the main window does.
    // clang-format off
    // A mode beyond the analyses is typed into the main window (CBl) and designed.
    for (const char *tool : { "losses", "stress", "parts" })
        QTest::newRow(qPrintable(QString::fromLatin1(tool) + u": a mode beyond the analyses"_s))
            << QString::fromLatin1(tool) << "CBl" << "1002"
            << "Mode 1,1002 is refused: the analyses take multipliers from -1000 to 1000."
            << QStringList();
    QTest::newRow("losses: a loss") << "losses" << "PrimaryValue" << "0"
        << "Q1: the quality factor must be a finite number above 0." << QStringList();
    QTest::newRow("losses: the target") << "losses" << "TargetValue" << "1.2"
        << "Target share: the share must lie above 0 and at most 100.0000 %, the best share without losses." << QStringList();
    QTest::newRow("stress: the rate") << "stress" << "Bps" << "0"
        << "The repetition rate must be a positive number of bangs per second." << QStringList();
    QTest::newRow("stress: a loss") << "stress" << "StreamerValue" << "5pH"
        << "Streamers \"5pH\": H is not a unit of a capacitance; write 5pF or 5p." << QStringList();
    QTest::newRow("parts: a loss") << "parts" << "LoadValue" << "-1k"
        << "Load: the load must be a number of ohms above 0." << QStringList();
    QTest::newRow("coils: a length") << "coils" << "secondaryWire" << "0.5m"
        << "secondary wire \"0.5m\": a lone m on a length is metres or milli: write 0.5mm or 0.0005 for millimetres, 0.5 for metres." << QStringList();
    QTest::newRow("higher-order: C1") << "higher-order" << "EC1" << "1,5n"
        << "C1 \"1,5n\": unusable character ',' at position 2; write a capacitance as 20nF, 20n or 2e-8." << QStringList();
    QTest::newRow("coupling: FA") << "coupling" << "EFA" << "fast"
        << "FA \"fast\": unusable character 'f' at position 1; write a frequency as 300kHz, 300k or 3e5."
        << QStringList { "Ef1=250.1k", "Ef2=244.7k", "EFA=196.1k", "EFB=386.4k" };
    // clang-format on
}

// One rule for a refused input in every dialog: every figure goes, the status line says in
// red which input and why; the text mended, the figures are back as they were.
void TestToolDialogs::refusedInputClearsAndSaysWhy()
{
    QFETCH(QString, tool);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QStringList, given);
    designButton(1)->click();
    ToolDialog *dialog = open(toolRow(tool));
    QVERIFY(dialog);
    for (const QString &input : given)
        dialog->findChild<QLineEdit *>(input.section(u'=', 0, 0))->setText(input.section(u'=', 1));
    QVERIFY(!anyFigure(dialog).isEmpty());
    const QStringList before = snapshot(dialog);
    QLineEdit *edit
        = field == u"CBl"_s ? m_main->CBl->lineEdit() : dialog->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    const QString typed = edit->text();
    const auto type = [&](const QString &input) {
        edit->setText(input);
        if (edit == m_main->CBl->lineEdit())
            designButton(1)->click();
    };
    type(text);
    QVERIFY(settle(dialog));
    QCOMPARE(dialog->statusLabel->text(), message);
    QCOMPARE(dialog->statusLabel->styleSheet(), u"color: #c00000"_s);
    QCOMPARE(anyFigure(dialog), QString());
    type(typed);
    QVERIFY(settle(dialog));
    QCOMPARE(snapshot(dialog), before);
}

void TestToolDialogs::oneLossSetSeenFromEach_data()
{
    QTest::addColumn<QString>("editor");
    for (const char *tool : { "losses", "stress", "parts" })
        QTest::newRow(tool) << QString::fromLatin1(tool);
}

// The losses typed in one dialog are in the fields of all of them, and each says it used
// them: R = sqrt(L/C)/Q of L1 with C1, Q of L2 with C2 from its 50 ohms.
void TestToolDialogs::oneLossSetSeenFromEach()
{
    QFETCH(QString, editor);
    designButton(1)->click();
    const QString tools[] = { u"losses"_s, u"stress"_s, u"parts"_s };
    for (const QString &tool : tools)
        QVERIFY(open(toolRow(tool)));
    LossFields *fields = lossFieldsOf(toolRow(editor).tool(*m_windows).dialog());
    fields->primaryValue->setText(u"100"_s);
    fields->secondaryKind->setCurrentIndex(1);
    fields->secondaryValue->setText(u"50"_s);
    fields->loadValue->setText(u"200k"_s);
    fields->streamerValue->setText(u"5p"_s);

    const DesignState &s = *m_state;
    const long double R1 = std::sqrt(s.L1.value() / s.C1.value()) / 100;
    const long double Q2 = std::sqrt(s.L2.value() / s.C2.value()) / 50;
    const QString used
        = u"Losses: R1 = %1 (Q1 = 100), R2 = 50.0000 \u03a9 (Q2 = %2), load 200.000 k\u03a9, "
          "streamers 5.000 pF."_s.arg(
              QString::fromStdString(EngineeringStr(double(R1), "\u03a9", 6)),
              QString::number(double(Q2), 'g', 6));
    for (const QString &tool : tools) {
        ToolDialog *dialog = toolRow(tool).tool(*m_windows).dialog();
        QVERIFY(settle(dialog));
        const LossFields *shown = lossFieldsOf(dialog);
        QCOMPARE(shown->primaryKind->currentIndex(), 0);
        QCOMPARE(shown->primaryValue->text(), u"100"_s);
        QCOMPARE(shown->secondaryKind->currentIndex(), 1);
        QCOMPARE(shown->secondaryValue->text(), u"50"_s);
        QCOMPARE(shown->loadValue->text(), u"200k"_s);
        QCOMPARE(shown->streamerValue->text(), u"5p"_s);
        QVERIFY2(dialog->statusLabel->text().contains(used),
                 qPrintable(dialog->statusLabel->text()));
    }
}

void TestToolDialogs::streamersGiveTheSameShareEverywhere_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("network"); // of tav4 losses
    QTest::newRow("losses") << "losses"
                            << "lowpass";
    QTest::newRow("stress") << "stress"
                            << "lowpass";
    QTest::newRow("parts") << "parts"
                           << "lowpass";
    QTest::newRow("higher-order") << "higher-order"
                                  << "magnifier";
}

// The text "5p" is 5 pF everywhere: typed as the streamers, each dialog shows the best share
// that tav4 losses --streamer 5p prints, in the same format.
void TestToolDialogs::streamersGiveTheSameShareEverywhere()
{
    QFETCH(QString, tool);
    QFETCH(QString, network);
    designButton(1)->click();
    ToolDialog *dialog = open(toolRow(tool));
    QVERIFY(dialog);
    if (LossFields *fields = lossFieldsOf(dialog))
        fields->streamerValue->setText(u"5p"_s);
    else
        dialog->findChild<QLineEdit *>(u"EStreamer"_s)->setText(u"5p"_s);
    QString shown;
    if (auto *losses = qobject_cast<LossesDialog *>(dialog)) {
        shown = losses->summaryLabel->text();
    } else if (auto *stress = qobject_cast<StressDialog *>(dialog)) {
        // The banks' design efficiency is the best share of the design with its losses.
        const std::pair<QLineEdit *, const char *> bank[] = {
            { stress->bps, "10" },          { stress->capacitance, "100n" },
            { stress->ratedVoltage, "2k" }, { stress->peakCurrent, "300" },
            { stress->rmsCurrent, "10" },   { stress->esr, "10m" },
            { stress->dvdt, "2G" },
        };
        for (const auto &[edit, text] : bank)
            edit->setText(QString::fromLatin1(text));
        shown = stress->bankLabel->text();
    } else if (auto *parts = qobject_cast<PartsDialog *>(dialog)) {
        QVERIFY(settle(parts));
        shown = parts->designedLabel->text();
    } else {
        shown = dialog->findChild<QLabel *>(u"Llosses"_s)->text();
    }
    const QString expected = commandLineBestShare(network, scratchFolder());
    QVERIFY2(shown.contains(expected), qPrintable(shown + u" lacks "_s + expected));
}

void TestToolDialogs::figuresAreTheCommandLines_data()
{
    QTest::addColumn<int>("row");
    for (const FaceRow &row : faceRows)
        QTest::newRow(row.tag) << int(&row - faceRows);
}

// A dialog shows its analysis in the command line's words: every line it shows (blanks
// collapsed) is a line that the command line prints for the same design and inputs.
void TestToolDialogs::figuresAreTheCommandLines()
{
    QFETCH(int, row);
    const FaceRow &face = faceRows[row];
    if (face.lowPassFirst)
        designButton(1)->click();
    ToolDialog *dialog = open(ToolRow { face.tag, face.tool, nullptr });
    QVERIFY(dialog);
    for (const auto &[name, text] : face.typed) {
        auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY2(edit, name);
        edit->setText(QLatin1String(text));
    }
    QVERIFY(settle(dialog));
    QSet<QString> printed;
    for (QStringList arguments : face.commands) {
        if (face.given)
            arguments.replaceInStrings(u"{}"_s, face.given(dialog));
        const ProcessRun run = runProcess(QStringLiteral(TAV4_BINARY), scratchFolder(), arguments);
        QVERIFY2(run.status == 0, run.err.constData());
        for (const QString &line : QString::fromUtf8(run.out).split(u'\n'))
            printed.insert(line.simplified());
    }
    QStringList missing;
    for (const QWidget *widget : face.shown(dialog)) {
        const QString name = widget->objectName();
        const QStringList lines = widgetLines(widget);
        QVERIFY2(!lines.isEmpty(), qPrintable(name + u" shows nothing"_s));
        for (const QString &line : lines) {
            if (!printed.contains(line) && !face.headings.contains(line))
                missing << name + u": "_s + line;
        }
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(u"not printed by the command line:\n"_s + missing.join(u'\n')));
}

QTEST_MAIN(TestToolDialogs)
#include "tst_tooldialogs.moc"
