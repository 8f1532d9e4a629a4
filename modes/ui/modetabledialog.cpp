// SPDX-License-Identifier: GPL-3.0-or-later
// ModeTableDialog: Tools > Mode table, a design over every pair of the mode, sortable, copied
// as CSV; a double-click takes a row's k and l into the main window.
#include "modetabledialog.h"

#include "mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The list row of the value when the list has it; otherwise the value typed into the field.
void chooseMultiplier(QComboBox *combo, int32_t value)
{
    const QString text = QString::number(value);
    const int index = combo->findText(text);
    // A value outside the list can be entered as text, which needs an editable combo box. This
    // matters for the table's larger multipliers, as it goes up to 200 and the lists to 21.
    if (index < 0) {
        combo->setEditText(text);
        return;
    }
    combo->setCurrentIndex(index);
    // Choosing the row that is already current still puts its text into the field.
    if (combo->currentText() != text)
        combo->setEditText(text);
}

} // namespace

ModeTableDialog::ModeTableDialog(const ToolContext &context)
    : ToolDialog(context, facts)
    , m_model(new ModeTableModel(this))
{
    auto *designCaption = new QLabel(u"Design"_s, this);
    designCaption->setObjectName(u"LdesignCaption"_s);
    CBdesign = new QComboBox(this);
    CBdesign->setObjectName(u"CBdesign"_s);
    for (const DesignNames &design : designKinds)
        CBdesign->addItem(QString::fromLatin1(design.title));
    CBdesign->setCurrentIndex(int(window().lastDesign().value_or(DesignKind::LowPass)));
    auto *limitLabel = new QLabel(u"Largest l"_s, this);
    limitLabel->setObjectName(u"LmaxLCaption"_s);
    SEmaxL = new QSpinBox(this);
    SEmaxL->setObjectName(u"SEmaxL"_s);
    SEmaxL->setRange(2, modeTableLargestLimit);
    SEmaxL->setValue(modeTableDefaultLimit);
    Bcopy = new QPushButton(u"Copy as CSV"_s, this);
    Bcopy->setObjectName(u"Bcopy"_s);
    Bcopy->setAutoDefault(false);
    designCaption->setBuddy(CBdesign);
    limitLabel->setBuddy(SEmaxL);
    CBdesign->setAccessibleName(designCaption->text());
    SEmaxL->setAccessibleName(limitLabel->text());

    TVmodes = new QTableView(this);
    TVmodes->setObjectName(u"TVmodes"_s);
    TVmodes->setAccessibleName(u"Mode table"_s);
    TVmodes->setModel(m_model);
    TVmodes->setSelectionBehavior(QAbstractItemView::SelectRows);
    TVmodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TVmodes->verticalHeader()->hide();
    // No column is sorted until one is clicked: the rows come by l, then by k.
    TVmodes->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    TVmodes->setSortingEnabled(true);
    TVmodes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column widths from the rows in view and 200 more, so that 10,000 rows cost no more.
    TVmodes->horizontalHeader()->setResizeContentsPrecision(200);
    TVmodes->verticalHeader()->setDefaultSectionSize(TVmodes->fontMetrics().height() + 6);

    auto *hint
        = new QLabel(u"Double-click a row to take its k and l into the main window."_s, this);

    auto *controls = new QHBoxLayout;
    controls->addWidget(designCaption);
    controls->addWidget(CBdesign);
    controls->addWidget(limitLabel);
    controls->addWidget(SEmaxL);
    controls->addStretch();
    controls->addWidget(Bcopy);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(TVmodes);
    auto *footer = new QHBoxLayout;
    footer->addWidget(hint);
    footer->addStretch();
    statusLabel->setWordWrap(false); // one line beside the hint
    footer->addWidget(statusLabel);
    layout->addLayout(footer);
    resize(960, 520);

    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ModeTableDialog::fillSlice);
    connect(CBdesign, &QComboBox::currentIndexChanged, this, &ModeTableDialog::refresh);
    connect(SEmaxL, &QSpinBox::valueChanged, this, &ModeTableDialog::refresh);
    connect(&window(), &TFtav::inputsEdited, this, &ModeTableDialog::inputsEdited);
    connect(Bcopy, &QPushButton::clicked, this, &ModeTableDialog::copyCsv);
    connect(TVmodes, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { takePair(index.row()); });
}

// A completed run chooses the design of the table; the dialog starts with the design that last
// completed (the low-pass design before any).
void ModeTableDialog::designFollowed(std::optional<DesignKind> design)
{
    if (!design)
        return;
    const QSignalBlocker quiet(CBdesign);
    CBdesign->setCurrentIndex(int(*design));
}

void ModeTableDialog::inputsEdited()
{
    refresh();
}

// The rows do not depend on k and l: a pair taken from the table keeps them, and the table
// stays as it is (scrolled and sorted) while its design, limit and other inputs do. A hidden
// table waits: shown, it fills for the inputs then.
void ModeTableDialog::compute()
{
    if (!isVisible())
        return;
    InputTexts texts = window().inputTexts();
    texts.k = m_texts.k;
    texts.l = m_texts.l;
    const DesignKind kind = designKinds[size_t(std::max(0, CBdesign->currentIndex()))].kind;
    const bool energyInL1 = texts.transferMode == TransferMode::EnergyInL1;
    const bool complete = m_next == m_pairs.size() || m_timer.isActive();
    if (m_filled && complete && kind == m_kind && texts == m_texts
        && m_pairs == modePairs(energyInL1, SEmaxL->value()))
        return;
    fill();
}

void ModeTableDialog::clearResults()
{
    m_timer.stop();
    m_filled = false;
    m_pairs.clear();
    m_next = 0;
    m_model->reset(m_kind, false);
}

void ModeTableDialog::fill()
{
    m_kind = designKinds[size_t(std::max(0, CBdesign->currentIndex()))].kind;
    m_texts = window().inputTexts();
    const bool energyInL1 = m_texts.transferMode == TransferMode::EnergyInL1;
    m_pairs = modePairs(energyInL1, SEmaxL->value());
    m_next = 0;
    m_filled = true;
    m_model->reset(m_kind, energyInL1);
    TVmodes->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    showFillStatus();
    m_timer.start();
}

// The dialog grows to show every column whole, as far as the screen allows; it never shrinks
// below the width it was given.
void ModeTableDialog::showAllColumns()
{
    const int needed = TVmodes->horizontalHeader()->length()
        + TVmodes->verticalScrollBar()->sizeHint().width() + 2 * TVmodes->frameWidth() + width()
        - TVmodes->width();
    const QScreen *display = screen();
    const int room = display ? display->availableGeometry().width() : needed;
    if (width() < needed)
        resize(std::min(needed, room), height());
}

void ModeTableDialog::hideEvent(QHideEvent *event)
{
    // A closed table stops filling; opening it again fills it anew.
    m_timer.stop();
    ToolDialog::hideEvent(event);
}

void ModeTableDialog::showEvent(QShowEvent *event)
{
    ToolDialog::showEvent(event);
    refresh();
}

void ModeTableDialog::fillSlice()
{
    QElapsedTimer clock;
    clock.start();
    std::vector<ModeRow> rows;
    while (m_next < m_pairs.size() && clock.elapsed() < sliceMilliseconds)
        rows.push_back(modeRow(m_kind, m_texts, m_pairs[m_next++]));
    m_model->append(std::move(rows));
    showFillStatus();
    if (m_next < m_pairs.size()) {
        m_timer.start();
        return;
    }
    const QHeaderView *header = TVmodes->horizontalHeader();
    if (header->sortIndicatorSection() >= 0)
        m_model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    showAllColumns();
    emit filled();
}

void ModeTableDialog::showFillStatus()
{
    const QString mode
        = m_texts.transferMode == TransferMode::EnergyInL1 ? u"L1 to C2"_s : u"C1 to C2"_s;
    if (m_next < m_pairs.size()) {
        showStatus(u"%1: %2 of %3 pairs\u2026"_s.arg(mode).arg(m_next).arg(m_pairs.size()));
        return;
    }
    int faulted = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        faulted += m_model->row(row).fault.empty() ? 0 : 1;
    showStatus(u"%1: %2 pairs, %3 faulted"_s.arg(mode).arg(m_pairs.size()).arg(faulted));
}

void ModeTableDialog::takePair(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const MultiplierPair pair = m_model->row(row).pair;
    chooseMultiplier(window().CBK, pair.k);
    chooseMultiplier(window().CBl, pair.l);
}

void ModeTableDialog::copyCsv()
{
    const QString text = QString::fromLatin1(m_model->csv());
    // The same text is offered as plain text and as text/csv, so that the receiving program can
    // take the form it knows. The clipboard takes ownership of the object, so it must not be
    // deleted here.
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(u"text/csv"_s, text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}
