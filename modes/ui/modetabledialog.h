// SPDX-License-Identifier: GPL-3.0-or-later
// ModeTableDialog: Tools > Mode table, a design over every pair of the mode, sortable, copied
// as CSV; a double-click takes a row's k and l into the main window.
#pragma once

#include "modetablemodel.h"

#include <QDialog>
#include <QTimer>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class TFtav;

class ModeTableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ModeTableDialog(TFtav &main, QWidget *parent = nullptr);

    // Starts filling the table anew from the main window's inputs as they are now; the rows
    // come in slices between the window's events.
    void fill();
    bool filling() const { return m_timer.isActive(); }

    // Puts the pair of the row shown at `row` into CBK and CBl, as choosing them from the lists
    // would (typing them where a list lacks the value).
    void takePair(int row);
    // The table in the order shown, as CSV on the clipboard.
    void copyCsv();

    QComboBox *CBdesign;
    QSpinBox *SEmaxL;
    QPushButton *Bfill;
    QPushButton *Bcopy;
    QLabel *Lstatus;
    QTableView *TVmodes;
    ModeTableModel *model() const { return m_model; }

    // The longest a slice of the fill may run before the window handles its events again, ms.
    static constexpr int sliceMilliseconds = 10;

signals:
    void filled();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void fillSlice();
    void showStatus();

    TFtav &m_main;
    ModeTableModel *m_model;
    QTimer m_timer;
    DesignKind m_kind = DesignKind::LowPass;
    InputTexts m_texts;
    std::vector<MultiplierPair> m_pairs;
    size_t m_next = 0;
};
