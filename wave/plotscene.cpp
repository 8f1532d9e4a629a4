// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotscene.h"

#include "floatstr.h"
#include "plotgrid.h"

namespace {

// Plot frame offsets within the drawing area, pixels.
constexpr int plotLeft = 80;
constexpr int plotTop = 10;
constexpr int rightMargin = 10;
constexpr int bottomMargin = 18;

// One Latin-1 byte, not the two-byte UTF-8 form: the scene's texts hold one byte per character,
// and plotSceneSvg counts those bytes for the cell width before it converts them.
const std::string microSign = "\xb5";

// Appends operations straight to the caller's scene, held by reference, so that what was added
// before a fault stays in the scene when the exception leaves. The scene must outlive the builder.
class SceneBuilder
{
public:
    SceneBuilder(PlotScene &scene)
        : m_scene(scene)
    {
    }

    void pen(PlotColour colour, bool dotted, int width)
    {
        // Kept so that a later call can pass penWidth() to change the colour and leave the width
        // as it is.
        m_width = width;
        add({ PlotOperation::Kind::Pen, colour, dotted, width, {}, {} });
    }
    int penWidth() const { return m_width; }
    void line(std::vector<PlotPoint> points)
    {
        add({ PlotOperation::Kind::Line, {}, false, 1, std::move(points), {} });
    }
    void text(PlotColour colour, int x, int y, std::string text)
    {
        add({ PlotOperation::Kind::Text, colour, false, 1, { { x, y } }, std::move(text) });
    }
    void marker(int x, int y)
    {
        add({ PlotOperation::Kind::Marker, {}, false, 1, { { x, y } }, {} });
    }

    // Reads the scene's transform at the moment of the call, so addScene must have stored ax and
    // bx (ay and by for pixelY) before the first line, trace or marker is placed.
    int pixelX(Extended t) const
    {
        return roundToInt32(m_scene.transform.ax * t + m_scene.transform.bx);
    }
    int pixelY(Extended v) const
    {
        return roundToInt32(m_scene.transform.ay * v + m_scene.transform.by);
    }

private:
    void add(PlotOperation operation) { m_scene.operations.push_back(std::move(operation)); }

    PlotScene &m_scene;
    int m_width = 1;
};

// The positions are fixed pixels, independent of the transform: the left column lies in the 80
// pixels before the frame, and the bottom row follows plotBottom. The state must already hold the
// unit and the rms ratio of the same synthesis as the set.
void addTexts(SceneBuilder &b, const WaveformSet &set, const DesignState &state, int width,
              int plotBottom)
{
    using namespace plotcolours;
    const int plotRight = width - rightMargin;
    // Takes the set's times from seconds to the microseconds shown.
    const Extended micro = constants::micro;
    b.text(white, 2, 10, FloatStr(set.traceMax, 5, 2));
    b.text(white, 2, plotBottom - 12, FloatStr(set.traceMin, 5, 2));
    b.text(white, width - 40, plotBottom + 2, FloatStr(set.tEnd * micro, 5, 2));
    b.text(white, plotLeft, plotBottom + 2, FloatStr(set.tStart * micro, 5, 2));
    // Starts 30 pixels left of the frame's middle to look roughly centred: at width 482 the frame
    // runs from 80 to 472, so the text starts at 276 - 30 = 246.
    b.text(white, (plotLeft + plotRight) / 2 - 30, plotBottom + 2, "time(" + microSign + "s)");
    b.text(white, 2, 25, "v,i(V," + state.currentUnit + ")");
    b.text(white, 2, 50, "Max. values:");
    b.text(red, 2, 65, "V2:" + FloatStr(set.v2Peak, 5, 2));
    b.text(red, 2, 80, "at:" + FloatStr(set.v2PeakTime * micro, 5, 2));
    b.text(red, 2, 95, "I2:" + FloatStr(set.i2Peak, 5, 2));
    b.text(red, 2, 110, "at:" + FloatStr(set.i2PeakTime * micro, 5, 2));
    b.text(yellow, 2, 125, "V1:" + FloatStr(set.v1Peak, 5, 2));
    b.text(yellow, 2, 140, "at:" + FloatStr(set.v1PeakTime * micro, 5, 2));
    b.text(yellow, 2, 155, "I1:" + FloatStr(set.i1Peak, 5, 2));
    b.text(yellow, 2, 170, "at:" + FloatStr(set.i1PeakTime * micro, 5, 2));
    b.text(aqua, 2, 185, "V2rms/V2peak:");
    b.text(aqua, 2, 200, FloatStr(state.v2RmsToPeak, 7, 4));
}

void addTrace(SceneBuilder &b, const WaveformSamples &samples, const WaveformSet &set)
{
    // The time is accumulated by repeated addition, restarting at tStart for each trace.
    const Extended dt = (set.tEnd - set.tStart) * constants::oneThreeHundredth;
    // Collected locally and added as one Line, so the whole trace is a single polyline with joined
    // corners.
    std::vector<PlotPoint> points;
    points.reserve(samples.size());
    Extended t = set.tStart;
    try {
        // The bound is inclusive: 300 intervals have 301 samples, the last one at about tEnd.
        for (int i = 0; i <= waveformIntervals; ++i) {
            points.push_back({ b.pixelX(t), b.pixelY(samples[i]) });
            t = t + dt;
        }
    } catch (const FloatFault &) {
        b.line(std::move(points)); // the segments drawn before the faulting point
        throw;
    }
    b.line(std::move(points));
}

// Later operations cover earlier ones, so the order matters: grid, frame, texts on their opaque
// cells, traces, then markers on top. The transform comes first because everything but the frame
// and the texts is placed through it.
void addScene(SceneBuilder &b, PlotScene &scene, const WaveformSet &set, const DesignState &state,
              int width, int height)
{
    using namespace plotcolours;
    const int plotRight = width - rightMargin;
    const int plotBottom = height - bottomMargin;
    PlotTransform &m = scene.transform;
    // The divisor is min - max, so ay is negative and larger values lie higher up. With height 281
    // and traces from -100 to 100, ay = (263 - 10) / -200 = -1.265 and by = 263 - 126.5 = 136.5,
    // which puts 100 at y = 10 and -100 at y = 263.
    m.ay = Extended(plotBottom - plotTop) / (set.traceMin - set.traceMax);
    m.by = Extended(plotBottom) - m.ay * set.traceMin;
    // Anchored at the right edge: tEnd falls on plotRight and tStart on plotLeft. With width 482
    // and tStart 0, bx = 472 - 392 = 80.
    m.ax = Extended(plotRight - plotLeft) / (set.tEnd - set.tStart);
    m.bx = Extended(plotRight) - m.ax * set.tEnd;

    b.pen(white, true, 1);
    // A range of 0 to 45 us has a step of 10 us and lines at 0, 10, 20, 30 and 40 us.
    for (const Extended g : gridValues(set.tStart, set.tEnd)) {
        const int x = b.pixelX(g);
        b.line({ { x, plotTop }, { x, plotBottom } });
    }
    for (const Extended g : gridValues(set.traceMin, set.traceMax)) {
        const int y = b.pixelY(g);
        b.line({ { plotLeft, y }, { plotRight, y } });
    }

    // Drawn after the grid so that the solid axes cover dotted lines that fall on them. Only the
    // left and bottom sides are drawn, at the grid's width of 1.
    b.pen(yellow, false, b.penWidth());
    b.line({ { plotLeft, plotTop }, { plotLeft, plotBottom }, { plotRight, plotBottom } });

    addTexts(b, set, state, width, plotBottom);

    // Red is for v2 and i2, yellow for v1 and i1; voltages are 2 pixels wide and currents 1. Each
    // yellow pen takes its width from the red pen before it, so reordering the traces changes
    // their widths.
    b.pen(red, false, 2);
    addTrace(b, set.v2, set);
    b.pen(yellow, false, b.penWidth());
    addTrace(b, set.v1, set);
    b.pen(red, false, 1);
    addTrace(b, set.i2, set);
    b.pen(yellow, false, b.penWidth());
    addTrace(b, set.i1, set);

    // The outline keeps the width of 1 left by the current traces.
    b.pen(white, false, b.penWidth());
    b.marker(b.pixelX(set.v2PeakTime), b.pixelY(set.v2Peak));
    b.marker(b.pixelX(set.v1PeakTime), b.pixelY(set.v1Peak));
    b.marker(b.pixelX(set.i2PeakTime), b.pixelY(set.i2Peak));
    b.marker(b.pixelX(set.i1PeakTime), b.pixelY(set.i1Peak));

    b.pen(black, false, b.penWidth());
}

} // namespace

// A FloatFault does not leave this function: it is stored in the scene beside the operations
// already made, and the caller has to look at fault. Other exceptions pass through.
PlotScene plotScene(const WaveformSet &set, const DesignState &state, int width, int height,
                    const PlotTransform &previous)
{
    PlotScene scene;
    scene.transform = previous;
    SceneBuilder builder(scene);
    try {
        addScene(builder, scene, set, state, width, height);
    } catch (const FloatFault &) {
        scene.fault = std::current_exception();
    }
    return scene;
}

std::string plotCaption(const DesignState &state)
{
    return "Mode " + IntStr(state.k) + ":" + IntStr(state.l) + (state.energyInL1 ? " L-C" : " C-C");
}

// Inverts pixelX and pixelY. If 40 us span the 392 pixels from x = 80, a click at x = 276 gives
// 196 / 392 of the span, 20 us.
std::string plotReadout(const PlotTransform &transform, const DesignState &state, int x, int y)
{
    const Extended t = ((Extended(x) - transform.bx) / transform.ax) * constants::micro; // us
    const Extended v = (Extended(y) - transform.by) / transform.ay;
    return FloatStr(t, 5, 2) + " " + microSign + "s, " + FloatStr(v, 5, 2) + " V/"
        + state.currentUnit;
}
