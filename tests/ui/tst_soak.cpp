// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: ten thousand design runs through the window's buttons and a thousand paints of the
// waveform window in one process, with the memory growing by no more than the log's own text.
#include "designrun.h"
#include "expectedreports.h"
#include "faultreport.h"
#include "programwindows.h"
#include "radiogroup.h"
#include "readinputs.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

#ifdef TAV4_SANITIZERS
// The sanitizer runtime's count of live heap bytes (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace {

const QStringList defaultReport = expected::fromLatin1(expected::defaultLowPassReport);

constexpr int designRuns = 10'000;
constexpr int paints = 1'000;
constexpr int runsPerPaint = designRuns / paints;
// Every 50 runs one stops on a fault (C1 = 0) and one is refused (l - k = 4).
constexpr int period = 50;
constexpr int faultAt = 7;
constexpr int refusalAt = 23;

// The memory the process holds, in bytes, read after the allocator has given its free pages
// back to the system: pages it merely keeps for reuse do not count, a leak or a cache that
// keeps growing does. The live heap bytes come from the allocator itself. Under
// AddressSanitizer only they are sound: its quarantine and shadow memory make up most of the
// resident memory there.
struct Memory
{
    qint64 resident = 0;
    qint64 heap = 0;
};

Memory memoryNow()
{
    Memory memory;
#ifdef TAV4_SANITIZERS
    __sanitizer_purge_allocator();
    memory.heap = qint64(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    memory.heap = qint64(info.uordblks + info.hblkhd);
#endif
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            memory.resident = fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
    }
    return memory;
}

QString mebibytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MiB");
}

class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The soak makes its own windows and counts its faults itself.
class TestSoak : public WindowTest
{
    Q_OBJECT

public:
    TestSoak()
        : WindowTest(PerTest::NoWindows)
    {
    }

private slots:
    void soak();
};

void TestSoak::soak()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    int faults = 0;
    QStringList faultTexts; // each different text once
    const FaultReporter previousReporter = setFaultReporter([&](const QString &text) {
        ++faults;
        if (!faultTexts.contains(text))
            faultTexts << text;
    });

    ProgramWindows windows;
    TFtav &main = windows.mainWindow();
    TFwave &wave = windows.waveWindow();
    // The control: a second log that gets the soak's lines and nothing else.
    DesignState controlState;
    TFtav control(controlState);

    QPushButton *const buttons[] = { main.Button1, main.Button2, main.Button3, main.Button4 };
    const std::vector<std::pair<int, int>> pairs[]
        = { listedPairs(TransferMode::EnergyInC1), listedPairs(TransferMode::EnergyInL1) };
    QWidget *paintBox = wave.findChild<QWidget *>(QStringLiteral("PaintBox1"));
    QVERIFY(paintBox);
    PaintCounter paintCounter;
    paintBox->installEventFilter(&paintCounter);

    int completed = 0;
    int refused = 0;
    const auto run = [&](int i) {
        const int mode = (i / 4) % 2;
        const auto [k, l] = pairs[mode][size_t(i / 8) % pairs[mode].size()];
        main.RGLC->setItemIndex(mode);
        main.RGr0->setItemIndex((i / 3) % 3);
        main.CBK->setEditText(QString::number(k));
        main.CBl->setEditText(QString::number(i % period == refusalAt ? k + 4 : l));
        main.EC1->setText(i % period == faultAt ? QStringLiteral("0") : QStringLiteral("1e-9"));
        const int linesBefore = main.Memo1->document()->blockCount();
        const int faultsBefore = faults;
        buttons[i % 4]->click();
        if (main.Bplot->isEnabled())
            ++completed;
        else if (faults == faultsBefore && main.Memo1->document()->blockCount() == linesBefore + 1)
            ++refused;
    };
    const auto paintAt = [&](int i) {
        wave.resize(200 + (i * 37) % 500, 120 + (i * 53) % 340);
        paintBox->repaint();
    };

    // Warm-up: every design in both modes, and paints up to the largest size, so that fonts,
    // caches and the backing store exist before the first measurement.
    run(0);
    QVERIFY(main.Bplot->isEnabled());
    main.Bplot->click();
    QVERIFY(QTest::qWaitForWindowExposed(&wave));
    for (int i = 1; i < 2 * period; ++i) {
        run(i);
        paintAt(i);
    }
    wave.resize(700, 460);
    paintBox->repaint();
    control.AddLine(QStringLiteral("warm-up"));
    completed = refused = faults = 0;
    faultTexts.clear();
    paintCounter.count = 0;
    const int firstSoakLine = main.Memo1->document()->blockCount();

    const Memory before = memoryNow();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < designRuns; ++i) {
        run(i);
        if (i % runsPerPaint == runsPerPaint - 1) {
            paintAt(i);
            QCOMPARE(paintBox->size(), wave.size() - QSize(0, 19));
        }
    }
    const qint64 soakTime = timer.elapsed();
    const Memory afterSoak = memoryNow();

    const int faultRuns = designRuns / period;
    QCOMPARE(faults, faultRuns);
    QCOMPARE(faultTexts, QStringList { QStringLiteral("Floating point division by zero.") });
    QCOMPARE(refused, designRuns / period);
    QCOMPARE(completed, designRuns - 2 * faultRuns);
    QCOMPARE(paintCounter.count, paints);
    const int soakLines = main.Memo1->document()->blockCount() - firstSoakLine;

    // What the log alone costs: the first eighth of the soak's lines, in the same order,
    // appended to a second log through the same AddLine, gives the cost of one character of
    // the log (its line breaks included). The soak may grow by that cost times the characters
    // it logged, and a margin of 4 MiB, which a leak of 420 bytes a run would use up. That
    // holds for the resident memory, whose cost per character stays the same to a thousandth
    // however long the log. The allocated bytes also count the unused room of arrays that the
    // document doubles as it grows, so that a sample's cost per character and the whole
    // log's differ by up to an eighth: their bound allows a quarter more. Under
    // AddressSanitizer that bound is the one left, and LeakSanitizer at exit does the rest.
    qint64 characters = 0;
    for (QTextBlock block = main.Memo1->document()->findBlockByNumber(firstSoakLine);
         block.isValid(); block = block.next())
        characters += block.length();
    qint64 sampleCharacters = 0;
    const Memory controlBefore = memoryNow();
    QTextBlock block = main.Memo1->document()->findBlockByNumber(firstSoakLine);
    for (int i = 0; i < soakLines / 8; ++i, block = block.next()) {
        const QString line = block.text();
        sampleCharacters += line.size() + 1;
        control.AddLine(line);
    }
    const Memory controlAfter = memoryNow();
    QCOMPARE(control.Memo1->document()->blockCount(), 33 + soakLines / 8);

    const double perCharacterResident
        = double(controlAfter.resident - controlBefore.resident) / double(sampleCharacters);
    const double perCharacterHeap
        = double(controlAfter.heap - controlBefore.heap) / double(sampleCharacters);
    const qint64 soakResident = afterSoak.resident - before.resident;
    const qint64 soakHeap = afterSoak.heap - before.heap;
    const auto logResident = qint64(perCharacterResident * double(characters));
    const auto logHeap = qint64(perCharacterHeap * double(characters));
    const QString figures
        = QStringLiteral("%1 runs and %2 paints in %3 ms; %4 log lines, %5 characters; resident "
                         "%6 (log %7, %8 bytes a character), heap %9 (log %10, %11 bytes)")
              .arg(designRuns)
              .arg(paints)
              .arg(soakTime)
              .arg(soakLines)
              .arg(characters)
              .arg(mebibytes(soakResident), mebibytes(logResident))
              .arg(perCharacterResident, 0, 'f', 2)
              .arg(mebibytes(soakHeap), mebibytes(logHeap))
              .arg(perCharacterHeap, 0, 'f', 2);
    qInfo("%s", qPrintable(figures));
    const qint64 margin = 4 << 20;
    QVERIFY2(soakHeap <= logHeap + logHeap / 4 + margin, qPrintable(figures));
#ifndef TAV4_SANITIZERS
    QVERIFY2(soakResident <= logResident + margin, qPrintable(figures));
#endif

    // And the program still works: a default design is exact and plots without a fault.
    faults = 0;
    main.RGLC->setItemIndex(0);
    main.RGr0->setItemIndex(1);
    main.CBK->setEditText(QStringLiteral("1"));
    main.CBl->setEditText(QStringLiteral("2"));
    main.Button1->click();
    QStringList lastReport;
    block = main.Memo1->document()->lastBlock();
    for (qsizetype i = 0; i < defaultReport.size(); ++i, block = block.previous())
        lastReport.prepend(block.text());
    QCOMPARE(lastReport, defaultReport);
    QVERIFY(main.Bplot->isEnabled());
    paintBox->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(faults, 0);
    QCOMPARE(wave.windowTitle(), QStringLiteral("Mode 1:2 C-C"));

    setFaultReporter(previousReporter);
    QDir::setCurrent(previousFolder);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
