// SPDX-License-Identifier: GPL-3.0-or-later
#include "wavewindow.h"

#include "atomicfile.h"
#include "faultreport.h"
#include "fonts.h"
#include "paintbox.h"
#include "plotscene.h"
#include "savefilechooser.h"

#include <QAction>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <string>

// Hosts the waveform plot in a window with a status bar beneath it. Each paint of the box has the
// plot object synthesize and draw the traces from the shared design state, which also leaves
// behind the pixel mapping that a later mouse click uses for its status bar readout. Saving
// renders the same plot to a picture at the box's current size. A paint fault is queued for
// reporting once, and stays quiet until designCompleted clears the flag.
TFwave::TFwave(DesignState &state, std::function<CurrentUnit()> currentUnit, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_currentUnit(std::move(currentUnit))
    , PaintBox1(new PaintBox(this))
    , SBwave(new QStatusBar(this))
    , m_savePlot(new QAction(QStringLiteral("Save plot as SVG/PNG\u2026"), this))
{
    setObjectName(QStringLiteral("Fwave"));
    setWindowTitle(QStringLiteral("Waveforms"));
    setFont(formFont());
    move(304, 268);
    resize(482, 300);

    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setAccessibleName(QStringLiteral("Waveforms plot"));
    PaintBox1->setPaintHandler([this] { PaintBox1Paint(); });
    PaintBox1->setMouseDownHandler([this](Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                          int x,
                                          int y) { PaintBox1MouseDown(button, shift, x, y); });
    SBwave->setObjectName(QStringLiteral("SBwave"));
    // The fixed height leaves the rest to the plot, which alone has a stretch factor: at 482 x 300
    // the box gets 300 - 19 = 281 rows.
    SBwave->setFixedHeight(19);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PaintBox1, 1);
    layout->addWidget(SBwave);

    m_savePlot->setObjectName(QStringLiteral("SavePlotAction"));
    m_savePlot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_savePlot->setEnabled(false);
    addAction(m_savePlot);
    connect(m_savePlot, &QAction::triggered, this, &TFwave::savePlot);
}

QSize TFwave::plotSize()
{
    // A window never shown has not laid out its drawing area yet.
    layout()->activate();
    return PaintBox1->size();
}

std::string TFwave::plotPicture(PictureFormat format, QSize size) const
{
    // The leading :: picks the free function; without it the name would resolve to this member.
    return ::plotPicture(format, m_state, m_currentUnit(), size, m_plot);
}

void TFwave::savePlot()
{
    const QString png = QStringLiteral("PNG picture (*.png)");
    const QString svg = QStringLiteral("SVG drawing (*.svg)");
    const SaveFileAnswer answer = chooseSaveFile(
        this, { QStringLiteral("Save plot"), QStringLiteral("waveforms.png"), { png, svg } });
    if (answer.path.isEmpty())
        return;
    std::string path = answer.path.toStdString();
    std::optional<PictureFormat> format = pictureFormatOf(path);
    if (!format) {
        // The filter counts only when the name's suffix gives no format: "plot" with the SVG
        // filter is saved as "plot.svg".
        format = answer.filter == svg ? PictureFormat::Svg : PictureFormat::Png;
        path += *format == PictureFormat::Svg ? ".svg" : ".png";
    }
    // The picture is complete before the write begins, so a paint fault leaves an existing file
    // untouched.
    runGuarded([&] { writeFileAtomically(path, plotPicture(*format, plotSize())); });
}

void TFwave::showAndRaise()
{
    show();
    raise();
    activateWindow();
    // Raising a covered window does not repaint it on every desktop; without this paint it
    // would keep showing the previous design.
    update();
}

void TFwave::designCompleted()
{
    m_paintFaultReported = false;
}

void TFwave::PaintBox1Paint()
{
    QPainter canvas(PaintBox1);
    try {
        m_plot.paint(canvas, PaintBox1->size(), m_state, m_currentUnit());
        // Set after the paint, which writes the plot values into the state; a fault skips this and
        // keeps the old title.
        setWindowTitle(QString::fromLatin1(plotCaption(m_state)));
    } catch (const Fault &fault) {
        if (m_paintFaultReported)
            return;
        m_paintFaultReported = true;
        // The box is modal and its own event loop repaints this window: open it only once
        // the paint has returned.
        QMetaObject::invokeMethod(
            this, [message = fault.message()] { reportFault(message); }, Qt::QueuedConnection);
    }
}

void TFwave::PaintBox1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    runGuarded([&] {
        const std::string text
            = plotReadout({ m_plot.ax(), m_plot.bx(), m_plot.ay(), m_plot.by() }, m_state, x, y);
        SBwave->showMessage(QString::fromLatin1(text));
    });
}
