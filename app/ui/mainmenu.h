// SPDX-License-Identifier: GPL-3.0-or-later
// MainMenu: the main window's menu bar: File, an optional Tools menu, and Help.
#pragma once

#include <QObject>

class ExportActions;
class QMenu;
class TFtav;

class MainMenu : public QObject
{
    Q_OBJECT

public:
    // Builds the bar of `window`: File (the exports, then Quit, Ctrl+Q) and Help (About tav4).
    explicit MainMenu(TFtav &window);

    QMenu *fileMenu() const { return m_file; }
    // Made on first use, between File and Help.
    QMenu *toolsMenu();
    ExportActions *exports() const { return m_exports; }

    // Pixels the bar takes above the client area; 0 where the desktop shows the menu itself.
    int barHeight() const;

    // The text of the About box: name, version, what the program does and its licence.
    static QString aboutText();
    // The About box shows this paragraph after aboutText(); empty for none.
    void setAboutNote(const QString &note) { m_aboutNote = note; }
    // What the About box shows now.
    QString aboutBoxText() const;

protected:
    // The bar shows the tooltip set on a menu's title, which a menu bar does not by itself.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void about();

    TFtav &m_window;
    QMenu *m_file;
    QMenu *m_tools = nullptr;
    QMenu *m_help;
    ExportActions *m_exports;
    QString m_aboutNote;
};
