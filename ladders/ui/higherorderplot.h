// SPDX-License-Identifier: GPL-3.0-or-later
// The plot of a higher-order design's node voltages, in the look of the waveform window.
#pragma once

#include "higherorder.h"

#include <QWidget>

#include <optional>
#include <string>

class QPainter;

// Paints the node voltages over one period of w0 on black: a dotted white grid, yellow left
// and bottom axes, the input v1 yellow, the output red, the middle nodes aqua (v2) and green
// (v3 of the 8th order), each 2 pixels wide, with the value and time labels and the peaks.
void paintHigherOrderPlot(QPainter &painter, QSize size, const HigherOrderDesign &design);

// The picture's bytes, SVG or PNG, width x height pixels.
std::string higherOrderPicture(const HigherOrderDesign &design, bool svg, QSize size);

class HigherOrderPlot : public QWidget
{
    Q_OBJECT

public:
    explicit HigherOrderPlot(QWidget *parent = nullptr);
    void setDesign(const std::optional<HigherOrderDesign> &design);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<HigherOrderDesign> m_design;
};
