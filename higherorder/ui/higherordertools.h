// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Tools > Higher-order networks and its dialog, made on first use.
#pragma once

#include <QObject>

class HigherOrderDialog;
class QAction;
class TFtav;

class HigherOrderTools : public QObject
{
    Q_OBJECT

public:
    explicit HigherOrderTools(TFtav &main);
    QAction *action() const { return m_action; }
    HigherOrderDialog *show();

private:
    TFtav &m_main;
    QAction *m_action;
    HigherOrderDialog *m_dialog = nullptr;
};
