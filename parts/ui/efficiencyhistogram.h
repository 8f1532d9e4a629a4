// SPDX-License-Identifier: GPL-3.0-or-later
// EfficiencyHistogram: the Monte Carlo efficiencies as a bar chart drawn with QPainter.
#pragma once

#include <QWidget>

#include <vector>

class EfficiencyHistogram : public QWidget
{
    Q_OBJECT

public:
    static constexpr int binCount = 24;

    explicit EfficiencyHistogram(QWidget *parent = nullptr);

    // Shares of the initial energy, in any order; an empty list clears the chart.
    void setSamples(const std::vector<double> &efficiencies);
    // Samples per bin, from the lowest efficiency up to the highest.
    const std::vector<int> &bins() const { return m_bins; }
    double lowest() const { return m_lowest; }
    double highest() const { return m_highest; }

    QSize sizeHint() const override { return { 420, 200 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<int> m_bins;
    double m_lowest = 0;
    double m_highest = 0;
};
