// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform window: layout, the painted plot pixel by pixel, the click readout and faults.
#include "designs.h"
#include "faultreport.h"
#include "floatstr.h"
#include "fonts.h"
#include "plotgrid.h"
#include "synthesis.h"
#include "wavewindow.h"
#include "windowtest.h"

#include <QDir>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Runs the waveform window through paints, resizes and clicks, and checks the grabbed plot pixel
// by pixel against positions computed from the window's own scale. The test and the window work on
// one design state: a test assigns a new design to it, and the next paint synthesizes the traces,
// sets the caption and writes the current unit back. Expected values come from a second synthesis
// on a copy of the state, or from fixed numbers of the default design. A paint has to come before
// a pixel position is computed or a click is made, because both depend on the scale it sets up.
const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb yellow = qRgb(255, 255, 0);
const QRgb red = qRgb(255, 0, 0);

const QString micro = QString(QChar(0xb5));

// Builds a design from the input texts. A refused design ends the whole run through qFatal, so no
// test goes on to compare pixels of a half-filled state.
DesignState designed(const InputTexts &texts)
{
    DesignState state;
    if (!runLowPassDesign(state, texts, discardLines))
        qFatal("the low-pass design was refused");
    return state;
}

// Counts exact matches of the colour, so a blended pixel would not count. The area has to lie
// inside the image, since QImage::pixel is not defined outside it.
int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, top + height -
    // 1, hence the <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

// Looks at the 3 by 3 block around the point, which allows a line to be off by one pixel through
// rounding.
bool colourNear(const QImage &image, int x, int y, QRgb colour)
{
    return countColour(image, QRect(x - 1, y - 1, 3, 3), colour) > 0;
}

} // namespace

class TestWaveWindow : public WindowTest
{
    Q_OBJECT

public:
    TestWaveWindow()
        : WindowTest(PerTest::NoWindows)
    {
    }

private slots:
    void windowLayout();
    void captions_data();
    void captions();
    void gridRule_data();
    void gridRule();
    void fieldAxesAndGrid();
    void tracesAndMarkers();
    void textsFollowResize();
    void textCellsThirteenHigh();
    void clickAtFrameCorner();
    void clickReadout_data();
    void clickReadout();
    void degenerateAreaClick_data();
    void degenerateAreaClick();
    void allZeroDesignReportsOnce();
    void plotRepaintsOnce();

private:
    void setUpTestCase() override;
    void setUp() override;
    void tearDown() override;

    QWidget *paintBox() const { return m_window->findChild<QWidget *>("PaintBox1"); }
    QStatusBar *statusBar() const { return m_window->findChild<QStatusBar *>("SBwave"); }
    QImage paint();
    QPoint pixel(Extended t, Extended v) const;
    void click(Qt::MouseButton button, QPoint at);

    // Computed once and copied into m_state before each test. Paints write to the state they work
    // on, so this one has to stay untouched.
    DesignState m_lowPass; // the main window's default inputs
    // The state the window paints from. Tests change it by assignment after the window exists, and
    // the window picks the new content up at its next paint.
    DesignState m_state;
    // Index of the current unit: 0 is A, 1 is mA, 2 is microamperes. The window reads it through a
    // callback, so a change shows at the next paint without a new window.
    int m_unit = 1;
    // Declared last so that it is destroyed before m_state and m_unit, which it still uses.
    std::unique_ptr<TFwave> m_window;
};

// The designs write their value files into the scratch folder.
void TestWaveWindow::setUpTestCase()
{
    m_lowPass = designed(InputTexts());
}

void TestWaveWindow::setUp()
{
    // The fresh copy drops the unit and scale values that paints of the previous test wrote into
    // the state.
    m_state = m_lowPass;
    m_unit = 1;
    m_window = std::make_unique<TFwave>(m_state, [this] { return CurrentUnit(m_unit); });
}

void TestWaveWindow::tearDown()
{
    m_window.reset();
}

// One paint of the drawing area, the window shown first.
QImage TestWaveWindow::paint()
{
    // The window is shown once only; later calls keep its present size, so a test can resize it
    // and paint again.
    if (!m_window->isVisible()) {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("window not exposed");
    }
    // grab() renders the widget anew, so every call runs a paint even when nothing has changed.
    // Tests that count faults rely on this.
    return paintBox()->grab().toImage();
}

// Maps seconds and a trace value to a pixel of the drawing area with the window's linear scale, x
// = ax * t + bx and y = ay * v + by. The factors belong to the last paint, so the result is stale
// after a resize or a new design until the window paints again.
QPoint TestWaveWindow::pixel(Extended t, Extended v) const
{
    return QPoint(roundToInt32(m_window->ax() * t + m_window->bx()),
                  roundToInt32(m_window->ay() * v + m_window->by()));
}

void TestWaveWindow::click(Qt::MouseButton button, QPoint at)
{
    QTest::mouseClick(paintBox(), button, Qt::NoModifier, at);
}

void TestWaveWindow::windowLayout()
{
    // Before the first paint the title is still the plain one; a successful paint replaces it with
    // the mode caption.
    QCOMPARE(m_window->windowTitle(), QString("Waveforms"));
    QCOMPARE(m_window->objectName(), QString("Fwave"));
    QCOMPARE(m_window->pos(), QPoint(304, 268));
    QCOMPARE(m_window->font(), formFont());
    paint();
    // Sizes are compared after the window has been shown, when the layout has run. The drawing
    // area's 281 rows and the status bar's 19 make up the 300.
    QCOMPARE(m_window->size(), QSize(482, 300));
    QCOMPARE(paintBox()->geometry(), QRect(0, 0, 482, 281));
    QCOMPARE(statusBar()->geometry(), QRect(0, 281, 482, 19));
    QCOMPARE(statusBar()->currentMessage(), QString());
}

void TestWaveWindow::captions_data()
{
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<int>("transferMode");
    QTest::addColumn<QString>("caption");
    // clang-format off
    QTest::newRow("energy in C1") << "1" << "2" << 0 << "Mode 1:2 C-C";
    QTest::newRow("energy in L1") << "1" << "3" << 1 << "Mode 1:3 L-C";
    QTest::newRow("negative k")   << "-3" << "8" << 0 << "Mode -3:8 C-C";
    // clang-format on
}

void TestWaveWindow::captions()
{
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(int, transferMode);
    QFETCH(QString, caption);
    InputTexts texts;
    texts.k = k.toStdString();
    texts.l = l.toStdString();
    texts.transferMode = TransferMode(transferMode);
    // Replaces the design behind the finished window; the paint that follows has to take the
    // caption from it.
    m_state = designed(texts);
    paint();
    QCOMPARE(m_window->windowTitle(), caption);
    QVERIFY(m_faults.isEmpty());
}

void TestWaveWindow::gridRule_data()
{
    QTest::addColumn<long double>("lo");
    QTest::addColumn<long double>("hi");
    QTest::addColumn<long double>("first");
    QTest::addColumn<long double>("step");
    QTest::addColumn<int>("count");
    // clang-format off
    QTest::newRow("-4200..5100: ten lines")    << -4200.0L << 5100.0L << -4000.0L << 1000.0L  << 10;
    // A span of exactly four decades gives 3.500001, which rounds up to 4. The step 10000 leaves 0
    // as the one multiple in the range.
    QTest::newRow("-4000..6000: span 10^4")    << -4000.0L << 6000.0L << 0.0L     << 10000.0L << 1;
    QTest::newRow("time from 0")               << 0.0L << 31.65e-6L   << 0.0L     << 10e-6L   << 4;
    // 1 + 0.5 is a tie, and rounding to even gives 2, so the line at 1 is left out. In the next
    // row 2 + 0.5 goes to 2 and the line at lo stays.
    QTest::newRow("lo on an odd line skips it") << 1.0L << 5.0L       << 2.0L     << 1.0L     << 3;
    QTest::newRow("lo on an even line keeps it") << 2.0L << 9.0L      << 2.0L     << 1.0L     << 7;
    QTest::newRow("hi itself is no line")      << 0.0L << 9.0L        << 0.0L     << 1.0L     << 9;
    // The span is short of a decade by about 4e-10, well inside the 1e-6 tolerance of the rule, so
    // it counts as 10 and the step is 10 rather than 1.
    QTest::newRow("span a hair below 10")      << 0.0L << 9.99999999L << 0.0L     << 10.0L    << 1;
    QTest::newRow("empty range")               << 3.0L << 3.0L        << 0.0L     << 0.0L     << 0;
    QTest::newRow("reversed range")            << 3.0L << 2.0L        << 0.0L     << 0.0L     << 0;
    // clang-format on
}

void TestWaveWindow::gridRule()
{
    QFETCH(long double, lo);
    QFETCH(long double, hi);
    QFETCH(long double, first);
    QFETCH(long double, step);
    QFETCH(int, count);
    const std::vector<Extended> values = gridValues(lo, hi);
    QCOMPARE(int(values.size()), count);
    for (int n = 0; n < count; ++n) {
        const long double expected = first + n * step;
        // The tolerance is relative to the step, since the steps in the table run from 1e-5 to 1e4
        // and the lines are built by repeated addition.
        QVERIFY2(std::fabs(values[n].value() - expected) <= step * 1e-15L,
                 FloatStr(values[n], 1, 12).c_str());
    }
}

void TestWaveWindow::fieldAxesAndGrid()
{
    const QImage image = paint();
    // The frame runs from column 80 to 10 short of the right edge and from row 10 to 18 short of
    // the bottom. In the 482 by 281 drawing area that is columns 80 to 472 and rows 10 to 263.
    const int plotRight = image.width() - 10;
    const int plotBottom = image.height() - 18;
    const int frameHeight = plotBottom - 10;
    const int frameWidth = plotRight - 80;

    QCOMPARE(image.pixel(image.width() - 2, 3), black);
    QCOMPARE(image.pixel(40, 240), black);
    QCOMPARE(image.pixel(0, 0), black);
    QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), black);

    // Yellow left and bottom axes, the corner included; no top or right frame line.
    QVERIFY(countColour(image, QRect(80, 10, 1, frameHeight), yellow) > frameHeight * 9 / 10);
    QVERIFY(countColour(image, QRect(80, plotBottom, frameWidth, 1), yellow) > frameWidth * 9 / 10);
    QVERIFY(countColour(image, QRect(81, 10, frameWidth - 1, 1), yellow) < 4);
    // Two rows less than the frame height make the strip end at row 260, clear of the bottom axis
    // at row 263.
    QVERIFY(countColour(image, QRect(plotRight, 10, 1, frameHeight - 2), yellow) < 4);

    // The time grid: 10 us steps from t = 0, whose line lies under the axis.
    DesignState state = m_lowPass;
    const WaveformSet set = synthesizeWaveforms(state, CurrentUnit(m_unit));
    const std::vector<Extended> times = gridValues(set.tStart, set.tEnd);
    QCOMPARE(int(times.size()), 4);
    QCOMPARE(times[0].value(), 0.0L);
    QCOMPARE(pixel(times[0], 0).x(), 80);
    for (int n = 1; n < 4; ++n) {
        const int x = pixel(times[n], 0).x();
        // The lines are dotted, so a third of the column in white is enough to prove one. The
        // column next to it shows that the line is a single pixel wide.
        QVERIFY(countColour(image, QRect(x, 10, 1, frameHeight), white) > frameHeight / 3);
        QVERIFY(countColour(image, QRect(x + 1, 10, 1, frameHeight), white) < 8); // markers
    }
    // The value range -5000..8333 spans more than 10^4: one dotted line, at 0.
    const std::vector<Extended> values = gridValues(set.traceMin, set.traceMax);
    // The span of 13333 is 4.12 decades, which rounds to a step of 10000. The first line falls at
    // 0 and the next, 10000, is already above the range.
    QCOMPARE(int(values.size()), 1);
    const int zeroY = pixel(0, values[0]).y();
    QCOMPARE(zeroY, pixel(0, 0).y());
    QVERIFY(countColour(image, QRect(81, zeroY, frameWidth - 1, 1), white) > frameWidth / 3);
    // These are multiples of 1000, where lines would appear if the step were one decade smaller.
    for (const long double noLine : { -4000.0L, 1000.0L, 5000.0L })
        QVERIFY(countColour(image, QRect(81, pixel(0, noLine).y(), frameWidth - 1, 1), white) < 8);
}

void TestWaveWindow::tracesAndMarkers()
{
    const QImage image = paint();
    DesignState state = m_lowPass;
    const WaveformSet set = synthesizeWaveforms(state, CurrentUnit(m_unit));
    // The time between two samples, a 300th of the period, so dt * i is the time of sample i.
    const Extended dt = (set.tEnd - set.tStart) * constants::oneThreeHundredth;

    const std::pair<Extended, Extended> peaks[] = { { set.v2PeakTime, set.v2Peak },
                                                    { set.v1PeakTime, set.v1Peak },
                                                    { set.i2PeakTime, set.i2Peak },
                                                    { set.i1PeakTime, set.i1Peak } };

    // Each trace shows in its colour away from the markers and the traces drawn after it.
    const WaveformSamples *traces[] = { &set.v2, &set.v1, &set.i2, &set.i1 };
    const QRgb colours[] = { red, yellow, red, yellow };
    for (int trace = 0; trace < 4; ++trace) {
        int checked = 0;
        // Every tenth sample from 20 to 270, which also keeps the i - 3 to i + 3 look-around below
        // inside the 301 samples.
        for (int i = 20; i < 280; i += 10) {
            const QPoint at = pixel(dt * i, (*traces[trace])[i]);
            bool clear = true;
            // The markers reach 3 pixels from their centre; a distance above 8 keeps the 3 by 3
            // block of colourNear off them.
            for (const auto &[t, v] : peaks)
                clear = clear && (pixel(t, v) - at).manhattanLength() > 8;
            // A trace drawn later may hide this one, so a sample is skipped when a later trace
            // comes within 4 rows of it. Three samples to either side are about 4 columns, which
            // catches steep crossings too.
            for (int later = trace + 1; later < 4; ++later)
                for (int j = i - 3; j <= i + 3; ++j)
                    clear = clear && std::abs(pixel(0, (*traces[later])[j]).y() - at.y()) > 4;
            if (!clear)
                continue;
            QVERIFY2(colourNear(image, at.x(), at.y(), colours[trace]),
                     qPrintable(QString("trace %1 sample %2").arg(trace).arg(i)));
            ++checked;
        }
        // Without this a trace whose samples were all skipped would pass unchecked.
        QVERIFY(checked > 0);
    }

    // Circles 6 pixels across, outlined white and filled black, over the traces.
    for (const auto &[t, v] : peaks) {
        const QPoint at = pixel(t, v);
        QCOMPARE(image.pixel(at), black);
        // Six pixels have no middle one, so the circle reaches 3 to the left and up but 2 to the
        // right and down.
        QCOMPARE(image.pixel(at.x() - 3, at.y()), white);
        QCOMPARE(image.pixel(at.x() + 2, at.y()), white);
        QCOMPARE(image.pixel(at.x(), at.y() - 3), white);
        QCOMPARE(image.pixel(at.x(), at.y() + 2), white);
    }
    // The v2 peak comes at sample 150 of 300, halfway along the frame: 80 + 392 / 2 = 276. It is
    // the largest value of all traces and so lies on the top row.
    QCOMPARE(pixel(set.v2PeakTime, set.v2Peak), QPoint(276, 10));
    // The v1 peak is the -5000 of the first sample: time 0 in column 80, the smallest value on the
    // bottom row.
    QCOMPARE(pixel(set.v1PeakTime, set.v1Peak), QPoint(80, 263));
}

void TestWaveWindow::textsFollowResize()
{
    const QFontMetrics metrics(m_window->font());
    // The rectangle a text takes up: its advance in the window font by 13 rows. The same text at
    // two positions must then give equal counts of white pixels.
    auto cell = [&](int x, int y, const QString &text) {
        return QRect(x, y, metrics.horizontalAdvance(text), 13);
    };
    // The time label starts 30 pixels left of the middle of the frame: column 246 at width 482 and
    // 325 at width 640.
    auto timeLabel = [&](int width, int plotBottom) {
        return cell((80 + width - 10) / 2 - 30, plotBottom + 2, "time(" + micro + "s)");
    };

    const QImage before = paint();
    m_window->resize(640, 400);
    const QImage after = paint();
    QCOMPARE(after.size(), QSize(640, 381));

    const QRect maxValues = cell(2, 50, "Max. values:");
    QVERIFY(countColour(before, maxValues, white) > 20);
    // This text hangs on the top left corner, so one rectangle serves both sizes.
    QCOMPARE(countColour(after, maxValues, white), countColour(before, maxValues, white));

    // The label starts 12 rows above the bottom axis, so its 13th row is the axis row: 263 before
    // the resize and 363 after it.
    const QRect minBefore = cell(2, 263 - 12, "-5000.00");
    const QRect minAfter = cell(2, 363 - 12, "-5000.00");
    QVERIFY(countColour(before, minBefore, white) > 20);
    QCOMPARE(countColour(after, minAfter, white), countColour(before, minBefore, white));
    // Nothing may remain at the old place once the plot has been repainted at the new size.
    QCOMPARE(countColour(after, minBefore, white), 0);

    const QRect timeBefore = timeLabel(482, 263);
    const QRect timeAfter = timeLabel(640, 363);
    QVERIFY(countColour(before, timeBefore, white) > 20);
    QCOMPARE(countColour(after, timeAfter, white), countColour(before, timeBefore, white));

    const QRect endBefore = cell(482 - 40, 263 + 2, "31.65");
    const QRect endAfter = cell(640 - 40, 363 + 2, "31.65");
    QVERIFY(countColour(before, endBefore, white) > 10);
    QCOMPARE(countColour(after, endAfter, white), countColour(before, endBefore, white));
}

// Each text lies on an opaque black cell 13 pixels high, a line of the form font: labels wide
// enough to reach the left axis cover it down to their cell's last row and no further. The
// traceMin label's cell ends on the bottom axis.
void TestWaveWindow::textCellsThirteenHigh()
{
    InputTexts texts;
    // A very large voltage makes the value labels wider than 80 pixels, so that they run over the
    // axis in column 80 and their height can be read off it.
    texts.v1 = "5e11";
    m_state = designed(texts);
    const QImage image = paint();
    const int plotBottom = image.height() - 18;
    QFont font = formFont();
    const QFontMetrics metrics(font);
    QVERIFY(metrics.horizontalAdvance("833333333333.33") > 80);
    QVERIFY(metrics.horizontalAdvance("-500000000000.00") > 80);
    QCOMPARE(image.pixel(80, 10), black); // under the traceMax label, its first row
    QCOMPARE(image.pixel(80, 10 + 12), black); // its 13th row
    QCOMPARE(image.pixel(80, 10 + 13), yellow); // the axis below it
    QCOMPARE(image.pixel(80, plotBottom - 13), yellow); // above the traceMin label
    QCOMPARE(image.pixel(80, plotBottom - 12), black);
    QCOMPARE(image.pixel(80, plotBottom), black); // the corner of the axes, under its 13th row
    // Far enough right to be past the label, so the bottom axis shows again.
    QCOMPARE(image.pixel(100, plotBottom), yellow);
}

void TestWaveWindow::clickAtFrameCorner()
{
    const QImage image = paint();
    // The corner of the axes is time 0 and the lowest value, which fixes both numbers of the
    // readout.
    click(Qt::LeftButton, QPoint(80, image.height() - 18));
    const QString readout = " 0.00 " + micro + "s, -5000.00 V/mA";
    QCOMPARE(statusBar()->currentMessage(), readout);
    // Paints and new designs leave the readout alone.
    m_window->designCompleted();
    paintBox()->grab();
    QCOMPARE(statusBar()->currentMessage(), readout);
}

void TestWaveWindow::clickReadout_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("timeSign"); // against the plotted span 0..31.65 us: -1 before, 1 after
    QTest::addColumn<int>("valueSign"); // against -5000..8333 V: -1 below, 1 above
    QTest::addColumn<QString>("unitText");
    // clang-format off
    QTest::newRow("left of and above the frame, right button") << int(Qt::RightButton) << 1
            << QPoint(10, 3) << -1 << 1 << "mA";
    QTest::newRow("right of and below the frame, middle button") << int(Qt::MiddleButton) << 1
            << QPoint(478, 278) << 1 << -1 << "mA";
    QTest::newRow("inside the frame in microamperes") << int(Qt::LeftButton) << 2
            << QPoint(200, 100) << 0 << 0 << micro + "A";
    QTest::newRow("inside the frame in amperes") << int(Qt::LeftButton) << 0
            << QPoint(200, 100) << 0 << 0 << "A";
    // clang-format on
}

void TestWaveWindow::clickReadout()
{
    QFETCH(int, button);
    QFETCH(int, unit);
    QFETCH(QPoint, at);
    QFETCH(int, timeSign);
    QFETCH(int, valueSign);
    QFETCH(QString, unitText);
    m_unit = unit;
    paint();
    // Leaves a known other message in the status bar, so the comparison below proves that the
    // second click wrote its own.
    click(Qt::LeftButton, QPoint(80, 10));
    const QString corner = statusBar()->currentMessage();
    click(Qt::MouseButton(button), at);
    const QString text = statusBar()->currentMessage();
    QVERIFY(text != corner);

    // The spaces before each number are padding and vary with its width, so the pattern accepts
    // any count of them.
    static const QRegularExpression readout("^ *(-?\\d+\\.\\d\\d) " + micro
                                            + "s, *(-?\\d+\\.\\d\\d) V/(.*)$");
    const QRegularExpressionMatch match = readout.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QCOMPARE(match.captured(3), unitText);
    const double t = match.captured(1).toDouble();
    const double v = match.captured(2).toDouble();
    // The limit is one hundredth above the end of the period, 31.65, to leave room for the
    // rounding to two decimals.
    const int tSide = t < 0 ? -1 : t > 31.66 ? 1 : 0;
    QCOMPARE(tSide, timeSign);
    // The value limits hold for milliamperes. In microamperes the current traces are a thousand
    // times larger and can stretch the common value range.
    if (unit == 1) {
        const int vSide = v < -5000.01 ? -1 : v > 8333.34 ? 1 : 0;
        QCOMPARE(vSide, valueSign);
    }
    QVERIFY(m_faults.isEmpty());
}

void TestWaveWindow::degenerateAreaClick_data()
{
    QTest::addColumn<QSize>("size");
    // clang-format off
    QTest::newRow("90 pixels wide: ax = 0")  << QSize(90, 300);
    // The status bar takes 19 rows and leaves 28 for the plot; 28 - 18 = 10 is the top row of the
    // frame, so its height is 0.
    QTest::newRow("28 pixels high: ay = 0")  << QSize(482, 28 + 19);
    // clang-format on
}

void TestWaveWindow::degenerateAreaClick()
{
    QFETCH(QSize, size);
    paint();
    // A good readout first, to show later that the failed click leaves it in place.
    click(Qt::LeftButton, QPoint(80, 10));
    const QString before = statusBar()->currentMessage();
    QVERIFY(!before.isEmpty());

    m_window->resize(size);
    const QImage image = paint();
    QCOMPARE(image.size(), size - QSize(0, 19));
    QCOMPARE(m_window->windowTitle(), QString("Mode 1:2 C-C"));
    // A scale factor of 0 does not disturb the paint, which still sets the caption. The fault
    // comes with the click, which has to divide by the factor to get from pixels back to values.
    QVERIFY(m_faults.isEmpty());

    click(Qt::LeftButton, QPoint(5, 5));
    QCOMPARE(takeFaults(), QStringList { "Floating point division by zero." });
    QCOMPARE(statusBar()->currentMessage(), before);
}

void TestWaveWindow::allZeroDesignReportsOnce()
{
    InputTexts texts;
    // With no initial voltage every sample is 0, so the largest and smallest values coincide and
    // the value scale divides by a range of 0.
    texts.v1 = "0";
    m_state = designed(texts);

    QImage image = paint();
    // Each grab paints and fails again, yet the list must not grow: a fault is reported once per
    // design.
    for (int n = 0; n < 3; ++n) {
        image = paintBox()->grab().toImage();
        // The box opens after the paint, never inside it.
        QVERIFY(m_faults.size() <= 1);
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_faults, QStringList { "Floating point division by zero." });
    // The field is filled before the scale divides; nothing else is drawn.
    QCOMPARE(countColour(image, image.rect(), black), image.width() * image.height());
    // The paint fails before it gets to the caption, so the first title stays.
    QCOMPARE(m_window->windowTitle(), QString("Waveforms"));

    // A completed design allows one new report, even though the state is the same. The count rises
    // only after a paint and a turn of the event loop, as the next checks show step by step.
    m_window->designCompleted();
    QCOMPARE(m_faults.size(), 1);
    paintBox()->grab();
    QVERIFY(m_faults.size() == 1);
    QCoreApplication::processEvents();
    QCOMPARE(m_faults.size(), 2);
    QCOMPARE(m_faults.last(), QString("Floating point division by zero."));

    // A design with traces paints in full again.
    m_state = m_lowPass;
    m_window->designCompleted();
    paintBox()->grab();
    QCoreApplication::processEvents();
    // Still the two earlier faults: the good design added none.
    QCOMPARE(takeFaults().size(), 2);
    QCOMPARE(m_window->windowTitle(), QString("Mode 1:2 C-C"));
}

void TestWaveWindow::plotRepaintsOnce()
{
    paint();
    QCoreApplication::processEvents();
    QCOMPARE(m_window->windowTitle(), QString("Mode 1:2 C-C"));

    // A new design reaches the window only at its next paint, which Plot asks for.
    InputTexts texts;
    texts.k = "3";
    texts.l = "4";
    m_state = designed(texts);
    m_window->designCompleted();
    m_unit = 2;
    // Runs the event loop long enough for a repaint to happen if designCompleted had asked for
    // one.
    QTest::qWait(50);
    QCOMPARE(m_window->windowTitle(), QString("Mode 1:2 C-C"));
    // The unit is written into the state during synthesis, so an empty text proves that no paint
    // has worked on the new design yet.
    QCOMPARE(m_state.currentUnit, std::string());

    m_window->showAndRaise();
    // The repaint arrives through the event loop, so the title is polled instead of compared at
    // once.
    QTRY_COMPARE(m_window->windowTitle(), QString("Mode 3:4 C-C"));
    // The literal is split because a hex escape takes in every hex digit that follows, and the A
    // would become part of it.
    QCOMPARE(m_state.currentUnit,
             std::string("\xb5"
                         "A"));
}

QTEST_MAIN(TestWaveWindow)
#include "tst_wavewindow.moc"
