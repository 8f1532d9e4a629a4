// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilsideview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Draws an axial cut of the coils from a stored set and voltage profile. The setters only store
// their data and ask for a repaint, so the work happens in paintEvent, from the members as they
// stand then. It measures the set with extent, derives one scale for both directions and draws the
// windings and the top load. The same ground line and scale go on to paintProfile, which keeps the
// curve's heights level with the winding's.
CoilSideView::CoilSideView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CoilSideView"));
    setMinimumSize(200, 240);
}

void CoilSideView::setCoilSet(const std::optional<CoilSet> &set)
{
    m_set = set;
    update();
}

void CoilSideView::setProfile(const std::vector<ProfilePoint> &voltage, bool pending)
{
    m_voltage = voltage;
    m_pending = pending;
    update();
}

namespace {

// The half width and the height (m) the drawing must hold.
void extent(const CoilSet &set, double &halfWidth, double &height)
{
    halfWidth = double(std::max(set.secondary.radius(), primaryOuterRadius(set.primary)));
    height = double(set.secondaryTop());
    if (const std::optional<TopLoad> load = set.placedTopLoad()) {
        halfWidth = std::max(halfWidth, double(load->diameter / 2));
        height = double(*load->height + load->halfHeight());
    }
    height = std::max(height, double(set.primaryPlane() + primaryTop(set.primary)));
}

} // namespace

void CoilSideView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QColor ink = palette().text().color();
    const int margin = 10;
    const double groundY = height() - margin;
    painter.setPen(QPen(ink, 1, Qt::DashLine));
    painter.drawLine(QPointF(margin, groundY), QPointF(width() - margin, groundY));
    // Without a set there is no scale, so a stored profile is not drawn either.
    if (!m_set)
        return;
    const CoilSet &set = *m_set;
    double halfWidth = 0;
    double top = 0;
    extent(set, halfWidth, top);
    // The profile takes the right quarter; the coils the rest, to scale in both directions.
    const double coils = m_voltage.empty() ? width() : width() * 0.75;
    // The smaller ratio fits both directions: in 340 by 320 pixels without a profile, a half width
    // of 0.2 m allows 800 pixels per metre and a height of 0.6 m allows 500, so 500 is used. The
    // floor on the height prevents a division by zero.
    const double scale = std::min((coils - 2.0 * margin) / (2 * halfWidth),
                                  (height() - 2.0 * margin) / std::max(top, 1e-9));
    const double axis = coils / 2.0;
    // Widget y grows downward, so heights are subtracted from the ground line.
    const auto point
        = [&](double r, double z) { return QPointF(axis + r * scale, groundY - z * scale); };
    const auto wire = [&](double r, double z, double d, const QColor &color) {
        // A 0.5 mm wire at 500 pixels per metre would have a radius of 0.125 pixel; the floor of
        // one pixel keeps it visible.
        const double radius = std::max(1.0, d / 2 * scale);
        painter.setBrush(color);
        painter.drawEllipse(point(r, z), radius, radius);
        painter.drawEllipse(point(-r, z), radius, radius);
    };
    painter.setPen(Qt::NoPen);
    const QColor copper(184, 115, 51);
    const Solenoid &s = set.secondary;
    const auto turns = int(s.turns);
    // A long secondary is drawn with at most a few hundred turns: each stands for several.
    const int step = std::max(1, turns / 300);
    // With 1000 turns the step is 3 and 334 turns are drawn; up to 599 turns the step stays 1.
    for (int i = 0; i < turns; i += step)
        wire(double(s.radius()), double(set.base + i * s.pitch), double(s.wireDiameter), copper);
    for (const Filament &turn : primaryWinding(set.primary).turns)
        wire(double(turn.radius), double(set.primaryPlane() + turn.z),
             double(set.primary.wireDiameter), QColor(200, 60, 40));
    if (const std::optional<TopLoad> load = set.placedTopLoad()) {
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(palette().mid());
        const double zc = double(*load->height);
        if (load->kind == TopLoadKind::Sphere) {
            const double r = double(load->diameter / 2) * scale;
            painter.drawEllipse(point(0, zc), r, r);
        } else {
            const double tube = double(load->tube / 2);
            // The diameter is taken over the outside of the tube: 0.30 m with a 0.08 m tube puts
            // the tube centres 0.11 m from the axis.
            const double ring = double(load->diameter / 2) - tube;
            for (const double side : { -1.0, 1.0 })
                painter.drawEllipse(point(side * ring, zc), tube * scale, tube * scale);
        }
    }
    painter.setPen(QPen(ink, 1, Qt::DotLine));
    painter.drawLine(QPointF(axis, margin), QPointF(axis, groundY));
    if (!m_voltage.empty())
        paintProfile(painter, coils, groundY, scale);
}

// The profile must not be empty, since its first and last points are read as the winding's two
// ends.
void CoilSideView::paintProfile(QPainter &painter, double left, double groundY, double scale)
{
    const QColor ink = palette().text().color();
    const double low = left + 8;
    const double high = width() - 8.0;
    // Zero falls on the left line and 1 on the right one; a larger value would pass the right
    // line.
    const auto x = [&](long double v) { return low + double(v) * (high - low); };
    // The winding's height between 0 and the top's voltage.
    painter.setPen(QPen(ink, 1, Qt::DotLine));
    const double zLow = groundY - double(m_voltage.front().z) * scale;
    const double zHigh = groundY - double(m_voltage.back().z) * scale;
    painter.drawLine(QPointF(low, zLow), QPointF(low, zHigh));
    painter.drawLine(QPointF(high, zLow), QPointF(high, zHigh));
    QPainterPath curve;
    for (size_t i = 0; i < m_voltage.size(); ++i) {
        const QPointF point(x(m_voltage[i].value), groundY - double(m_voltage[i].z) * scale);
        if (i == 0)
            curve.moveTo(point);
        else
            curve.lineTo(point);
    }
    // The brush left by paintEvent would otherwise fill the area under the open curve.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(40, 90, 200), 2, m_pending ? Qt::DashLine : Qt::SolidLine));
    painter.drawPath(curve);
    painter.setPen(ink);
    const QRectF caption(left, 0, width() - left, 8 + fontMetrics().height());
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignBottom,
                     m_pending ? QStringLiteral("V/V top (pending)") : QStringLiteral("V/V top"));
}
