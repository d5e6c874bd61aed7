// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "engine/RatedGenerator.h"
#include "printing/BookletPrint.h"

class QWidget;
class wGrid;
class PlayFrame;

// "Imprimer un carnet..." of the File menu: puzzles generated at a level or taken from the open
// grids, printed as a booklet with their ratings and, on the last page, their solutions.
namespace BookletCommand {

// Generates count puzzles behind the progress window: at one of the program's levels (by clue
// count or by band, as the preferences say), or in the band Expert or Diabolical; fewer when the
// player stopped it or a generation was abandoned.
std::vector<BookletPrint::Puzzle> Generate(QWidget* owner, RatedGenerator::Band band, int count);

// The puzzle of a grid window: its locked squares, their solution and their rating.
BookletPrint::Puzzle FromGrid(const wGrid& grid);

// The command: asks for the booklet, gathers the puzzles, then prints.
void Run(PlayFrame& frame);

}  // namespace BookletCommand
