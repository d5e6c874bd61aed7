// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "document/GridHost.h"

class MostRecentFilesClass;
class QMainWindow;
class QMdiArea;
class QPushButton;
class wGrid;

// What the commands and aids beside the frame's own (hints, play aids, booklets, checkpoints) ask
// of the main window, beyond what a grid window asks. The main window implements it and hands
// itself to each of them, so none of them names it.
class PlayFrame : public GridHost {
public:
    // The window itself: its menu bar, status bar and client area.
    virtual QMainWindow& Window() = 0;
    virtual QMdiArea* MdiArea() const = 0;

    // The active grid window (nullptr when none is) and every grid window.
    virtual wGrid* ActiveGrid() const = 0;
    virtual std::vector<wGrid*> Grids() const = 0;
    // A new grid window, created and loaded but not shown; the caption of a grid made from
    // nothing; showing a new window as the active one; every window fitted to the client area.
    virtual wGrid* NewGridWindow() = 0;
    virtual QString NextGridCaption() = 0;
    virtual void ShowGridWindow(wGrid* grid) = 0;
    virtual void FitGrids() = 0;

    // Inhibition entry into the current cell, as the palette's button makes it.
    virtual void cmdMask_Click(int index) = 0;
    // The palette's buttons of digit 0..9: values and inhibitions.
    virtual QPushButton* ValueButton(int digit) const = 0;
    virtual QPushButton* MaskButton(int digit) const = 0;

    // The check mark of "Mode Initialisation", and the three commands the welcome panel and a
    // pasted grid use.
    virtual bool InitialisationMode() const = 0;
    virtual void mnuGridConfig_Click() = 0;
    virtual void mnuFileCreate_Click() = 0;
    virtual void mnuFileNew_Click() = 0;

    virtual MostRecentFilesClass& RecentFiles() = 0;
    // A short note in the status bar; empty clears it.
    virtual void ShowMessage(const QString& text) = 0;

protected:
    ~PlayFrame() = default;
};
