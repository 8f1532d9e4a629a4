// SPDX-License-Identifier: GPL-3.0-or-later
#include "waveplot.h"

#include "fonts.h"
#include "plotscene.h"

#include <QPainter>

namespace {

const QColor black(0, 0, 0);

QColor colourOf(PlotColour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QPoint pointOf(PlotPoint point)
{
    return QPoint(point.x, point.y);
}

// The rectangle from (x1, y1) to (x2, y2), its right and bottom edge left out.
QRect edgeExclusiveRect(int x1, int y1, int x2, int y2)
{
    return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

} // namespace

void WavePlot::paint(QPainter &canvas, QSize size, DesignState &state, CurrentUnit unit)
{
    const WaveformSet set = synthesizeWaveforms(state, unit);

    const int width = size.width();
    const int height = size.height();

    // The black field, then its outline in the pen the previous paint left: filled apart from
    // the outline, since at a scale factor above 1 the outline leaves the last device pixels.
    canvas.fillRect(QRect(0, 0, width, height), black);
    canvas.setBrush(Qt::NoBrush);
    setCanvasPen(canvas, m_pen.color(), m_pen.style(), m_pen.width());
    canvas.drawRect(edgeExclusiveRect(0, 0, width, height));
    canvas.setBrush(black);

    const PlotScene scene = plotScene(set, state, width, height, { m_ax, m_bx, m_ay, m_by });
    m_ax = scene.transform.ax;
    m_bx = scene.transform.bx;
    m_ay = scene.transform.ay;
    m_by = scene.transform.by;
    draw(canvas, scene);
    if (scene.fault)
        std::rethrow_exception(scene.fault);
}

void WavePlot::draw(QPainter &canvas, const PlotScene &scene)
{
    // Text is drawn without smoothing: every pixel of a glyph is the text colour.
    QFont font = formFont();
    font.setStyleStrategy(QFont::NoAntialias);
    canvas.setFont(font);
    const QFontMetrics metrics = canvas.fontMetrics();
    for (const PlotOperation &operation : scene.operations) {
        switch (operation.kind) {
        case PlotOperation::Kind::Pen:
            // Dotted lines fill their gaps with the brush colour, black, as texts fill their
            // cells; opaque mode would also change how Qt rasterizes the marker circles.
            canvas.setBackgroundMode(operation.dotted ? Qt::OpaqueMode : Qt::TransparentMode);
            canvas.setBackground(black);
            setCanvasPen(canvas, colourOf(operation.colour),
                         operation.dotted ? Qt::DotLine : Qt::SolidLine, operation.width);
            break;
        case PlotOperation::Kind::Line:
            for (size_t i = 1; i < operation.points.size(); ++i)
                canvas.drawLine(pointOf(operation.points[i - 1]), pointOf(operation.points[i]));
            break;
        case PlotOperation::Kind::Text: {
            // The font colour is the painter's pen for text; the canvas pen is put back after.
            const QString line = QString::fromLatin1(operation.text);
            const QPoint at = pointOf(operation.points[0]);
            canvas.fillRect(
                QRect(at.x(), at.y(), metrics.horizontalAdvance(line), plotTextCellHeight), black);
            canvas.setPen(colourOf(operation.colour));
            canvas.drawText(at.x(), at.y() + metrics.ascent(), line);
            setCanvasPen(canvas, m_pen.color(), m_pen.style(), m_pen.width());
            break;
        }
        case PlotOperation::Kind::Marker: {
            const QPoint at = pointOf(operation.points[0]);
            canvas.drawEllipse(edgeExclusiveRect(at.x() - 3, at.y() - 3, at.x() + 3, at.y() + 3));
            break;
        }
        }
    }
}

void WavePlot::setCanvasPen(QPainter &canvas, const QColor &colour, Qt::PenStyle style, int width)
{
    m_pen = QPen(colour, width, style);
    QPen pen = m_pen;
    if (width <= 1) {
        // One-pixel lines stop short of their end point; dots are three pixels on, three off.
        pen.setCapStyle(Qt::FlatCap);
        if (style == Qt::DotLine)
            pen.setDashPattern({ 3, 3 });
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    canvas.setPen(pen);
}
