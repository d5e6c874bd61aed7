// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <array>
#include <functional>

class QBoxLayout;
class QWidget;

// The button row of the program's dialogs, at the bottom right: element 1 "Ok" (the default
// button) and element 0 "Annuler". A click calls click(index).
std::array<QPushButton*, 2> AddCommandButtons(QWidget* dialog, QBoxLayout* column,
                                              std::function<void(int)> click);
