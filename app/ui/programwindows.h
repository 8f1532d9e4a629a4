// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramWindows: the one design state and the two windows on it, wired as the program runs.
#pragma once

#include "designkinds.h"
#include "designlosses.h"
#include "designstate.h"
#include "mainwindow.h"
#include "toolaction.h"
#include "wavewindow.h"

#include <QObject>

#include <optional>

class DesignFileActions;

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
    // The losses of the design on screen, which the Tools dialogs share.
    DesignLosses &losses() { return m_losses; }
    // File > Open design, Save design and Save design as, owned by the main window.
    DesignFileActions &designFiles() { return *m_designFiles; }
    // The Tools menu item of the dialog class `Dialog` and its dialog (made on first use).
    template<class Dialog> Tool<Dialog> &tool()
    {
        for (ToolAction *each : Ftav.findChildren<ToolAction *>(Qt::FindDirectChildrenOnly))
            if (auto *found = dynamic_cast<Tool<Dialog> *>(each))
                return *found;
        qFatal("no such tool");
    }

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
    // A Tools menu item for `Dialog`, in the order of the calls; the dialog follows the
    // design on screen.
    template<class Dialog> Tool<Dialog> *addTool()
    {
        auto *tool = new Tool<Dialog>(ToolContext { Ftav, m_state, m_losses });
        followDesignOnScreen(static_cast<ToolAction *>(tool), &ToolAction::follow);
        return tool;
    }
    void connectWaveWindow();
    void connectDesignFiles();

    DesignState m_state;
    DesignLosses m_losses;
    TFtav Ftav;
    TFwave Fwave;
    DesignFileActions *m_designFiles; // owned by Ftav
};

// The application's names, set once the application object exists: "tav4", and the desktop
// file that Wayland desktops match the windows to.
void nameApplication();
