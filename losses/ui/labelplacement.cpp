// SPDX-License-Identifier: GPL-3.0-or-later
#include "labelplacement.h"

#include <algorithm>

// Places the labels greedily in the order of the marks: each takes its first free candidate and
// then blocks that spot for the later ones, so earlier marks win where space is short. The result
// has one entry per mark, in the same order, and `sizes` must have an entry for each mark.
std::vector<std::optional<QRect>> placeLabels(const std::vector<QPoint> &marks,
                                              const std::vector<QSize> &sizes,
                                              const std::vector<QRect> &keepClear,
                                              const QRect &area, int markRadius)
{
    std::vector<QRect> taken = keepClear;
    // All marks are blocked before the first label is placed, so an early label cannot cover a
    // later mark.
    for (const QPoint &mark : marks)
        taken.push_back(QRect(mark.x() - markRadius, mark.y() - markRadius, 2 * markRadius + 1,
                              2 * markRadius + 1));
    // With radius 3 a mark at x = 50 blocks 47 to 53, and the gap of 5 starts its right-hand label
    // at 55.
    const int gap = markRadius + 2;
    std::vector<std::optional<QRect>> placed;
    for (size_t i = 0; i < marks.size(); ++i) {
        const QPoint m = marks[i];
        const int w = sizes[i].width(), h = sizes[i].height();
        std::vector<QPoint> corners;
        for (const int further : { 0, 1, 2 }) {
            // For a mark at y = 100, gap 5 and height 10, the tops tried are 85, 75, 65 above and
            // 105, 115, 125 below.
            const int up = m.y() - gap - h - further * h, down = m.y() + gap + further * h;
            corners.insert(corners.end(),
                           { { m.x() + gap, up },
                             { m.x() - gap - w, up },
                             { m.x() + gap, down },
                             { m.x() - gap - w, down } });
        }
        std::optional<QRect> label;
        for (const QPoint &corner : corners) {
            const QRect candidate(corner, QSize(w, h));
            if (area.contains(candidate)
                && std::none_of(taken.begin(), taken.end(),
                                [&](const QRect &other) { return other.intersects(candidate); })) {
                label = candidate;
                taken.push_back(candidate);
                break;
            }
        }
        placed.push_back(label);
    }
    return placed;
}
