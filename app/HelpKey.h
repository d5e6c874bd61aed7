// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

// F1 anywhere in the program opens the help page of the window it was pressed in: the integer
// dynamic property "helpContext" of the focused widget or of one of its parents up to its
// window (a dialog sets it on itself), else of the active modal dialog or window. Without one,
// the table of contents. The page opens through the platform layer's ShowHelp, which the program
// points at wHelp::ShowContext.
void InstallHelpKey(QApplication& app);
