// SPDX-License-Identifier: GPL-3.0-or-later
// CoilSideView: the coils and the top load cut along the axis, to scale, over the ground.
#pragma once

#include "coilset.h"

#include <QWidget>

#include <optional>

class CoilSideView : public QWidget
{
    Q_OBJECT

public:
    explicit CoilSideView(QWidget *parent = nullptr);

    // The set to draw; none draws only the ground (the inputs cannot be built).
    void setCoilSet(const std::optional<CoilSet> &set);
    // The set drawn; none while the inputs cannot be built.
    const std::optional<CoilSet> &coilSet() const { return m_set; }

    QSize sizeHint() const override { return { 260, 320 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<CoilSet> m_set;
};
