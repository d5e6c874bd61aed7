// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Candidates.h"
#include "engine/Techniques.h"

// Walks the solver's path through a puzzle and checks every step on a grid of its own: the
// placement is the solution's digit, no removal strikes it, every removed candidate was there,
// the named pattern is that pattern, and no technique earlier in the table had anything to do.
namespace StepCheck {

using Techniques::Step;
using Techniques::Technique;

// What the givens are: the solution of the checker's own search and whether it is the only one.
struct Puzzle {
    Grid givens{};
    Grid solution{};
    bool unique = false;
};

// The faults of one step on the grid before it (empty when the step holds). Uniqueness
// techniques are refused on givens with more than one solution.
std::vector<std::string> CheckStep(const Candidates& before, const Puzzle& puzzle, const Step& s);

// The same without the search for a simpler technique: what is wrong with the step itself.
std::vector<std::string> PatternFaults(const Candidates& before, const Puzzle& puzzle,
                                       const Step& s);
// True for the fault of a sound step that had a simpler technique before it.
bool IsSimplerFault(const std::string& what);

// The first technique earlier in the table than `t` that the grid offers, said as a witness.
std::optional<std::string> SimplerAvailable(const Candidates& g, const Puzzle& puzzle, Technique t);
// True when the checker has its own existence search of the technique.
bool CanSearch(Technique t);

struct Fault {
    int step = 0;  // 1 for the first step
    Technique technique = Technique::NakedSingle;
    std::string what;
};

struct PuzzleCheck {
    bool solvable = false;
    bool unique = false;
    bool finished = false;  // the path reached the solution
    int steps = 0;
    // The walk stops at the first step that is wrong; one that is sound but had a simpler
    // technique before it is reported and taken.
    std::vector<Fault> faults;
    std::array<int, Techniques::TechniqueCount> used{};
    int simplerUnsearched = 0;  // steps after a technique the checker cannot search for
};

// The solver's choice of step on its own board (the solution is passed for its last resort).
using StepSource = std::function<std::optional<Step>(const Techniques::Board&, const Grid*)>;
StepSource SolverSteps();

// Checks every step of the path from the givens. Its own candidates and the solver's board are
// compared after each step, so a step that does more or less than it says shows too.
PuzzleCheck CheckPuzzle(const Grid& givens, const StepSource& next = SolverSteps());

}  // namespace StepCheck
