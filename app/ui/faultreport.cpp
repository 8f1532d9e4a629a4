// SPDX-License-Identifier: GPL-3.0-or-later
#include "faultreport.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

// Brings fault messages to the user in a modal box, or to a replacement function when one is
// installed. Both report functions complete the message with withFullStop, differ only in how they
// decode its bytes, and meet in reportFaultText. runGuarded turns a thrown Fault into such a
// report.
FaultReporter &installedReporter()
{
    static FaultReporter reporter;
    return reporter;
}

void reportFaultText(const QString &text)
{
    if (installedReporter()) {
        installedReporter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("tav4"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // A screen reader announces the box by its name: the message, not only the caption.
    box.setAccessibleName(text);
    box.exec();
}

} // namespace

void reportFault(const std::string &message)
{
    reportFaultText(QString::fromLatin1(withFullStop(message)));
}

void reportUtf8Fault(const std::string &message)
{
    reportFaultText(QString::fromStdString(withFullStop(message)));
}

FaultReporter setFaultReporter(FaultReporter reporter)
{
    return std::exchange(installedReporter(), std::move(reporter));
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        // Exceptions of other types are not caught here and pass on to the caller.
        handler();
    } catch (const Fault &fault) {
        reportFault(fault.message());
    }
}
