// SPDX-License-Identifier: GPL-3.0-or-later
// The number fields of the Tools dialogs: each says which quantity it takes, and one reading
// of their texts, the command line's (an SI prefix and the quantity's unit, "5pF", "160mm").
#pragma once

#include "quantitytext.h"

#include <QString>

#include <optional>

class QLineEdit;

// Marks `edit` as taking `quantity`; its reading follows the mark.
void setFieldQuantity(QLineEdit *edit, Quantity quantity);
// The quantity `edit` takes; none for a field that is not marked.
std::optional<Quantity> fieldQuantity(const QLineEdit *edit);

// The value of the field's text in SI units, the blanks around it ignored; none when it is
// empty. `name` names the field in a refusal. Throws InputTextError, or FloatFault beyond the
// range.
std::optional<long double> quantityFieldValue(const QLineEdit *edit, const QString &name);
// The same for a field that must hold a number: an empty one is refused too.
long double requiredQuantityFieldValue(const QLineEdit *edit, const QString &name);
