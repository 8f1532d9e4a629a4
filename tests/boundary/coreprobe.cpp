// SPDX-License-Identifier: GPL-3.0-or-later
// A core source using the core: this must compile.
#include "designs.h"
#include "synthesis.h"
