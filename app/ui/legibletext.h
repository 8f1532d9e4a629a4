// SPDX-License-Identifier: GPL-3.0-or-later
// Disabled texts that stay legible on a dark desktop palette.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The contrast ratio of two colours, from 1 (equal) to 21 (black on white), by their relative
// luminance in sRGB.
double contrastRatio(const QColor &a, const QColor &b);

// The palette with each disabled text colour (window text, text, button text) moved just far
// enough towards its enabled colour to stand 4.5:1 against its disabled background, when the
// palette is dark (light text on a dark window). A light palette comes back as it is.
QPalette withLegibleDisabledText(const QPalette &palette);

// Gives `window` the disabled text colours of withLegibleDisabledText on the desktop palette,
// now and whenever the desktop palette changes.
void keepDisabledTextLegible(QWidget *window);
