// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantityfield.h"

#include <QLineEdit>
#include <QVariant>

namespace {

// Dynamic property name shared by the setter and the getter below; the mark is stored on the
// widget itself and goes with it.
constexpr const char *quantityProperty = "quantity";

} // namespace

void setFieldQuantity(QLineEdit *edit, Quantity quantity)
{
    edit->setProperty(quantityProperty, int(quantity));
}

std::optional<Quantity> fieldQuantity(const QLineEdit *edit)
{
    const QVariant quantity = edit->property(quantityProperty);
    // An unmarked field yields an invalid variant, whose toInt() would give 0 and pass for a real
    // quantity.
    if (!quantity.isValid())
        return std::nullopt;
    return Quantity(quantity.toInt());
}

std::optional<long double> quantityFieldValue(const QLineEdit *edit, const QString &name)
{
    if (edit->text().trimmed().isEmpty())
        return std::nullopt;
    return requiredQuantityFieldValue(edit, name);
}

long double requiredQuantityFieldValue(const QLineEdit *edit, const QString &name)
{
    // An unmarked field is read as Quantity::Number; blank text arrives here as an empty string.
    return readQuantityInput(name.toStdString(), edit->text().trimmed().toStdString(),
                             fieldQuantity(edit).value_or(Quantity::Number))
        .value();
}
