// SPDX-License-Identifier: GPL-3.0-or-later
// tav4.losses, tav4.stress, tav4.drive and tav4.coil_*: the faces of `tav4 losses`, `tav4
// stress`, `tav4 drive` and `tav4 coil secondary|primary|coupling|topload|fit`, their documents
// and their failures.
#pragma once

#include <pybind11/pybind11.h>

void addAnalysisFunctions(pybind11::module_ &module);
