// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;
class ctrlCell;
class wGrid;

// What a grid window asks of the frame that holds it: the two help-digit modes, the program's
// current cell, value entry, printing, the status line, the frame's caption and the owner of the
// dialogs it opens. The frame implements it and passes itself to each window it makes, so a grid
// window never names the frame. A window made without a host asks Current() at each call, and does
// without one when there is none.
class GridHost {
public:
    // The check mark of "Masquer les &Chiffres d'aide".
    virtual bool HelpDigitsHidden() const = 0;
    // The check mark of "&Chiffres d'aide manuels".
    virtual bool ManualHelpDigits() const = 0;

    // The program's current cell view; writing it refreshes the palette.
    virtual ctrlCell* Cell() const = 0;
    virtual void SetCell(ctrlCell* cell) = 0;
    // Refreshes the palette from the current cell.
    virtual void UpdateColors() = 0;
    // Value entry into the current cell (0 clears it), with its rules and its journal record.
    virtual void cmdValue_Click(int index) = 0;

    // The status line's path panel and the frame's caption.
    virtual void SetStatusPath(const QString& path) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Prints the grid of the window (asks for the printer first).
    virtual void PrintGrid(wGrid& grid) = 0;
    // The window that owns the save dialog and the progress window.
    virtual QWidget* DialogOwner() = 0;

    // Keyboard play: a press of the palette's inhibition button for the digit, refused like a
    // click on a disabled button, and the focus handed to the palette. A frame without a
    // palette ignores both.
    virtual void MaskKey(int /*digit*/) {}
    virtual void FocusPalette(bool /*forward*/) {}

    // The host of windows made without one: the last host registered and not yet withdrawn.
    static GridHost* Current();
    static void Register(GridHost* host);
    static void Withdraw(GridHost* host);

protected:
    ~GridHost() = default;
};
