// SPDX-License-Identifier: GPL-3.0-or-later
// Labels beside the marks of a plot, placed so that none overlaps another label, a mark or
// another drawing that must stay readable.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

// For each mark (a circle of `markRadius` pixels about its point) the rectangle of its label
// of the given size: the first of the places beside the mark (right above, left above, right
// below, left below, then one and two label heights further up and down) that lies inside
// `area` and meets no label placed before, no mark and no rectangle of `keepClear`. None
// where no place is free: that label is left out.
std::vector<std::optional<QRect>> placeLabels(const std::vector<QPoint> &marks,
                                              const std::vector<QSize> &sizes,
                                              const std::vector<QRect> &keepClear,
                                              const QRect &area, int markRadius);
