// SPDX-License-Identifier: GPL-3.0-or-later
// The number fields of the Tools dialogs: every field says which quantity it takes, the unit
// table runs through the reader of every field, and the coils dialog's lengths, turns and
// angle give the figures of the plain decimal of their value.
#include "coilsdialog.h"
#include "faults.h"
#include "programwindows.h"
#include "quantitycases.h"
#include "quantityfield.h"
#include "windowtest.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <cstring>
#include <locale.h>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

long double cValue(const QByteArray &decimal)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtold_l(decimal.constData(), nullptr, cLocale);
}

// Whether the widget lies in a window of these windows or in one of their dialogs.
bool ownedBy(const QWidget *widget, ProgramWindows &windows)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == &windows.mainWindow() || widget == &windows.waveWindow())
            return true;
    return false;
}

bool sameBits(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

} // namespace

class TestQuantityFields : public WindowTest
{
    Q_OBJECT

private slots:
    void everyFieldSaysItsQuantity();
    void unitTable_data();
    void unitTable();
    void coilsDialogReadsTheTable_data();
    void coilsDialogReadsTheTable();

private:
    void tearDownTestCase() override { m_tableWindows.reset(); }
    // The number fields of every Tools dialog of these windows, each opened from its menu
    // entry after a run.
    static QList<QLineEdit *> toolFields(ProgramWindows &windows);

    // The unit table's rows type into the fields of one set of windows, opened for the first
    // row: a row only sets a field's text and reads it, with the field's signals blocked.
    std::unique_ptr<ProgramWindows> m_tableWindows;
    QList<QLineEdit *> m_tableFields;
};

QList<QLineEdit *> TestQuantityFields::toolFields(ProgramWindows &windows)
{
    windows.mainWindow().Button1->click(); // some tools wait for a completed design
    for (QAction *action : windows.mainWindow().toolsMenu()->actions())
        action->trigger();
    QList<QLineEdit *> fields;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *edit = qobject_cast<QLineEdit *>(widget);
        // The line edits inside spin boxes and combo boxes are theirs, not number fields.
        if (edit && qobject_cast<QDialog *>(edit->window()) && ownedBy(edit, windows)
            && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
            && !qobject_cast<QComboBox *>(edit->parentWidget()))
            fields << edit;
    }
    return fields;
}

void TestQuantityFields::everyFieldSaysItsQuantity()
{
    const QList<QLineEdit *> fields = toolFields(*m_windows);
    QVERIFY(fields.size() > 30);
    for (const QLineEdit *field : fields)
        QVERIFY2(fieldQuantity(field),
                 qPrintable(field->window()->objectName() + u' ' + field->objectName()));
}

void TestQuantityFields::unitTable_data()
{
    addQuantityCaseRows();
}

// Each case through every field of its quantity, in every dialog.
void TestQuantityFields::unitTable()
{
    QFETCH(Quantity, quantity);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, message);
    if (!m_tableWindows) {
        m_tableWindows = std::make_unique<ProgramWindows>();
        m_tableFields = toolFields(*m_tableWindows);
    }
    int read = 0;
    for (QLineEdit *field : std::as_const(m_tableFields)) {
        if (fieldQuantity(field) != quantity)
            continue;
        ++read;
        const QString name = field->objectName();
        QSignalBlocker quiet(field); // the text alone, no dialog's answer to it
        field->setText(QString::fromUtf8(text));
        if (!value.isEmpty()) {
            QVERIFY2(sameBits(*quantityFieldValue(field, name), cValue(value)), qPrintable(name));
            continue;
        }
        try {
            quantityFieldValue(field, name);
            QFAIL(qPrintable(name + u": no refusal"_s));
        } catch (const InputTextError &error) {
            QCOMPARE(QByteArray::fromStdString(error.message()),
                     name.toUtf8() + " \"" + text + "\": " + message);
        }
    }
    QVERIFY(read > 0); // every quantity is typed into some dialog
}

void TestQuantityFields::coilsDialogReadsTheTable_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name"); // in the status line
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("message");
    const std::pair<const char *, const char *> fields[]
        = { { "topLoadDiameter", "top load diameter" },
            { "primaryTurns", "primary turns" },
            { "primaryAngle", "primary angle" } };
    const Quantity quantities[] = { Quantity::Length, Quantity::Number, Quantity::Angle };
    for (size_t i = 0; i < std::size(fields); ++i)
        for (const QuantityCase &row : quantityCases(quantities[i]))
            QTest::newRow(row.tag().constData())
                << QString::fromLatin1(fields[i].first) << QString::fromLatin1(fields[i].second)
                << row.text << row.value.value_or(QByteArray()) << row.message;
}

// The coils dialog reads its texts through the coils' own reading: the figures of a text are
// those of its value's plain decimal, a refused text is named in the status line.
void TestQuantityFields::coilsDialogReadsTheTable()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, message);
    m_windows->tool<CoilsDialog>().action()->trigger();
    CoilsDialog *dialog = m_windows->tool<CoilsDialog>().dialog();
    dialog->primaryKind->setCurrentIndex(2); // a cone, which takes the angle
    auto *edit = dialog->findChild<QLineEdit *>(field);
    edit->setText(QString::fromUtf8(text));
    if (value.isEmpty()) {
        // The status line says it as a sentence.
        QCOMPARE(dialog->statusLabel->text(),
                 QString::fromStdString(withFullStop(name.toStdString() + " \"" + text.toStdString()
                                                     + "\": " + message.toStdString())));
        return;
    }
    // A value the coils cannot have (a 1.5 km load) is refused as a geometry, the same for both.
    const std::optional<CoilFigures> typed = dialog->figures();
    const QString status = dialog->statusLabel->text();
    edit->setText(QString::fromLatin1(value));
    QCOMPARE(dialog->statusLabel->text(), status);
    QCOMPARE(typed.has_value(), dialog->figures().has_value());
    if (typed) {
        QVERIFY(sameBits(typed->C2, dialog->figures()->C2));
        QVERIFY(sameBits(typed->L1, dialog->figures()->L1));
    }
}

QTEST_MAIN(TestQuantityFields)
#include "tst_quantityfields.moc"
