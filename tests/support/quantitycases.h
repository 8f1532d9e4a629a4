// SPDX-License-Identifier: GPL-3.0-or-later
// The unit table (quantitycases.tsv beside this file), one table of cases that every reader of
// number texts runs through: the core, the command line, the dialogs and Python.
#pragma once

#include "quantitytext.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTest>

#include <optional>
#include <stdexcept>
#include <string>

Q_DECLARE_METATYPE(Quantity)

struct QuantityCase
{
    Quantity quantity = Quantity::Number;
    QByteArray text; // UTF-8
    std::optional<QByteArray> value; // the value in SI units as a plain decimal; none: refused
    QByteArray message; // of a refusal, after the quoted text

    // "length 160m": a unique tag for a data row.
    QByteArray tag() const { return QByteArray(quantityFacts(quantity).noun) + ' ' + text; }
};

// The quantity whose noun is "a NAME" or "an NAME".
inline Quantity quantityNamed(const QByteArray &name)
{
    for (const Quantity quantity : allQuantities) {
        const QByteArray noun = quantityFacts(quantity).noun;
        if (noun.mid(noun.indexOf(' ') + 1) == name)
            return quantity;
    }
    throw std::invalid_argument("no quantity " + name.toStdString());
}

inline QList<QuantityCase> quantityCases()
{
    QFile file(QFINDTESTDATA("quantitycases.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("quantitycases.tsv cannot be read");
    QList<QuantityCase> cases;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> cells = line.split('\t');
        QuantityCase row;
        row.quantity = quantityNamed(cells.value(0));
        row.text = cells.value(1);
        if (cells.value(2) == "refused")
            row.message = cells.value(3);
        else
            row.value = cells.value(2);
        cases << row;
    }
    return cases;
}

// The cases of one quantity.
inline QList<QuantityCase> quantityCases(Quantity quantity)
{
    QList<QuantityCase> chosen;
    for (const QuantityCase &row : quantityCases())
        if (row.quantity == quantity)
            chosen << row;
    return chosen;
}

// The data rows of a test that runs the whole table: columns quantity, text, value (empty when
// refused) and message, one row a case.
inline void addQuantityCaseRows()
{
    QTest::addColumn<Quantity>("quantity");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("message");
    for (const QuantityCase &row : quantityCases())
        QTest::newRow(row.tag().constData())
            << row.quantity << row.text << row.value.value_or(QByteArray()) << row.message;
}
