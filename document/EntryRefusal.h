// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "services/Squares.h"

// Why a digit typed into a square is refused, in words the player reads in the status bar.
namespace EntryRefusal {

enum class Kind { None, Locked, Row, Column, Block, Inhibited, SameValue };

struct Reason {
    Kind kind = Kind::None;
    int digit = 0;  // the digit refused
    int unit = 0;   // Row, Column, Block: its number 1..9
};

// The values of squares 1..81 at indexes 0..80 (0 empty).
using Values = Squares::Grid;

// The first other square of the row, then the column, then the block of square `index` (1..81)
// that already holds `digit`; SameValue when only the square itself holds it; None otherwise.
Reason FindConflict(const Values& values, int index, int digit);

// "5 est déjà dans la ligne 3", "case verrouillée", ...; empty for None.
std::string Text(const Reason& reason);

}  // namespace EntryRefusal
