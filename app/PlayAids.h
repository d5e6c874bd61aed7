// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "document/GridDocument.h"

class ctrlCell;
class wGrid;
class PlayFrame;
class QAction;
class QLabel;
class QPushButton;
class QTimer;

// The main window's play aids: the "Surligner" switch, copying and pasting a grid as a puzzle
// line, the refusal reasons and the clock in the status bar, keyboard moves between the grid and
// the palette, and the first-game invitation in the empty area. Each is an addition beside the
// frame's own commands. The welcome panel stands in the empty area whenever no grid is open.
class PlayAids : public QObject {
    Q_OBJECT
public:
    explicit PlayAids(PlayFrame& frame);

    QAction* mnuGridHighlight = nullptr;
    QAction* mnuGridConflicts = nullptr;
    QAction* mnuGridPause = nullptr;
    QAction* mnuEditCopyGrid = nullptr;
    QAction* mnuEditPasteGrid = nullptr;

    // Why the digit `index` (0 clears) was refused in the cell, written in the status bar.
    void ShowRefusal(ctrlCell* cell, int index, Refusal refusal);
    // A short note in the status bar; empty clears it.
    void ShowMessage(const QString& text);
    QString Message() const;
    // The active grid's playing time as the status bar shows it ("" without a grid).
    QString ClockText() const;
    void UpdateClock();

    void mnuGridHighlight_Click();
    // "Signaler les conflits": digits that repeat one of their units drawn in the error colour.
    void mnuGridConflicts_Click();
    // "Pause" (the Pause key): covers the active grid and stops its clock, or uncovers it.
    void mnuGridPause_Click();
    // Another program took the focus (true) or gave it back: every clock stops or goes on.
    void SetInBackground(bool background);
    void mnuEditCopyGrid_Click();
    void mnuEditPasteGrid_Click();
    // A new grid window whose givens are the puzzle of the text; a message box and no window for
    // a text that is no puzzle or whose givens repeat a digit. True when a window opened.
    bool PasteGrid(const QString& text);

    // Ctrl+digit: the inhibition button of the digit, pressed when it is enabled; otherwise a
    // beep and the reason in the status bar.
    void MaskKey(int digit);
    // Focus to the first (forward) or last enabled palette button.
    void FocusPalette(bool forward);

    // The welcome panel, shown in the empty area while no grid window is; Return presses its
    // default button "Générer une grille", and "Reprendre « ... »" opens the most recent file
    // when there is one.
    QFrame* Invitation() const { return mInvitation; }
    // Shows the panel, with the recent file of the moment, when no grid window is shown; hides
    // it otherwise.
    void UpdateInvitation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void BuildStatusPanels();
    void BuildInvitation();
    void PlaceInvitation();
    // The palette buttons that take the focus by Tab, in order: values 0..9, then masks 0..9.
    std::vector<QPushButton*> FocusStops() const;
    // Tab from a palette button: the next stop, or back to the grid past the last one.
    void MoveFromButton(QPushButton* button, bool forward);
    void FocusGrid();
    void SetMinimised(bool minimised);

    PlayFrame& mMain;
    QLabel* mMessage = nullptr;
    QLabel* mClock = nullptr;
    QTimer* mClockTimer = nullptr;
    QTimer* mMessageTimer = nullptr;
    QPointer<QFrame> mInvitation;
    QPushButton* mCreate = nullptr;
    QPushButton* mResume = nullptr;
    bool mBackground = false;
};
