// SPDX-License-Identifier: GPL-3.0-or-later
// CoilSideView: the coils and the top load cut along the axis, to scale, over the ground, and
// beside them the voltage along the secondary in place.
#pragma once

#include "coilset.h"
#include "insitu.h"

#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

class CoilSideView : public QWidget
{
    Q_OBJECT

public:
    explicit CoilSideView(QWidget *parent = nullptr);

    // The set to draw; none draws only the ground (the inputs cannot be built).
    void setCoilSet(const std::optional<CoilSet> &set);
    // The set drawn; none while the inputs cannot be built.
    const std::optional<CoilSet> &coilSet() const { return m_set; }
    // The voltage along the secondary (per volt of the top, at heights above the ground), drawn
    // beside it on the same heights; empty: none. `pending`: of inputs before the last edit,
    // drawn dashed until the new profile comes.
    void setProfile(const std::vector<ProfilePoint> &voltage, bool pending);

    QSize sizeHint() const override { return { 340, 320 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintProfile(QPainter &painter, double left, double groundY, double scale);

    std::optional<CoilSet> m_set;
    std::vector<ProfilePoint> m_voltage;
    bool m_pending = false;
};
