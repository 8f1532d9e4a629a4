// SPDX-License-Identifier: GPL-3.0-or-later
// ModeTableDialog: Tools > Mode table, a design over every pair of the mode, sortable, copied
// as CSV; a double-click takes a row's k and l into the main window.
#pragma once

#include "modetablemodel.h"
#include "tooldialog.h"

#include <QTimer>

class QComboBox;
class QPushButton;
class QSpinBox;
class QTableView;

// The table follows the main window: a completed run chooses its design, and every edit of
// an input that changes the rows (any but k and l) fills it anew.
class ModeTableDialog : public ToolDialog
{
    Q_OBJECT

public:
    static constexpr ToolFacts facts { u"&Mode table\u2026", "ModeTableAction", "ModeTableDialog",
                                       u"Mode table", ToolNeeds::Nothing };

    explicit ModeTableDialog(const ToolContext &context);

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
    QPushButton *Bcopy;
    QTableView *TVmodes;
    ModeTableModel *model() const { return m_model; }

    // The longest a slice of the fill may run before the window handles its events again, ms.
    static constexpr int sliceMilliseconds = 10;

signals:
    void filled();

protected:
    void compute() override;
    void clearResults() override;
    void designFollowed(std::optional<DesignKind> design) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void inputsEdited();
    void fillSlice();
    void showFillStatus();
    void showAllColumns();

    ModeTableModel *m_model;
    QTimer m_timer;
    DesignKind m_kind = DesignKind::LowPass;
    InputTexts m_texts;
    std::vector<MultiplierPair> m_pairs;
    size_t m_next = 0;
    bool m_filled = false; // the rows belong to m_kind, m_texts and m_pairs (or are coming)
};
