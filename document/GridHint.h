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
    std::vector<Techniques::Removal> toggles;  // cells 1..81
    std::optional<Techniques::Step> step;      // for Kind::Step (cells 0..80)
};

// The board the player sees: values, and for each empty square the digits that are neither
// excluded by the automatic candidates nor inhibited.
Techniques::Board PlayerBoard(const GridDocument& document);

// The puzzle: the locked squares' digits.
Techniques::Grid Givens(const GridDocument& document);

Hint FindHint(const GridDocument& document);

// The rating of the givens ("Difficulté : 6,6 (chaîne AIC)"), or "" without a single solution.
std::string RatingText(const GridDocument& document);
std::string RatingText(const Techniques::Grid& givens);

// What the hint changes and the grid it was found on: a second press applies it only on the same
// grid (values, locks and inhibitions).
std::string StateKey(const GridDocument& document);

}  // namespace GridHint
