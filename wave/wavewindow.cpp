/*
 * Sets up the waveform window's title and geometry, and on request shows it in front of other
 * windows and schedules a repaint.
 */
#include "wavewindow.h"

TFwave::TFwave(DesignState &state, std::function<int()> currentUnitIndex, QWidget *parent)
    : QWidget(parent), m_state(state), m_currentUnitIndex(std::move(currentUnitIndex))
{
    setObjectName(QStringLiteral("Fwave"));
    setWindowTitle(QStringLiteral("Waveforms"));
    move(304, 268);
    resize(482, 300);
}

void TFwave::showAndRaise()
{
    show();
    raise();
    activateWindow();
    update();
}

void TFwave::designCompleted() { }
