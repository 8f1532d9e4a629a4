// SPDX-License-Identifier: GPL-3.0-or-later
// The plot of a higher-order design's node voltages, in the look of the waveform window.
#pragma once

#include "higherorder.h"
#include "higherorderpicture.h"

#include <QWidget>

#include <optional>
#include <string>

class HigherOrderPlot : public QWidget
{
    Q_OBJECT

public:
    explicit HigherOrderPlot(QWidget *parent = nullptr);
    void setDesign(const std::optional<HigherOrderDesign> &design);
    const std::optional<HigherOrderDesign> &design() const { return m_design; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<HigherOrderDesign> m_design;
};
