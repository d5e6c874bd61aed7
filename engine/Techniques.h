// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Squares.h"

// A logical solver that reasons like a player: each technique looks at the candidates and returns
// the step it found, so hints can say why and a grid can be rated by what it needs. Deterministic;
// the randomized engine stays the program's solver and generator.
namespace Techniques {

// Squares 1..81 at indexes 0..80: 0 empty, 1..9 a digit.
using Grid = Squares::Grid;

// Candidate digits of a square: bit d - 1 for digit d.
using Mask = std::uint16_t;
inline constexpr Mask AllDigits = 0x1FF;
constexpr Mask Bit(int digit) {
    return static_cast<Mask>(1u << (digit - 1));
}

// From the simplest to the hardest; a solver tries them in this order.
enum class Technique : std::uint8_t {
    NakedSingle,
    HiddenSingle,
    Pointing,
    Claiming,
    NakedPair,
    XWing,
    HiddenPair,
    NakedTriple,
    Swordfish,
    HiddenTriple,
    XYWing,
    XYZWing,
    WWing,
    SimpleColouring,
    UniqueRectangle1,
    NakedQuad,
    Jellyfish,
    HiddenQuad,
    Guess,
};
inline constexpr int TechniqueCount = static_cast<int>(Technique::Guess) + 1;

// The French name shown to the player ("Paire cachée").
std::string_view Name(Technique t);
// A short ASCII key for the command line ("hidden-pair").
std::string_view Key(Technique t);
std::optional<Technique> FromKey(std::string_view key);
// Points one step of the technique adds to a rating.
int Score(Technique t);

// Houses 0..8 are the rows, 9..17 the columns, 18..26 the blocks.
enum class HouseKind : std::uint8_t { Row, Column, Block };
HouseKind KindOf(int house);
int NumberOf(int house);  // 1..9 within its kind
const std::array<int, 9>& HouseCells(int house);

struct Removal {
    int cell = 0;  // 0..80
    int digit = 0;
    bool operator==(const Removal&) const = default;
};

// One step: what the technique looked at and what it concludes.
struct Step {
    Technique technique = Technique::NakedSingle;
    std::vector<int> cells;   // the squares of the pattern, 0..80
    Mask digits = 0;          // the candidates the pattern is about
    std::vector<int> houses;  // the houses the pattern lives in (for fish: base then cover)
    int placeCell = -1;       // a square that gets a digit, or -1
    int placeDigit = 0;
    std::vector<Removal> removals;  // candidates ruled out
    bool operator==(const Step&) const = default;
};

// A grid under reasoning: its digits and the candidates of its empty squares.
struct Board {
    Grid values{};
    std::array<Mask, 81> candidates{};  // 0 for a filled square
};

// The candidates the digits leave (a digit excludes itself from its row, column and block).
Board FromGrid(const Grid& values);
// The same digits with candidates given square by square (the player's own marks); filled
// squares get none, and a mark that a digit in its row, column or block excludes is dropped.
Board FromMarks(const Grid& values, const std::array<Mask, 81>& marks);

// Each technique on its own: the first step it finds, or nothing.
std::optional<Step> FindNakedSingle(const Board& b);
std::optional<Step> FindHiddenSingle(const Board& b);
std::optional<Step> FindPointing(const Board& b);
std::optional<Step> FindClaiming(const Board& b);
std::optional<Step> FindNakedSubset(const Board& b, int size);
std::optional<Step> FindHiddenSubset(const Board& b, int size);
std::optional<Step> FindFish(const Board& b, int size);
std::optional<Step> FindXYWing(const Board& b);
std::optional<Step> FindXYZWing(const Board& b);
std::optional<Step> FindWWing(const Board& b);
std::optional<Step> FindSimpleColouring(const Board& b);
std::optional<Step> FindUniqueRectangle1(const Board& b);
// The last resort: the square with fewest candidates and its digit in the solution.
std::optional<Step> FindGuess(const Board& b, const Grid& solution);

std::optional<Step> Find(Technique t, const Board& b, const Grid* solution = nullptr);

// The simplest step on the board. Without a solution, one is searched when guessing is needed;
// nothing when no step exists (a solved board, or one without solution).
std::optional<Step> FindStep(const Board& b, const Grid* solution = nullptr);

// Places the digit (removing it from the peers' candidates) and strikes the removals.
void Apply(Board& b, const Step& s);

// True when a digit repeats in a house, a square is empty without candidates, or a house lacks a
// place for a missing digit.
bool Broken(const Board& b);

// The solution of the digits by backtracking, when one exists.
std::optional<Grid> Solve(const Grid& values);

struct Rating {
    Technique hardest = Technique::NakedSingle;
    int score = 0;
    int steps = 0;
    bool solved = false;  // false when the puzzle has no solution
};

// Solves the puzzle step by step with the simplest technique each time.
Rating Rate(const Grid& puzzle);

// The step in French for a hint.
std::string Describe(const Step& s);

}  // namespace Techniques
