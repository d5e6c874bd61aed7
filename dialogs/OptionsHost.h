// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the preferences dialog asks of the window that owns it: to repaint every open grid in the
// colour table just stored. The main window implements it; an owner that does not has no grids
// to repaint.
class OptionsHost {
public:
    virtual void RepaintGrids() = 0;

protected:
    ~OptionsHost() = default;
};
