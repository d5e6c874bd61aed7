// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// Where the grids of a printed booklet go. Pure arithmetic in twips over the printable area.
namespace BookletLayout {

// A grid's square box, and the band for its caption right under it.
struct Box {
    double x = 0, y = 0, size = 0;
    double captionY = 0, captionHeight = 0;
};

// The boxes of one page of puzzles, row by row.
std::vector<Box> PuzzleBoxes(double width, double height, int perPage);

// The boxes of every solution on one page, small, row by row.
std::vector<Box> SolutionBoxes(double width, double height, int count);

// The pages the puzzles take, the solution page excluded.
int PuzzlePages(int puzzles, int perPage);

}  // namespace BookletLayout
