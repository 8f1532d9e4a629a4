// TFwave: the waveform window that Plot shows.
#pragma once

#include "designstate.h"

#include <QWidget>

#include <functional>

class TFwave : public QWidget
{
    Q_OBJECT

public:
    // currentUnitIndex reads the main window's RGr0 selection at every paint.
    TFwave(DesignState &state, std::function<int()> currentUnitIndex, QWidget *parent = nullptr);

    // Plot: shows the window, brings it to the front and asks for one repaint.
    void showAndRaise();
    // A design run completed: a paint fault of the new state is reported again.
    void designCompleted();

private:
    DesignState &m_state;
    std::function<int()> m_currentUnitIndex;
};
