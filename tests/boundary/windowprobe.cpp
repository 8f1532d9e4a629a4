// SPDX-License-Identifier: GPL-3.0-or-later
// A core source reaching for a window: this must not compile.
#include "mainwindow.h"
