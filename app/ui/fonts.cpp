// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// Chooses the form and log fonts from lists of families in order of preference. The first
// installed family wins, compared without regard to case; if none is installed, the style hint
// guides Qt's choice.
QFont firstInstalled(const QStringList &families, QFont::StyleHint hint)
{
    const QStringList installed = QFontDatabase::families();
    QFont font;
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamily(family);
            break;
        }
    }
    font.setStyleHint(hint);
    // Set in pixels, so the height does not vary with the screen's resolution setting.
    font.setPixelSize(11);
    return font;
}

} // namespace

QFont formFont()
{
    return firstInstalled(
        { "MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans" },
        QFont::SansSerif);
}

QFont logFont()
{
    QFont font = firstInstalled({ "Courier New", "Liberation Mono", "Cousine", "DejaVu Sans Mono" },
                                QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}
