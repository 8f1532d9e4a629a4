// SPDX-License-Identifier: GPL-3.0-or-later
// DrivePlot: i1 and v2 over a driven burst and its ring-down, the switchings marked and the
// ring-down shaded; a click picks a time.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

class DrivePlot : public QWidget
{
    Q_OBJECT

public:
    // Seconds, amperes and volts at the sample times; the switchings and the start of the
    // ring-down (none without one) in seconds.
    struct Traces
    {
        std::vector<double> t, i1, v2;
        std::vector<double> switchings;
        std::optional<double> ringdownStart;
    };

    explicit DrivePlot(QWidget *parent = nullptr);

    void setTraces(Traces traces); // empty: a hint to compute
    const Traces &traces() const { return m_traces; }
    std::optional<double> cursor() const { return m_cursor; }

    // The plotting areas of i1 and of v2 in widget coordinates.
    QRect currentArea() const;
    QRect voltageArea() const;
    double timeAt(int x) const; // s, clamped to the traces

signals:
    void timePicked(double t); // s

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void drawTrace(QPainter &painter, const QRect &area, const std::vector<double> &values,
                   const QColor &colour, const QString &title, const char *unit) const;
    void drawTimeAxis(QPainter &painter, const QRect &area) const;
    int xOf(double t, const QRect &area) const;

    Traces m_traces;
    std::optional<double> m_cursor;
};
