// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramWindows: the one design state and the two windows on it, wired as the program runs.
#pragma once

#include "designkinds.h"
#include "designstate.h"
#include "mainwindow.h"
#include "wavewindow.h"

#include <QObject>

#include <optional>

class CoilsAction;
class DesignFileActions;
class LossesAction;
class PartsAction;

// The state exists before either window and outlives both; the main window is made first
// and the waveform window second, hidden, reading the unit from the main window's RGr0.
// The waveform window goes first on destruction.
//
// This is the one place that knows every window: the main window's signals are connected
// here to the waveform window, the exports, the tools and the design-file actions.
class ProgramWindows
{
public:
    ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    DesignState &state() { return m_state; }
    TFtav &mainWindow() { return Ftav; }
    TFwave &waveWindow() { return Fwave; }
    // Tools > "Real parts…" of the main window and its dialog.
    PartsAction &partsAction() { return *m_parts; }
    // File > Open design, Save design and Save design as, owned by the main window.
    DesignFileActions &designFiles() { return *m_designFiles; }
    // Tools > "Coils…" of the main window and its dialog.
    CoilsAction &coilsAction() { return *m_coils; }
    // Tools > "Losses and quench…" of the main window and its dialog.
    LossesAction &lossesAction() { return *m_losses; }

private:
    // Calls `follow` of `receiver` with the design on screen whenever it changes: the kind when
    // a run completes, none when the inputs change after it.
    template<typename Receiver>
    void followDesignOnScreen(Receiver *receiver,
                              void (Receiver::*follow)(std::optional<DesignKind>))
    {
        QObject::connect(&Ftav, &TFtav::designCompleted, receiver,
                         [receiver, follow](DesignKind kind) { (receiver->*follow)(kind); });
        QObject::connect(&Ftav, &TFtav::designStale, receiver,
                         [receiver, follow] { (receiver->*follow)(std::nullopt); });
    }
    void connectWaveWindow();

    DesignState m_state;
    TFtav Ftav;
    TFwave Fwave;
    PartsAction *m_parts; // owned by Ftav
    DesignFileActions *m_designFiles; // owned by Ftav
    CoilsAction *m_coils; // owned by Ftav
    LossesAction *m_losses; // owned by Ftav
};

// The application's names, set once the application object exists: "tav4", and the desktop
// file that Wayland desktops match the windows to.
void nameApplication();
