// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossfields.h"

#include "designlosses.h"
#include "dialogfigures.h"
#include "networklossreport.h"
#include "quantityfield.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

// Builds the loss inputs and keeps them in step with a DesignLosses in both directions. An edit
// runs store, which gathers the widgets into one LossTexts and hands it over; the changed signal
// runs showTexts, which writes the texts back with the widgets' signals blocked, so that the two
// do not set each other off. A coil has one value field, and its kind box says whether that is a Q
// (index 0) or an R (index 1), indices that come from the order in which the items are added here.
// The functions at the end word the losses used as one line.
QComboBox *lossKind(const QString &name, const QString &coil)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItem(u"Q"_s + coil);
    combo->addItem(u"R"_s + coil + u" (\u03a9)"_s);
    combo->setAccessibleName(u"Loss of L%1 as"_s.arg(coil));
    return combo;
}

QLineEdit *lossEdit(const QString &name, const QString &placeholder, const QString &accessible)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(accessible);
    return edit;
}

// A field of blanks counts as empty, so a loss is either absent or a trimmed text with something
// in it.
std::optional<std::string> fieldText(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

// Compares trimmed texts because setText would move the cursor to the end and drop a blank just
// typed: with "5 " in the field and "5" stored, nothing is written.
void showText(QLineEdit *edit, const std::optional<std::string> &text)
{
    const QString shown = text ? QString::fromStdString(*text) : QString();
    // A field keeps what is typed in it (blanks and all) while it means the same.
    if (edit->text().trimmed() != shown)
        edit->setText(shown);
}

} // namespace

// The losses are held by reference and must outlive this widget.
LossFields::LossFields(DesignLosses &losses, QWidget *parent)
    : QGroupBox(u"Losses of the design"_s, parent)
    , m_losses(losses)
{
    setObjectName(u"LossFields"_s);
    primaryKind = lossKind(u"PrimaryKind"_s, u"1"_s);
    primaryValue = lossEdit(u"PrimaryValue"_s, u"lossless"_s, u"Loss of L1"_s);
    secondaryKind = lossKind(u"SecondaryKind"_s, u"2"_s);
    secondaryValue = lossEdit(u"SecondaryValue"_s, u"lossless"_s, u"Loss of L2"_s);
    loadValue = lossEdit(u"LoadValue"_s, u"none, or such as 100k\u03a9"_s,
                         u"Load across the output in ohms"_s);
    streamerValue = lossEdit(u"StreamerValue"_s, u"none, or such as 5pF"_s,
                             u"Streamers across the output in farads"_s);
    // A coil's loss is a quality factor or a resistance, as its kind says.
    for (const auto &[kindBox, valueEdit] :
         { std::pair(primaryKind, primaryValue), std::pair(secondaryKind, secondaryValue) }) {
        // Copies for the lambda: clang 14, which builds the sanitizer tree, captures no
        // structured bindings.
        QComboBox *const kind = kindBox;
        QLineEdit *const value = valueEdit;
        const auto follow = [kind, value] {
            setFieldQuantity(value,
                             kind->currentIndex() == 1 ? Quantity::Resistance : Quantity::Number);
        };
        // Connecting does not run the lambda, so this call sets the quantity for the kind shown at
        // the start.
        follow();
        connect(kind, &QComboBox::currentIndexChanged, this, follow);
    }
    setFieldQuantity(loadValue, Quantity::Resistance);
    setFieldQuantity(streamerValue, Quantity::Capacitance);

    // Each caption's mnemonic takes the keyboard to its value; none of the dialogs that show
    // the fields uses these letters for another input.
    auto *form = new QFormLayout(this);
    // The buddy is set by hand because the coil rows are layouts, for which QFormLayout sets none;
    // without it their mnemonics would lead nowhere.
    const auto caption = [](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text);
        label->setBuddy(buddy);
        return label;
    };
    for (const auto &[text, kind, value] :
         { std::tuple(u"Primary L&1"_s, primaryKind, primaryValue),
           std::tuple(u"Secondary L&2"_s, secondaryKind, secondaryValue) }) {
        auto *row = new QHBoxLayout;
        row->addWidget(kind);
        row->addWidget(value, 1);
        form->addRow(caption(text, value), row);
    }
    form->addRow(caption(u"&Load (\u03a9)"_s, loadValue), loadValue);
    form->addRow(caption(u"Stre&amers (F)"_s, streamerValue), streamerValue);

    // The stored texts are shown before store is connected, so the still empty fields cannot
    // overwrite them.
    showTexts();
    for (QLineEdit *edit : { primaryValue, secondaryValue, loadValue, streamerValue })
        connect(edit, &QLineEdit::textChanged, this, &LossFields::store);
    for (QComboBox *kind : { primaryKind, secondaryKind })
        connect(kind, &QComboBox::currentIndexChanged, this, &LossFields::store);
    connect(&m_losses, &DesignLosses::changed, this, &LossFields::showTexts);
}

// Gathers all the fields whichever one changed, since setTexts takes the whole set. For each coil
// one of R and Q is filled and the other stays empty: "0.5" with kind R gives R[0] = "0.5" and no
// Q[0], and switching the kind to Q moves the same text to Q[0].
void LossFields::store()
{
    LossTexts texts;
    (primaryKind->currentIndex() == 1 ? texts.R[0] : texts.Q[0]) = fieldText(primaryValue);
    (secondaryKind->currentIndex() == 1 ? texts.R[1] : texts.Q[1]) = fieldText(secondaryValue);
    texts.rload = fieldText(loadValue);
    texts.streamer = fieldText(streamerValue);
    m_losses.setTexts(texts);
}

// Where a coil has both an R and a Q text, R decides both the kind and the value shown.
void LossFields::showTexts()
{
    // The blockers last until the method returns. Without them a change of kind would run store
    // while the value field still held its old text, and that mixture would be written back as the
    // design's losses.
    const QSignalBlocker quiet[] = { QSignalBlocker(primaryKind),   QSignalBlocker(primaryValue),
                                     QSignalBlocker(secondaryKind), QSignalBlocker(secondaryValue),
                                     QSignalBlocker(loadValue),     QSignalBlocker(streamerValue) };
    const LossTexts &texts = m_losses.texts();
    // A coil without a loss keeps the kind chosen for it.
    if (texts.R[0] || texts.Q[0])
        primaryKind->setCurrentIndex(texts.R[0] ? 1 : 0);
    showText(primaryValue, texts.R[0] ? texts.R[0] : texts.Q[0]);
    if (texts.R[1] || texts.Q[1])
        secondaryKind->setCurrentIndex(texts.R[1] ? 1 : 0);
    showText(secondaryValue, texts.R[1] ? texts.R[1] : texts.Q[1]);
    showText(loadValue, texts.rload);
    showText(streamerValue, texts.streamer);
}

QString lossesUsedLine(const NetworkLosses &losses)
{
    return u"Losses: "_s + QString::fromStdString(lossesUsedText(losses)) + u"."_s;
}

// Repacks the network as NetworkLosses, with the last member left empty, so that both overloads
// share one wording.
QString lossesUsedLine(const LossyNetwork &n)
{
    return lossesUsedLine(NetworkLosses { networkKind(n.kind), n.energyInL1, n, std::nullopt });
}
