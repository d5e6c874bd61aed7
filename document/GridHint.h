// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Techniques.h"

class GridDocument;

// The hint for a grid: the first thing a player should look at, from the givens, the entries and
// the candidates as the player sees them (the automatic ones less the inhibitions, or in manual
// mode the squares' own marks). Standard C++ only.
namespace GridHint {

enum class Kind {
    Solved,      // every square holds a value and none is wrong
    NoSolution,  // the givens have no solution
    WrongEntry,  // an entry differs from the solution: clear it
    WrongMark,   // the solution's digit of a square was ruled out: allow it again
    StaleMarks,  // a square the next step looks at shows marks its units' digits exclude
    Step,        // a step of a technique
};

struct Hint {
    Kind kind = Kind::Solved;
    std::string text;          // for the status line, in French
    std::vector<int> squares;  // the squares to show, 1..81: the pattern of a step
    std::vector<int> targets;  // the squares the hint changes, 1..81
    // What applying it does: a value (0 clears) into a square, and inhibitions toggled.
    int valueSquare = 0;
    int value = 0;
    int erased = 0;  // for Kind::WrongEntry: the wrong digit the value entry clears
    std::vector<Techniques::Removal> toggles;  // cells 1..81
    std::optional<Techniques::Step> step;      // for Kind::Step (cells 0..80)
};

// The board the player sees: values, and for each empty square the digits that are neither
// excluded by the automatic candidates nor inhibited.
Techniques::Board PlayerBoard(const GridDocument& document);

// The puzzle: the locked squares' digits.
Techniques::Grid Givens(const GridDocument& document);

// The marks a square shows (its candidates less its inhibitions; in manual mode every digit
// the player has not struck) that a digit of its row, column or block excludes; 0 for a filled
// square. Only manual marks can be such.
Techniques::Mask StaleMarks(const GridDocument& document, int square);

Hint FindHint(const GridDocument& document);

// What applying the hint did, in French: "Le 5 de L1C2 a été effacé.", "Le 8 a été placé en
// L3C3.", "Marques ôtées : 4 et 7 en L7C1, 4 en L7C2."
std::string AppliedText(const Hint& hint);

// The rating of the givens ("Difficulté : 6,6 (chaîne AIC)"), or "" without a single solution.
std::string RatingText(const GridDocument& document);
std::string RatingText(const Techniques::Grid& givens);

// What the hint changes and the grid it was found on: a second press applies it only on the same
// grid (values, locks and inhibitions).
std::string StateKey(const GridDocument& document);

}  // namespace GridHint
