// SPDX-License-Identifier: GPL-3.0-or-later
// LossPlot: the output share and the four lossy waveforms over the analysis window, with the
// peaks of the share and the zeros of the C1 current marked; a click picks a time.
#pragma once

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class LossPlot : public QWidget
{
    Q_OBJECT

public:
    // The traces of one analysis: times in seconds, the share of E0, and v1, i1, v2, i2 in
    // volts and amperes; the marks in seconds; T the lossless transfer time.
    struct Traces
    {
        std::vector<double> t;
        std::vector<double> share;
        std::array<std::vector<double>, 4> waves; // v1, i1, v2, i2
        std::vector<double> peaks;
        std::vector<double> peakShares;
        std::vector<double> zeros;
        double transferTime = 0;
    };

    explicit LossPlot(QWidget *parent = nullptr);

    void setTraces(Traces traces); // empty traces: a hint to analyse
    const Traces &traces() const { return m_traces; }
    std::optional<double> cursor() const { return m_cursor; }
    void setCursor(std::optional<double> t);

    // The plotting areas of the share and of the waveforms in widget coordinates.
    QRect shareArea() const;
    QRect waveArea() const;
    // The time at a widget x, clamped to the window.
    double timeAt(int x) const;

    // Where the share's drawing puts its marks and labels at the widget's size: the peaks'
    // dots, their labels (none where no place beside the dot is free) and the T marker's
    // letter.
    struct ShareMarks
    {
        std::vector<QPoint> peaks;
        std::vector<std::optional<QRect>> labels;
        std::vector<QString> texts;
        QRect transferLabel;
    };
    ShareMarks shareMarks() const;

signals:
    void timePicked(double t); // s

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void drawFrame(QPainter &painter, const QRect &area, const QString &title) const;
    void drawShare(QPainter &painter, const QRect &area) const;
    void drawWaves(QPainter &painter, const QRect &area) const;
    void drawTimeAxis(QPainter &painter, const QRect &area) const;
    int xOf(double t, const QRect &area) const;
    int yOf(double share, const QRect &area) const;

    Traces m_traces;
    std::optional<double> m_cursor;
};
