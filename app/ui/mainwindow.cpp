// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "designs.h"
#include "exportactions.h"
#include "faultreport.h"
#include "fonts.h"
#include "latin1strings.h"
#include "legibletext.h"
#include "mainmenu.h"
#include "radiogroup.h"
#include "version.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Pasted texts of any length must reach the conversions whole.
constexpr int unlimitedLength = std::numeric_limits<int>::max();

// List rows of the multiplier combo boxes: 13 pixels high.
class ListRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Keeps the width the style asks for and fixes only the height, whatever the font.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), 13 };
    }
};

// Returns the control with its own type, so that creating, naming and placing it fit in one
// expression.
template<typename Control>
Control *place(Control *control, const char *name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// The frame is decoration around other controls; being transparent to the mouse, it lets clicks
// through to whatever lies beneath it.
QFrame *bevel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *frame = place(new QFrame(parent), name, left, top, width, height);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

// A label keeps its place; where the font draws its text wider or taller than its box, the
// box grows rightwards and downwards so that nothing is clipped.
QLabel *label(QWidget *parent, const char *name, int left, int top, int width, int height,
              const QString &text)
{
    auto *control = place(new QLabel(text, parent), name, left, top, width, height);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The size hint depends on the font inherited from the window, which must therefore be set
    // before any label is made.
    const QSize needed = control->sizeHint();
    control->resize(std::max(width, needed.width()), std::max(height, needed.height()));
    return control;
}

QLineEdit *edit(QWidget *parent, const char *name, int left, int top, int width, int height,
                const QString &text)
{
    auto *control = place(new QLineEdit(parent), name, left, top, width, height);
    // Set before the text, since a line edit cuts a text to the limit in force, 32767 characters
    // by default.
    control->setMaxLength(unlimitedLength);
    control->setText(text);
    return control;
}

// Makes an editable box whose list runs from `first` to `last`, both included, and selects the row
// equal to `text`. The box must be editable before the completer and the line edit are touched, as
// both belong to the editable state.
QComboBox *comboBox(QWidget *parent, const char *name, int left, int top, int width, int height,
                    int first, int last, const std::string &text)
{
    auto *control = place(new QComboBox(parent), name, left, top, width, height);
    control->setEditable(true);
    // The edit field holds exactly what the user typed: no completion, no new list rows.
    control->setCompleter(nullptr);
    control->setInsertPolicy(QComboBox::NoInsert);
    control->lineEdit()->setMaxLength(unlimitedLength);
    control->setItemDelegate(new ListRowDelegate(control));
    for (int value = first; value <= last; ++value)
        control->addItem(QString::number(value));
    // The row is found by its text, not by its number: in a list from 2 to 21 the text "2" is row
    // 0. A text outside the list gives -1, which selects no row.
    control->setCurrentIndex(control->findText(QString::fromStdString(text)));
    return control;
}

QPushButton *button(QWidget *parent, const char *name, int left, int top, int width, int height,
                    const QString &text)
{
    auto *control = place(new QPushButton(text, parent), name, left, top, width, height);
    control->setAutoDefault(false);
    return control;
}

QString buttonTitle(DesignKind kind)
{
    return QString::fromLatin1(designNames(kind).title);
}

} // namespace

// The order of the steps matters. The font comes before the controls, which inherit it and measure
// their texts with it; tab order, names and connections need the finished controls. The handlers
// are connected last, so that filling in the defaults does not run them.
TFtav::TFtav(DesignState &state, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
{
    setObjectName(u"Ftav"_s);
    setWindowTitle(u"4th-order multiple resonance networks"_s);
    setFont(formFont());
    // The colours are the desktop's; on a dark one the disabled texts are lifted to legible.
    keepDisabledTextLegible(this);
    move(95, 138);

    auto *client = new QWidget(this);
    client->setObjectName(u"ClientArea"_s);
    setCentralWidget(client);

    createFramesAndLabels(client);
    createInputsAndButtons(client);
    orderTabStops();
    nameInputsForScreenReaders();
    connectHandlers();

    // The accessors for the menus, the exports and the About note go through m_menu, so they work
    // only from here on.
    m_menu = new MainMenu(*this);
    // The client area measures 512 x 468 (with the window frame 520 x 495); the menu bar lies
    // above it and adds its own height.
    resize(512, 468 + m_menu->barHeight());
}

// Later controls lie on top of earlier ones: the frames and labels first.
void TFtav::createFramesAndLabels(QWidget *client)
{
    Bevel3 = bevel(client, "Bevel3", 264, 128, 241, 129);
    Bevel1 = bevel(client, "Bevel1", 264, 8, 241, 113);
    Bevel2 = bevel(client, "Bevel2", 8, 152, 249, 65);
    Label1 = label(client, "Label1", 16, 16, 29, 13, u"L2 (H)"_s);
    Label2 = label(client, "Label2", 16, 40, 28, 13, u"C1 (F)"_s);
    Label3 = label(client, "Label3", 16, 64, 81, 13, u"Lower multiplier k"_s);
    Label4 = label(client, "Label4", 16, 88, 77, 13, u"Upper multiplier l"_s);
    Label6 = label(client, "Label6", 272, 16, 152, 13, u"\"Capacitive transformer\" version"_s);
    Label7
        = label(client, "Label7", 272, 40, 190, 13, u"Fraction of the output capacitance in C3"_s);
    Label5 = label(client, "Label5", 16, 200, 28, 13, u"C2 (F)"_s);
    Lv1 = label(client, "Lv1", 312, 144, 55, 13, u"Initial v1 (V)"_s);
    Li1 = label(client, "Li1", 312, 168, 51, 13, u"Initial i1 (A)"_s);
    Bevel4 = bevel(client, "Bevel4", 8, 104, 249, 41);
}

void TFtav::createInputsAndButtons(QWidget *client)
{
    // A default-constructed InputTexts carries the start values, so the fields show the same
    // defaults as the core uses.
    const InputTexts defaults;
    EL2 = edit(client, "EL2", 112, 8, 145, 21, fromLatin1(defaults.L2));
    EC1 = edit(client, "EC1", 112, 32, 145, 21, fromLatin1(defaults.C1));

    Memo1 = place(new QPlainTextEdit(client), "Memo1", 8, 264, 497, 193);
    Memo1->setFont(logFont());
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control, as in every other control of the window.
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(initialLog().join(QLatin1Char('\n')));

    CBK = comboBox(client, "CBK", 112, 56, 145, 21, 1, 20, defaults.k);
    CBl = comboBox(client, "CBl", 112, 80, 145, 21, 2, 21, defaults.l);
    Button1 = button(client, "Button1", 16, 112, 169, 25, buttonTitle(DesignKind::LowPass));
    Ea = edit(client, "Ea", 272, 56, 121, 21, fromLatin1(defaults.a));
    Button2 = button(client, "Button2", 272, 88, 105, 25, buttonTitle(DesignKind::Asymmetrical));
    Button3 = button(client, "Button3", 392, 88, 105, 25, buttonTitle(DesignKind::Symmetrical));
    RGLC = place(new RadioGroup(u"Energy transfer"_s, { u"C1 to C2"_s, u"L1 to C2"_s }, 2, client),
                 "RGLC", 8, 224, 153, 33);
    // The item index stands for the TransferMode value here, in inputTexts and in
    // enableInitialValueInput, so the captions must keep the order of the enumeration.
    RGLC->setItemIndex(int(defaults.transferMode));
    Button4 = button(client, "Button4", 16, 160, 169, 25, buttonTitle(DesignKind::Transformer));
    EC2 = edit(client, "EC2", 112, 192, 137, 21, fromLatin1(defaults.C2));
    Bplot = button(client, "Bplot", 272, 224, 89, 25, u"Plot"_s);
    // No design has been run yet. runDesign enables the button and EL2Exit disables it again.
    Bplot->setEnabled(false);
    Ev1 = edit(client, "Ev1", 376, 136, 121, 21, fromLatin1(defaults.v1));
    Ei1 = edit(client, "Ei1", 376, 160, 121, 21, fromLatin1(defaults.i1));
    RGr0 = place(new RadioGroup(u"Currents"_s, { u"A"_s, u"mA"_s, u"\u00b5A"_s }, 1, client),
                 "RGr0", 376, 184, 121, 65);
    // The index is likewise the CurrentUnit value, which the design file stores and restores by a
    // cast.
    RGr0->setItemIndex(int(defaultCurrentUnit));
    // Called directly, because the handler of RGLC is not connected yet. It uses Lv1 and Li1, so
    // createFramesAndLabels must have run before.
    enableInitialValueInput();
}

void TFtav::orderTabStops()
{
    // Tab order; a radio group passes focus on from its last button.
    const QList<QWidget *> tabOrder { EL2,     EC1,  Memo1,   CBK, CBl,   Button1, Ea,  Button2,
                                      Button3, RGLC, Button4, EC2, Bplot, Ev1,     Ei1, RGr0 };
    // Links each control to the one before it: 16 entries make 15 links. After RGLC the link
    // starts at its last button, since focus leaves the group from there.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        QWidget *previous = tabOrder.at(i - 1);
        if (auto *group = qobject_cast<RadioGroup *>(previous))
            previous = group->buttons().constLast();
        setTabOrder(previous, tabOrder.at(i));
    }
}

void TFtav::nameInputsForScreenReaders()
{
    // A screen reader names every input after its label. The buddies tie each label to its
    // input without a keyboard accelerator, as no caption holds an ampersand.
    const std::pair<QLabel *, QWidget *> labelled[] = {
        { Label1, EL2 }, { Label2, EC1 }, { Label3, CBK }, { Label4, CBl },
        { Label7, Ea },  { Label5, EC2 }, { Lv1, Ev1 },    { Li1, Ei1 },
    };
    for (const auto &[caption, input] : labelled) {
        caption->setBuddy(input);
        input->setAccessibleName(caption->text());
        // The focus of an editable combo box is in its inner line edit, so that one needs the name
        // too.
        if (auto *combo = qobject_cast<QComboBox *>(input))
            combo->lineEdit()->setAccessibleName(caption->text());
    }
    Memo1->setAccessibleName(u"Log"_s);
}

// The text signals used here also fire when code sets a different text, so setInputTexts makes a
// design stale just as typing does. RGr0 is not among the connected inputs, as the current unit is
// no part of InputTexts.
void TFtav::connectHandlers()
{
    for (QLineEdit *input : { EL2, EC1, Ea, EC2, Ev1, Ei1 })
        connect(input, &QLineEdit::textChanged, this, &TFtav::EL2Exit);
    for (QComboBox *input : { CBK, CBl })
        connect(input, &QComboBox::editTextChanged, this, &TFtav::EL2Exit);
    connect(RGLC, &RadioGroup::itemIndexChanged, this, &TFtav::RGLCClick);
    connect(Button1, &QPushButton::clicked, this, &TFtav::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFtav::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFtav::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFtav::Button4Click);
    connect(Bplot, &QPushButton::clicked, this, &TFtav::BplotClick);
}

TFtav::~TFtav() = default;

QMenu *TFtav::fileMenu() const
{
    return m_menu->fileMenu();
}

QMenu *TFtav::toolsMenu()
{
    return m_menu->toolsMenu();
}

void TFtav::setAboutNote(const QString &note)
{
    m_menu->setAboutNote(note);
}

ExportActions *TFtav::exportActions() const
{
    return m_menu->exports();
}

// The enabled state of Bplot is the one record of whether results and inputs still belong
// together. Whoever enables or disables that button also decides what the exports and a saved
// design file contain. Before the first completed run and after an edit the result is empty.
std::optional<DesignKind> TFtav::currentDesign() const
{
    return Bplot->isEnabled() ? m_lastDesign : std::nullopt;
}

// Sets the design chosen, which may differ from m_lastDesign, the design last completed. The value
// is stored before the signal, so a receiver that asks the window sees the new kind.
void TFtav::setDesign(DesignKind kind)
{
    m_design = kind;
    emit designChanged(kind);
}

// The diagrams line up only in a fixed-pitch font, which Memo1 gets from logFont. Each entry is
// one log line; createInputsAndButtons joins them with line feeds.
QStringList TFtav::initialLog()
{
    return {
        u"4th-order multiple resonance networks"_s,
        u"tav4, a design program for multiple resonance networks"_s,
        u"Version %1, %2"_s.arg(QLatin1String(programVersion), QLatin1String(programVersionMonth)),
        u"This program design 4th-order multiple resonance networks"_s,
        u"that work as a Tesla resonant transformer, and plots the"_s,
        u"signal waveforms. Four designs are possible:"_s,
        u"Directly coupled low-pass multiple resonance network:"_s,
        u"Energy initially in C1 or L1 is transferred to C2."_s,
        u"+------+--L2--+"_s,
        u"|      |      |"_s,
        u"C1     L1     C2"_s,
        u"|      |      |"_s,
        u"+------+------+"_s,
        u"Transformer-coupled network (Tesla coil or induction coil):"_s,
        u"Energy initially in C1 or L1 is transferred to C2."_s,
        u"        k12"_s,
        u"+------+   +------+"_s,
        u"|      |   |      |"_s,
        u"C1     L1  L2     C2"_s,
        u"|      |   |      |"_s,
        u"+------+   +------+"_s,
        u"Capacitive transformer multiple resonance network:"_s,
        u"Asymmetrical design: Energy in C1+C2 or L1 is transferred"_s,
        u"to C3+C2//C1"_s,
        u"Symmetrical design: Energy in C1+C2 or L1 is transferred"_s,
        u"to C2+C3,or energy in C1+C2//C3 is transferred to C3+C2//C1"_s,
        u"(The waveforms plotted correspond to the first case)."_s,
        u"+------+--C2--+------+"_s,
        u"|      |      |      |"_s,
        u"C1     L1     L2     C3"_s,
        u"|      |      |      |"_s,
        u"+------+------+------+"_s,
    };
}

void TFtav::AddLine(const QString &text)
{
    // appendPlainText adds a block at the end without touching the rest of the log.
    Memo1->appendPlainText(text);
    // textCursor returns a copy, so moving it has no effect until it is set back. With the caret
    // at the end, ensureCursorVisible scrolls to the new line even if the user had scrolled up.
    QTextCursor caret = Memo1->textCursor();
    caret.movePosition(QTextCursor::End);
    Memo1->setTextCursor(caret);
    Memo1->ensureCursorVisible();
}

// Collects the texts as typed, without checking or converting them to numbers, so an unusable text
// is noticed only when a design runs or another reader converts it. A character outside Latin-1
// does not survive the conversion to bytes.
InputTexts TFtav::inputTexts() const
{
    InputTexts texts;
    texts.k = latin1(CBK->currentText());
    texts.l = latin1(CBl->currentText());
    texts.L2 = latin1(EL2->text());
    texts.C1 = latin1(EC1->text());
    texts.a = latin1(Ea->text());
    texts.transferMode = TransferMode(RGLC->itemIndex());
    texts.C2 = latin1(EC2->text());
    texts.v1 = latin1(Ev1->text());
    texts.i1 = latin1(Ei1->text());
    return texts;
}

// The counterpart of inputTexts. Each text that differs from the one shown runs EL2Exit through
// its signal; equal texts run nothing, which is why openDesignFile calls EL2Exit itself
// afterwards. The current unit is set separately by the caller.
void TFtav::setInputTexts(const InputTexts &texts)
{
    EL2->setText(fromLatin1(texts.L2));
    EC1->setText(fromLatin1(texts.C1));
    // Set as text and not as a list row, because a file may hold a value the list lacks, such as
    // "25" in a list that ends at 20.
    CBK->setEditText(fromLatin1(texts.k));
    CBl->setEditText(fromLatin1(texts.l));
    Ea->setText(fromLatin1(texts.a));
    RGLC->setItemIndex(int(texts.transferMode));
    EC2->setText(fromLatin1(texts.C2));
    Ev1->setText(fromLatin1(texts.v1));
    Ei1->setText(fromLatin1(texts.i1));
}

// Runs one design on the current inputs. The kind is chosen before the run, so it stays chosen
// even if the run fails. When the procedure returns false or a Fault ends it, m_lastDesign,
// m_lastReport and the state of Plot stay as they were; lines already written remain in the log.
void TFtav::runDesign(DesignKind kind)
{
    setDesign(kind);
    runGuarded([&] {
        // Collected apart from m_lastReport and moved there only on success, so the stored report
        // is that of a completed run and not half of a failed one.
        std::vector<std::string> report;
        const LogSink addLine = [this, &report](const std::string &line) {
            // The bytes are kept for the report and converted only for the log, so both hold the
            // same lines.
            report.push_back(line);
            AddLine(fromLatin1(line));
        };
        if (designProcedure(kind)(m_state, inputTexts(), addLine, {})) {
            // The kind, the report and the button are all set before designCompleted, because
            // currentDesign reads the first and the last of them and a receiver may ask for it at
            // once.
            m_lastDesign = kind;
            m_lastReport = std::move(report);
            Bplot->setEnabled(true);
            emit designCompleted(kind);
        }
    });
}

void TFtav::Button1Click()
{
    runDesign(DesignKind::LowPass);
}

void TFtav::Button2Click()
{
    runDesign(DesignKind::Asymmetrical);
}

void TFtav::Button3Click()
{
    runDesign(DesignKind::Symmetrical);
}

void TFtav::Button4Click()
{
    runDesign(DesignKind::Transformer);
}

// Draws nothing itself; the request goes to whoever is connected to the signal.
void TFtav::BplotClick()
{
    emit plotRequested();
}

// Runs at each change of a connected input, not when a field loses the focus. Typing three
// characters after a completed design emits designStale once, at the first, and inputsEdited three
// times.
void TFtav::EL2Exit()
{
    if (Bplot->isEnabled()) {
        // Disabled before the signal, so a receiver of designStale already gets no design from
        // currentDesign.
        Bplot->setEnabled(false);
        emit designStale();
    }
    emit inputsEdited();
}

// A change of the mode first swaps the usable initial value and then counts as an edit like any
// other, so the results become stale.
void TFtav::RGLCClick()
{
    enableInitialValueInput();
    EL2Exit();
}

// Exactly one initial value applies: the voltage v1 when the energy starts in C1, the current i1
// otherwise. The other field is disabled together with its label but keeps its text, which
// inputTexts still returns and a design file still stores.
void TFtav::enableInitialValueInput()
{
    const bool energyInC1 = RGLC->itemIndex() == int(TransferMode::EnergyInC1);
    Lv1->setEnabled(energyInC1);
    Ev1->setEnabled(energyInC1);
    Li1->setEnabled(!energyInC1);
    Ei1->setEnabled(!energyInC1);
}
