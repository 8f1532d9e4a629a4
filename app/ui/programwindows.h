// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramWindows: the one design state and the two windows on it, wired as the program runs.
#pragma once

#include "designstate.h"
#include "mainwindow.h"
#include "wavewindow.h"

class DesignFileActions;
class PartsAction;

// The state exists before either window and outlives both; the main window is made first
// and the waveform window second, hidden, reading the unit from the main window's RGr0.
// The waveform window goes first on destruction.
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

private:
    DesignState m_state;
    TFtav Ftav;
    TFwave Fwave;
    PartsAction *m_parts; // owned by Ftav
    DesignFileActions *m_designFiles; // owned by Ftav
};

// The application's names, set once the application object exists: "tav4", and the desktop
// file that Wayland desktops match the windows to.
void nameApplication();
