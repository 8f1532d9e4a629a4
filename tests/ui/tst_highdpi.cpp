// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows at two device pixels per logical pixel: the layout of 96 dots per inch holds,
// and text and plot are drawn at the full device resolution.
#include "faultreport.h"
#include "programwindows.h"
#include "radiogroup.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The test runs itself once more with this option at a scale factor of 1; that run writes
// the layout and the window grabs into the folder it is given.
const char scaleOneOption[] = "--windows-at-scale-one";

// Both windows after the default low-pass design and Plot.
struct Windows
{
    Windows()
    {
        main.show();
        main.Button1->click();
        main.Bplot->click();
        exposed = QTest::qWaitForWindowExposed(&wave);
    }

    bool exposed = false;
    ProgramWindows windows;
    TFtav &main = windows.mainWindow();
    TFwave &wave = windows.waveWindow();
};

void describe(const QWidget *widget, const QString &path, QStringList &lines)
{
    // A window by its frame position: the frame's width is the window system's.
    const QRect r = widget->isWindow() ? QRect(widget->pos(), widget->size()) : widget->geometry();
    lines << QStringLiteral("%1 %2,%3 %4x%5")
                 .arg(path)
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height());
    int index = 0;
    for (const QObject *child : widget->children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (!control || control->isWindow())
            continue;
        const QString name = control->objectName().isEmpty()
            ? QStringLiteral("%1#%2").arg(control->metaObject()->className()).arg(index)
            : control->objectName();
        ++index;
        describe(control, path + QLatin1Char('/') + name, lines);
    }
}

// Every widget of both windows with its logical geometry, the inner widgets of the controls
// included.
QStringList layoutOf(const Windows &windows)
{
    QStringList lines;
    describe(&windows.main, windows.main.objectName(), lines);
    describe(&windows.wave, windows.wave.objectName(), lines);
    return lines;
}

int windowsAtScaleOne(const QString &folder)
{
    setFaultReporter([](const QString &text) { qFatal("fault: %s", qPrintable(text)); });
    if (!QDir::setCurrent(folder))
        return 1;
    Windows windows;
    if (!windows.exposed)
        return 1;
    QFile layout(QStringLiteral("layout.txt"));
    if (!layout.open(QIODevice::WriteOnly))
        return 1;
    layout.write(layoutOf(windows).join(QLatin1Char('\n')).toUtf8());
    layout.close();
    const bool saved = windows.main.grab().save(QStringLiteral("main.png"))
        && windows.wave.grab().save(QStringLiteral("wave.png"));
    return saved ? 0 : 1;
}

// Aligned 2 x 2 pixel blocks that are not of one colour: none in an image magnified from one
// device pixel per logical pixel.
int finerThanLogicalPixels(const QImage &image, const QRect &area)
{
    int blocks = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb first = image.pixel(x, y);
            if (image.pixel(x + 1, y) != first || image.pixel(x, y + 1) != first
                || image.pixel(x + 1, y + 1) != first)
                ++blocks;
        }
    }
    return blocks;
}

QRect deviceRect(const QWidget *control, const QWidget *window)
{
    const QRect logical(control->mapTo(window, QPoint(0, 0)), control->size());
    return { logical.topLeft() * 2, logical.size() * 2 };
}

} // namespace

// The windows are made once, at scale 2, for every test.
class TestHighDpi : public WindowTest
{
    Q_OBJECT

public:
    TestHighDpi()
        : WindowTest(PerTest::NoWindows)
    {
    }

private slots:
    void scaleFactor();
    void layoutAsAtScaleOne();
    void grabs_data();
    void grabs();
    void textsFit();
    void textAtDeviceResolution_data();
    void textAtDeviceResolution();
    void plotCrisp();

private:
    void setUpTestCase() override;
    void tearDownTestCase() override;

    QTemporaryDir m_folder;
    QStringList m_layoutAtScaleOne;
    QImage m_mainAtScaleOne;
    QImage m_waveAtScaleOne;
    std::unique_ptr<Windows> m_atScaleTwo;
};

void TestHighDpi::setUpTestCase()
{
    QVERIFY(m_folder.isValid());
    QProcess scaleOne;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    scaleOne.setProcessEnvironment(environment);
    scaleOne.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    scaleOne.start(QCoreApplication::applicationFilePath(),
                   { QString::fromLatin1(scaleOneOption), m_folder.path() });
    QVERIFY(scaleOne.waitForFinished(60000));
    QCOMPARE(scaleOne.exitStatus(), QProcess::NormalExit);
    QCOMPARE(scaleOne.exitCode(), 0);

    const QDir folder(m_folder.path());
    QFile layout(folder.filePath(QStringLiteral("layout.txt")));
    QVERIFY(layout.open(QIODevice::ReadOnly));
    m_layoutAtScaleOne = QString::fromUtf8(layout.readAll()).split(QLatin1Char('\n'));
    QVERIFY(m_mainAtScaleOne.load(folder.filePath(QStringLiteral("main.png"))));
    QVERIFY(m_waveAtScaleOne.load(folder.filePath(QStringLiteral("wave.png"))));

    QVERIFY(folder.mkdir(QStringLiteral("here")));
    QVERIFY(QDir::setCurrent(folder.filePath(QStringLiteral("here"))));
    m_atScaleTwo = std::make_unique<Windows>();
    QVERIFY(m_atScaleTwo->exposed);
    QCOMPARE(takeFaults(), QStringList());
}

void TestHighDpi::tearDownTestCase()
{
    m_atScaleTwo.reset();
}

void TestHighDpi::scaleFactor()
{
    QCOMPARE(m_atScaleTwo->main.devicePixelRatio(), 2.0);
    QCOMPARE(m_atScaleTwo->wave.devicePixelRatio(), 2.0);
    QVERIFY(m_atScaleTwo->main.Bplot->isEnabled());
    QVERIFY(m_atScaleTwo->wave.isVisible());
}

void TestHighDpi::layoutAsAtScaleOne()
{
    QCOMPARE(layoutOf(*m_atScaleTwo), m_layoutAtScaleOne);
}

void TestHighDpi::grabs_data()
{
    QTest::addColumn<bool>("main");
    QTest::newRow("main window") << true;
    QTest::newRow("waveform window") << false;
}

void TestHighDpi::grabs()
{
    QFETCH(bool, main);
    QWidget *window = main ? static_cast<QWidget *>(&m_atScaleTwo->main) : &m_atScaleTwo->wave;
    const QImage atScaleOne = main ? m_mainAtScaleOne : m_waveAtScaleOne;
    const QPixmap grab = window->grab();
    QCOMPARE(grab.devicePixelRatio(), 2.0);
    QCOMPARE(grab.size(), window->size() * 2);
    QCOMPARE(grab.size(), atScaleOne.size() * 2);
}

void TestHighDpi::textsFit()
{
    // Every caption fits its control at this scale as at scale 1, so none is cut off.
    for (const QLabel *label : m_atScaleTwo->main.findChildren<QLabel *>())
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    for (const QRadioButton *button : m_atScaleTwo->main.findChildren<QRadioButton *>())
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    for (const QPushButton *button : m_atScaleTwo->main.findChildren<QPushButton *>()) {
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(text <= button->width() - 4, qPrintable(button->objectName()));
    }
}

void TestHighDpi::textAtDeviceResolution_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("label") << "Label7";
    QTest::newRow("edit") << "EL2";
    QTest::newRow("button") << "Button1";
    QTest::newRow("log") << "Memo1";
    QTest::newRow("radio group") << "RGr0";
}

void TestHighDpi::textAtDeviceResolution()
{
    QFETCH(QString, control);
    auto *widget = m_atScaleTwo->main.findChild<QWidget *>(control);
    QVERIFY(widget);
    const QImage image = m_atScaleTwo->main.grab().toImage();
    // Drawn at 22 device pixels, not 11 magnified: the glyph edges fall between logical pixels.
    QVERIFY(finerThanLogicalPixels(image, deviceRect(widget, &m_atScaleTwo->main)) > 20);
}

void TestHighDpi::plotCrisp()
{
    QWidget *plot = m_atScaleTwo->wave.findChild<QWidget *>(QStringLiteral("PaintBox1"));
    QVERIFY(plot);
    const QImage image = plot->grab().toImage();
    QCOMPARE(image.size(), plot->size() * 2);
    // No smoothing anywhere: every pixel is one of the plot's colours.
    const QList<QRgb> colours { qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 0),
                                qRgb(255, 0, 0), qRgb(0, 255, 255) };
    int foreign = 0;
    // The outermost device column and row are left out: the background's outline, one
    // logical pixel wide, is centred on the pixel edge and covers only half of them.
    for (int y = 0; y < image.height() - 1; ++y)
        for (int x = 0; x < image.width() - 1; ++x)
            foreign += colours.contains(image.pixel(x, y) | 0xff000000) ? 0 : 1;
    QCOMPARE(foreign, 0);
    // The text column and the traces are drawn at the device resolution.
    QVERIFY(finerThanLogicalPixels(image, QRect(0, 20, 156, 400)) > 20);
    QVERIFY(finerThanLogicalPixels(image, QRect(162, 20, 760, 480)) > 20);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], scaleOneOption) == 0) {
        QApplication app(argc, argv);
        return windowsAtScaleOne(QString::fromLocal8Bit(argv[2]));
    }
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
