// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "services/Squares.h"

// The checker's own view of a grid: digits and candidates, kept from the givens and from the
// steps it accepted. It shares nothing with the solver's board, so a fault in how the solver
// keeps its candidates shows as a disagreement instead of being repeated.
namespace StepCheck {

using Squares::Grid;
using Squares::Mask;

class Candidates {
public:
    // The candidates the givens leave; a given repeated in a unit leaves its peers without it.
    static Candidates FromGivens(const Grid& givens);
    // An empty grid with the candidates given square by square, for small cases.
    static Candidates FromMarks(const std::array<Mask, 81>& marks);

    int Value(int cell) const { return values_[cell]; }
    Mask Of(int cell) const { return cands_[cell]; }
    bool Has(int cell, int digit) const { return (cands_[cell] & Squares::DigitBit(digit)) != 0; }
    const Grid& Values() const { return values_; }
    const std::array<Mask, 81>& All() const { return cands_; }

    // Places the digit and strikes it from the square's peers.
    void Place(int cell, int digit);
    void Strike(int cell, int digit) {
        cands_[cell] &= static_cast<Mask>(~Squares::DigitBit(digit));
    }

    // The squares of a house that still hold the digit as a candidate, ascending.
    std::vector<int> CellsWith(int house, int digit) const;
    int CountIn(int house, int digit) const;
    // True when the digit is already placed in the house.
    bool PlacedIn(int house, int digit) const;

private:
    Grid values_{};
    std::array<Mask, 81> cands_{};
};

// Two different squares of one row, column or block.
constexpr bool Sees(int a, int b) {
    return a != b && Squares::SameUnit(a, b);
}

// The houses that hold every square of the list (none for an empty list).
std::vector<int> CommonHouses(const std::vector<int>& cells);

}  // namespace StepCheck
