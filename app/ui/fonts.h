// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts of both windows: "MS Sans Serif" and the log's "Courier New", at 11 pixels.
#pragma once

#include <QFont>

// "MS Sans Serif" where installed, else the closest sans-serif, 11 pixels high (8 points).
QFont formFont();

// "Courier New" where installed, else a metric-compatible fixed-pitch font (Liberation Mono).
QFont logFont();
