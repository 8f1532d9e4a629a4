// SPDX-License-Identifier: GPL-3.0-or-later
// A full paint of PaintBox1 (synthesis and drawing) against a bare paint of the same
// primitives on a widget of the same size; and the synthesis alone against the full paint.
#include "alternate.h"
#include "designs.h"
#include "floatstr.h"
#include "fonts.h"
#include "plotgrid.h"
#include "plotpicture.h"
#include "sharedwindows.h"
#include "synthesis.h"
#include "wavewindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int statusBarHeight = 19;

// The low-pass design with inputs whose plot has the most grid lines a plot can have: ten
// time lines (a period of 95 us) and ten value lines (-3700 V to 6167 V).
const DesignState &plottedDesign()
{
    static const DesignState design = [] {
        DesignState s;
        InputTexts texts;
        texts.L2 = "0.2538";
        texts.v1 = "3700";
        runLowPassDesign(s, texts, discardLines);
        return s;
    }();
    return design;
}

// What one paint of the plot draws, in pixels, worked out once.
struct Primitives
{
    struct Text
    {
        QPoint at;
        QColor colour;
        QString text;
    };
    int width = 0;
    int height = 0;
    std::vector<QLine> grid;
    std::array<QLine, 2> axes;
    std::vector<Text> texts;
    std::array<std::vector<QPoint>, 4> traces; // v2, v1, i2, i1
    std::array<QPoint, 4> markers;
};

Primitives primitives(int width, int height)
{
    DesignState state = plottedDesign();
    const WaveformSet set = synthesizeWaveforms(state, CurrentUnit::Milliamperes);
    const int left = 80, top = 10, right = width - 10, bottom = height - 18;
    const Extended ay = Extended(bottom - top) / (set.traceMin - set.traceMax);
    const Extended by = Extended(bottom) - ay * set.traceMin;
    const Extended ax = Extended(right - left) / (set.tEnd - set.tStart);
    const Extended bx = Extended(right) - ax * set.tEnd;
    const auto x = [&](Extended t) { return roundToInt32(ax * t + bx); };
    const auto y = [&](Extended v) { return roundToInt32(ay * v + by); };

    Primitives p;
    p.width = width;
    p.height = height;
    for (const Extended g : gridValues(set.tStart, set.tEnd))
        p.grid.emplace_back(x(g), top, x(g), bottom);
    for (const Extended g : gridValues(set.traceMin, set.traceMax))
        p.grid.emplace_back(left, y(g), right, y(g));
    p.axes = { QLine(left, top, left, bottom), QLine(left, bottom, right, bottom) };

    const QColor white(255, 255, 255), red(255, 0, 0), yellow(255, 255, 0), aqua(0, 255, 255);
    const Extended micro = constants::micro;
    const auto text = [&](const QColor &colour, int tx, int ty, const std::string &line) {
        p.texts.push_back({ QPoint(tx, ty), colour, QString::fromLatin1(line) });
    };
    text(white, 2, 10, FloatStr(set.traceMax, 5, 2));
    text(white, 2, bottom - 12, FloatStr(set.traceMin, 5, 2));
    text(white, width - 40, bottom + 2, FloatStr(set.tEnd * micro, 5, 2));
    text(white, left, bottom + 2, FloatStr(set.tStart * micro, 5, 2));
    text(white, (left + right) / 2 - 30, bottom + 2, "time(\xb5s)");
    text(white, 2, 25, "v,i(V," + state.currentUnit + ")");
    text(white, 2, 50, "Max. values:");
    text(red, 2, 65, "V2:" + FloatStr(set.v2Peak, 5, 2));
    text(red, 2, 80, "at:" + FloatStr(set.v2PeakTime * micro, 5, 2));
    text(red, 2, 95, "I2:" + FloatStr(set.i2Peak, 5, 2));
    text(red, 2, 110, "at:" + FloatStr(set.i2PeakTime * micro, 5, 2));
    text(yellow, 2, 125, "V1:" + FloatStr(set.v1Peak, 5, 2));
    text(yellow, 2, 140, "at:" + FloatStr(set.v1PeakTime * micro, 5, 2));
    text(yellow, 2, 155, "I1:" + FloatStr(set.i1Peak, 5, 2));
    text(yellow, 2, 170, "at:" + FloatStr(set.i1PeakTime * micro, 5, 2));
    text(aqua, 2, 185, "V2rms/V2peak:");
    text(aqua, 2, 200, FloatStr(state.v2RmsToPeak, 7, 4));

    const WaveformSamples *samples[] = { &set.v2, &set.v1, &set.i2, &set.i1 };
    const Extended dt = (set.tEnd - set.tStart) * constants::oneThreeHundredth;
    for (size_t trace = 0; trace < 4; ++trace) {
        Extended t = set.tStart;
        for (int i = 0; i <= waveformIntervals; ++i) {
            p.traces[trace].emplace_back(x(t), y((*samples[trace])[i]));
            t = t + dt;
        }
    }
    p.markers
        = { QPoint(x(set.v2PeakTime), y(set.v2Peak)), QPoint(x(set.v1PeakTime), y(set.v1Peak)),
            QPoint(x(set.i2PeakTime), y(set.i2Peak)), QPoint(x(set.i1PeakTime), y(set.i1Peak)) };
    return p;
}

QPen canvasPen(const QColor &colour, Qt::PenStyle style, int width)
{
    QPen pen(colour, width, style);
    if (width <= 1) {
        pen.setCapStyle(Qt::FlatCap);
        if (style == Qt::DotLine)
            pen.setDashPattern({ 3, 3 });
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// Draws the primitives with the pens, brush, font and calls of the waveform window's paint.
class BarePlot : public QWidget
{
public:
    using QWidget::QWidget;
    const Primitives *primitives = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!primitives)
            return;
        const Primitives &p = *primitives;
        const QColor black(0, 0, 0), white(255, 255, 255), red(255, 0, 0), yellow(255, 255, 0);
        QPainter canvas(this);
        canvas.setBrush(black);
        canvas.setPen(canvasPen(black, Qt::SolidLine, 1));
        canvas.drawRect(QRect(0, 0, p.width - 1, p.height - 1));

        canvas.setBackgroundMode(Qt::OpaqueMode);
        canvas.setBackground(black);
        canvas.setPen(canvasPen(white, Qt::DotLine, 1));
        for (const QLine &line : p.grid)
            canvas.drawLine(line);
        canvas.setBackgroundMode(Qt::TransparentMode);
        canvas.setPen(canvasPen(yellow, Qt::SolidLine, 1));
        for (const QLine &line : p.axes)
            canvas.drawLine(line);

        QFont font = canvas.font();
        font.setStyleStrategy(QFont::NoAntialias);
        canvas.setFont(font);
        const QFontMetrics metrics = canvas.fontMetrics();
        for (const Primitives::Text &text : p.texts) {
            canvas.fillRect(QRect(text.at.x(), text.at.y(), metrics.horizontalAdvance(text.text),
                                  metrics.height()),
                            black);
            canvas.setPen(text.colour);
            canvas.drawText(text.at.x(), text.at.y() + metrics.ascent(), text.text);
        }

        const QPen tracePens[]
            = { canvasPen(red, Qt::SolidLine, 2), canvasPen(yellow, Qt::SolidLine, 2),
                canvasPen(red, Qt::SolidLine, 1), canvasPen(yellow, Qt::SolidLine, 1) };
        for (size_t trace = 0; trace < 4; ++trace) {
            canvas.setPen(tracePens[trace]);
            const std::vector<QPoint> &points = p.traces[trace];
            for (size_t i = 1; i < points.size(); ++i)
                canvas.drawLine(points[i - 1], points[i]);
        }
        canvas.setPen(canvasPen(white, Qt::SolidLine, 1));
        for (const QPoint &marker : p.markers)
            canvas.drawEllipse(QRect(marker.x() - 3, marker.y() - 3, 5, 5));
        canvas.setPen(canvasPen(black, Qt::SolidLine, 1));
    }
};

// A window built like the waveform window: the drawing area above a status bar.
class BareWindow : public QWidget
{
public:
    BareWindow()
    {
        setFont(formFont());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(plot, 1);
        auto *status = new QStatusBar(this);
        status->setFixedHeight(statusBarHeight);
        layout->addWidget(status);
    }
    BarePlot *plot = new BarePlot(this);
};

// Resizes a shown window so that its drawing area is width x height; false when it is not.
bool fit(QWidget &window, QWidget &area, int width, int height)
{
    window.show();
    window.resize(width, height + statusBarHeight);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return area.size() == QSize(width, height);
}

// The waveform window, shown with a drawing area of width x height; null when it does not
// take that size.
QWidget *paintBox1(int width, int height)
{
    static DesignState design = plottedDesign();
    TFwave &wave = sharedWindow<TFwave, 0>(
        [] { return std::make_unique<TFwave>(design, [] { return CurrentUnit::Milliamperes; }); });
    QWidget *paintBox = wave.findChild<QWidget *>(QStringLiteral("PaintBox1"));
    return paintBox && fit(wave, *paintBox, width, height) ? paintBox : nullptr;
}

// The bare window, shown with a drawing area of width x height and drawing p; null when it
// does not take that size.
QWidget *barePlot(int width, int height, const Primitives &p)
{
    BareWindow &window = sharedWindow<BareWindow, 0>([] { return std::make_unique<BareWindow>(); });
    window.plot->primitives = &p;
    return fit(window, *window.plot, width, height) ? window.plot : nullptr;
}

// A full paint of PaintBox1 against the bare paint, at the size of the arguments.
void paint(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const Primitives p = primitives(width, height);
    QWidget *full = paintBox1(width, height);
    QWidget *bare = barePlot(width, height, p);
    if (!full || !bare) {
        state.SkipWithError("a drawing area does not take the size");
        return;
    }
    alternate(
        state, [full] { return timed([full] { full->repaint(); }); },
        [bare] { return timed([bare] { bare->repaint(); }); });
    full->window()->hide();
    bare->window()->hide();
    size_t segments = 0;
    for (const std::vector<QPoint> &trace : p.traces)
        segments += trace.size() - 1;
    state.counters["dotted_lines"] = double(p.grid.size());
    state.counters["texts"] = double(p.texts.size());
    state.counters["segments"] = double(segments);
}

// The synthesis alone, against the full paint at the design size that runs it.
void synthesis(benchmark::State &state)
{
    DesignState design = plottedDesign();
    QWidget *full = paintBox1(482, 281);
    if (!full) {
        state.SkipWithError("PaintBox1 does not take the size");
        return;
    }
    alternate(
        state,
        [&design] {
            return timed([&design] {
                WaveformSet set = synthesizeWaveforms(design, CurrentUnit::Milliamperes);
                benchmark::DoNotOptimize(set);
            });
        },
        [full] { return timed([full] { full->repaint(); }); });
    full->window()->hide();
}

// The plot made into a picture file's bytes (PNG: painted, then compressed; SVG: painted as
// text), against one paint of PaintBox1 at the same size.
void pictureExport(benchmark::State &state, PictureFormat format)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    QWidget *full = paintBox1(width, height);
    if (!full) {
        state.SkipWithError("PaintBox1 does not take the size");
        return;
    }
    const DesignState &design = plottedDesign();
    size_t bytes = 0;
    alternate(
        state,
        [&] {
            return timed([&] {
                const std::string picture
                    = plotPicture(format, design, CurrentUnit::Milliamperes, QSize(width, height));
                bytes = picture.size();
                benchmark::DoNotOptimize(picture.data());
            });
        },
        [full] { return timed([full] { full->repaint(); }); });
    full->window()->hide();
    state.counters["bytes"] = double(bytes);
}

BENCHMARK_CAPTURE(pictureExport, png, PictureFormat::Png)
    ->Name("Export/PNG_vs_paint")
    ->ArgNames({ "w", "h" })
    ->Args({ 482, 281 })
    ->Args({ 1920, 1080 })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pictureExport, svg, PictureFormat::Svg)
    ->Name("Export/SVG_vs_paint")
    ->ArgNames({ "w", "h" })
    ->Args({ 482, 281 })
    ->Args({ 1920, 1080 })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(paint)
    ->Name("Paint/PaintBox1_vs_bare")
    ->ArgNames({ "w", "h" })
    ->Args({ 482, 281 })
    ->Args({ 3840, 2160 })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(synthesis)->Name("Synthesis_vs_paint")->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
