// SPDX-License-Identifier: GPL-3.0-or-later
// The plot as a picture: the PNG is the window's drawing pixel for pixel, the SVG draws the
// same picture, Ctrl+S of the waveform window saves it, a paint fault writes nothing; the
// tav4 command, which opens the paint code only for a picture, draws the window's pixels too.
#include "designs.h"
#include "plotpicture.h"
#include "radiogroup.h"
#include "savefilechooser.h"
#include "windowtest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels whose colour differs in any channel by more than `tolerance`.
int differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > tolerance
                    || std::abs(qGreen(p) - qGreen(q)) > tolerance
                    || std::abs(qBlue(p) - qBlue(q)) > tolerance
                ? 1
                : 0;
        }
    }
    return count;
}

} // namespace

class TestPlotPicture : public WindowTest
{
    Q_OBJECT

private slots:
    void pngIsTheWindow_data();
    void pngIsTheWindow();
    void commandLinePngIsTheWindow_data();
    void commandLinePngIsTheWindow();
    void svgDrawsTheSamePicture();
    void formatsByName_data();
    void formatsByName();
    void ctrlSSavesThePlot();
    void paintFaultWritesNothing();

private:
    void tearDown() override;
};

void TestPlotPicture::tearDown()
{
    setSaveFileChooser({});
}

void TestPlotPicture::pngIsTheWindow_data()
{
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QSize>("windowSize");
    // clang-format off
    QTest::newRow("low-pass at the design size")  << 1 << 1 << QSize(482, 300);
    QTest::newRow("transformer, larger, in uA")   << 4 << 2 << QSize(700, 420);
    QTest::newRow("symmetrical, small, in A")     << 3 << 0 << QSize(300, 200);
    // clang-format on
}

void TestPlotPicture::pngIsTheWindow()
{
    QFETCH(int, design);
    QFETCH(int, unit);
    QFETCH(QSize, windowSize);
    m_main->RGr0->setItemIndex(unit);
    designButton(design)->click();
    m_main->Bplot->click();
    m_wave->resize(windowSize);
    QVERIFY(QTest::qWaitForWindowExposed(m_wave));
    QWidget *paintBox = m_wave->findChild<QWidget *>("PaintBox1");
    const QImage grab = paintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(m_wave->plotSize(), paintBox->size());
    const DesignState before = *m_state;
    const QImage png = QImage::fromData(
        QByteArray::fromStdString(m_wave->plotPicture(PictureFormat::Png, m_wave->plotSize())),
        "PNG");
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), grab);
    // The picture is painted on a copy: the plot values of the window's paint stay.
    QCOMPARE(m_state->v2RmsToPeak, before.v2RmsToPeak);
    QCOMPARE(m_state->currentUnit, before.currentUnit);
}

void TestPlotPicture::commandLinePngIsTheWindow_data()
{
    QTest::addColumn<int>("design");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("currents");
    QTest::addColumn<QSize>("windowSize");
    // clang-format off
    QTest::newRow("low-pass at the design size") << 1 << "lowpass"     << 1 << "mA" << QSize(482, 300);
    QTest::newRow("transformer, larger, in uA")  << 4 << "transformer" << 2 << "uA" << QSize(700, 420);
    // clang-format on
}

// The picture of `tav4 design --png`, drawn in a process of its own by the library that the
// command opens, against the window's own paint of the same design.
void TestPlotPicture::commandLinePngIsTheWindow()
{
    QFETCH(int, design);
    QFETCH(QString, name);
    QFETCH(int, unit);
    QFETCH(QString, currents);
    QFETCH(QSize, windowSize);
    m_main->RGr0->setItemIndex(unit);
    designButton(design)->click();
    m_main->Bplot->click();
    m_wave->resize(windowSize);
    QVERIFY(QTest::qWaitForWindowExposed(m_wave));
    QWidget *paintBox = m_wave->findChild<QWidget *>("PaintBox1");
    const QImage grab = paintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QString size = QStringLiteral("%1x%2").arg(grab.width()).arg(grab.height());
    QProcess tav4;
    tav4.setWorkingDirectory(scratchFolder());
    tav4.start(QStringLiteral(TAV4_BINARY),
               { "design", name, "--currents", currents, "--no-value-file", "--png", "cli.png",
                 "--size", size });
    QVERIFY(tav4.waitForFinished(20000));
    QCOMPARE(tav4.readAllStandardError(), QByteArray());
    QCOMPARE(tav4.exitCode(), 0);
    const QImage png = QImage::fromData(contents(QDir(scratchFolder()).filePath("cli.png")), "PNG");
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), grab);
}

// The SVG reads as a drawing of the plot's size, and rsvg-convert draws it as the PNG shows
// it, up to the edges of lines and glyphs that each renderer smooths its own way.
void TestPlotPicture::svgDrawsTheSamePicture()
{
    const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
    if (rsvg.isEmpty())
        QFAIL("rsvg-convert is not installed (Debian package librsvg2-bin, "
              "tools/install-deps.sh test)");
    m_main->Button1->click();
    const QSize size = defaultPlotSize;
    const QByteArray svg = QByteArray::fromStdString(
        plotPicture(PictureFormat::Svg, *m_state, CurrentUnit::Milliamperes, size));
    QVERIFY(svg.contains("width=\"482"));
    QVERIFY(svg.contains("viewBox=\"0 0 482 281\""));

    QProcess convert;
    convert.start(rsvg, { "--format=png" });
    QVERIFY(convert.waitForStarted());
    convert.write(svg);
    convert.closeWriteChannel();
    QVERIFY(convert.waitForFinished(20000));
    QCOMPARE(convert.exitCode(), 0);
    const QImage drawn = QImage::fromData(convert.readAllStandardOutput(), "PNG")
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), size);
    const QImage png = plotImage(*m_state, CurrentUnit::Milliamperes, size);
    // Compared a quarter of the size: each renderer puts the edges of a one-pixel line and of
    // a glyph on its own side of the pixel edge.
    const QSize reduced = size / 4;
    const QImage a = drawn.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = png.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int pixels = reduced.width() * reduced.height();
    const int differing = differingPixels(a, b, 40);
    qInfo("%d of %d pixels differ", differing, pixels);
    QVERIFY2(differing <= pixels / 100, qPrintable(QString::number(differing)));
}

void TestPlotPicture::formatsByName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // -1: none
    // clang-format off
    QTest::newRow("png")               << "/tmp/a.png"   << int(PictureFormat::Png);
    QTest::newRow("SVG in capitals")   << "b.SVG"        << int(PictureFormat::Svg);
    QTest::newRow("no suffix")         << "plot"         << -1;
    QTest::newRow("dot in the folder") << "/tmp/x.svg/p" << -1;
    QTest::newRow("other suffix")      << "p.jpg"        << -1;
    // clang-format on
}

void TestPlotPicture::formatsByName()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    const std::optional<PictureFormat> found = pictureFormatOf(path.toStdString());
    QCOMPARE(found ? int(*found) : -1, format);
}

void TestPlotPicture::ctrlSSavesThePlot()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("plot.png");
    setSaveFileChooser([&](const SaveFileQuestion &, const QString &) {
        return SaveFileAnswer { path, QString() };
    });
    m_main->Button1->click();
    m_main->Bplot->click();
    QVERIFY(QTest::qWaitForWindowActive(m_wave));
    QTest::keyClick(m_wave, Qt::Key_S, Qt::ControlModifier);
    const QImage saved = QImage::fromData(contents(path), "PNG");
    QCOMPARE(saved.size(), QSize(482, 281));

    // Not while Plot is disabled.
    QVERIFY(QFile::remove(path));
    m_main->EL2->setText("1");
    QTest::keyClick(m_wave, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!QFile::exists(path));
}

void TestPlotPicture::paintFaultWritesNothing()
{
    InputTexts texts;
    texts.v1 = "0";
    DesignState state;
    QVERIFY(runLowPassDesign(state, texts, discardLines, { false, {} }));
    for (const PictureFormat format : { PictureFormat::Png, PictureFormat::Svg }) {
        try {
            plotPicture(format, state, CurrentUnit::Milliamperes, defaultPlotSize);
            QFAIL("a picture of a plot whose scale divides by zero");
        } catch (const FloatFault &fault) {
            QCOMPARE(fault.message(), std::string("Floating point division by zero"));
        }
    }
    QCOMPARE(state.currentUnit, std::string());
}

QTEST_MAIN(TestPlotPicture)
#include "tst_plotpicture.moc"
