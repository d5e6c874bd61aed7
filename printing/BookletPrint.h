// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class PrintSurface;
class QWidget;

// Printing a booklet: puzzles at 1, 2, 4 or 6 a page, each numbered with its rating under it,
// and every solution on a last page in small print.
namespace BookletPrint {

struct Puzzle {
    std::array<std::uint8_t, 81> givens{};    // 0 empty
    std::array<std::uint8_t, 81> solution{};  // all 0 when unknown
    std::string rating;                       // "X-Wing, 412 points", or ""
};

// The caption under puzzle n (1-based).
std::string Caption(int number, const Puzzle& puzzle);

// One page of puzzles (page 0 holds the first perPage), or the solution page when page equals
// the number of puzzle pages. Width and height are the printable area in twips.
void DrawPage(PrintSurface& surface, double width, double height,
              const std::vector<Puzzle>& puzzles, int perPage, int page);

// Asks for the printer (and the PDF file) and prints the booklet; false when the player
// cancelled. Failures throw; the caller reports them.
bool Print(QWidget* owner, const std::vector<Puzzle>& puzzles, int perPage);

}  // namespace BookletPrint
