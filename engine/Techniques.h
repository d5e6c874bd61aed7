// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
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
using Mask = Squares::Mask;
inline constexpr Mask AllDigits = Squares::AllDigits;
constexpr Mask Bit(int digit) {
    return Squares::DigitBit(digit);
}

// The techniques in the order they are searched, which is also the order of their ratings.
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
    Skyscraper,
    TwoStringKite,
    XYWing,
    TurbotFish,
    EmptyRectangle,
    XYZWing,
    WWing,
    SimpleColouring,
    UniqueRectangle1,
    UniqueRectangle2,
    UniqueRectangle4,
    FinnedXWing,
    NakedQuad,
    FinnedSwordfish,
    Jellyfish,
    HiddenQuad,
    FinnedJellyfish,
    BugPlusOne,
    XChain,
    XYChain,
    NiceLoop,
    Aic,
    AlsXz,
    AlsXyWing,
    CellForcing,
    UnitForcing,
    ContradictionForcing,
    Guess,
};
inline constexpr int TechniqueCount = static_cast<int>(Technique::Guess) + 1;

// The families the finders are grouped in (one source file each, one help page each).
enum class Family : std::uint8_t {
    Singles,
    Intersections,
    Subsets,
    Fish,
    SingleDigit,
    Wings,
    Uniqueness,
    Colouring,
    Chains,
    Als,
    Forcing,
    Guess,
};

struct Removal {
    int cell = 0;  // 0..80
    int digit = 0;
    bool operator==(const Removal&) const = default;
};

// One candidate: a digit in a square.
using Candidate = Removal;

// A node of a chain: one candidate, or a group of the same digit in several squares of one house
// (a grouped node: "one of these squares holds the digit").
struct Node {
    int digit = 0;
    std::vector<int> cells;  // 0..80, ascending; one square for a plain candidate
    bool on = false;         // what the chain's reasoning makes of it: true or false
    bool operator==(const Node&) const = default;
};

// A link between two nodes of Step::nodes. Strong: at least one of the two is true (so "from is
// false" gives "to is true"). Weak: at most one is true ("from is true" gives "to is false").
enum class LinkKind : std::uint8_t { Strong, Weak };
struct Link {
    int from = 0;  // index into Step::nodes
    int to = 0;
    LinkKind kind = LinkKind::Strong;
    bool operator==(const Link&) const = default;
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
    // Chains, loops, forcing chains: the nodes and the links between them, in reading order.
    std::vector<Node> nodes;
    std::vector<Link> links;
    // Colouring: the squares of each colour (the digit is `digits`).
    std::array<std::vector<int>, 2> colours;
    // Finned fish: the fin squares; ALS techniques: the squares of each almost locked set.
    std::vector<int> fins;
    std::vector<std::vector<int>> sets;
    // The length the rating counts: nodes of a chain, implications of a forcing chain; 0 else.
    int length = 0;
    // This step's rating in tenths (32 for 3.2): the technique's rating plus its length's.
    int rating = 0;
    bool operator==(const Step&) const = default;
};

// A grid under reasoning: its digits and the candidates of its empty squares.
struct Board {
    Grid values{};
    std::array<Mask, 81> candidates{};  // 0 for a filled square
    // Set only when the givens are known to have exactly one solution: uniqueness techniques
    // rely on it and stay off otherwise.
    bool uniqueSolution = false;
};

// The board a finder reads, with what it caches (internal to the finders).
class Search;
using Finder = std::optional<Step> (*)(const Search&);
using Describer = std::string (*)(const Step&);

// One row of the table of techniques.
struct Entry {
    Technique id;
    std::string_view name;  // French, for the player ("Paire cachée")
    std::string_view key;   // ASCII, for the command line ("hidden-pair")
    int rating;             // in tenths: 12 for 1.2; chains add their length's share
    Family family;
    Finder find;
    Describer describe;
};

// The whole table in search order.
std::span<const Entry> Table();
const Entry& EntryOf(Technique t);

std::string_view Name(Technique t);
std::string_view Key(Technique t);
std::optional<Technique> FromKey(std::string_view key);
// The French name of a family ("Chaînes").
std::string_view FamilyName(Family f);

// The candidates the digits leave (a digit excludes itself from its row, column and block).
Board FromGrid(const Grid& values);
// The same digits with candidates given square by square (the player's own marks); filled
// squares get none, and a mark that a digit in its row, column or block excludes is dropped.
Board FromMarks(const Grid& values, const std::array<Mask, 81>& marks);

// The step of one technique, or nothing. A guess needs the solution (searched when not given).
std::optional<Step> Find(Technique t, const Board& b, const Grid* solution = nullptr);

// The simplest step on the board. Without a solution, one is searched when guessing is needed;
// nothing when no step exists (a solved board, or one without solution).
std::optional<Step> FindStep(const Board& b, const Grid* solution = nullptr);

// Places the digit (removing it from the peers' candidates) and strikes the removals.
void Apply(Board& b, const Step& s);

// True when a digit repeats in a house, a square is empty without candidates, or a house lacks a
// place for a missing digit.
bool Broken(const Board& b);

// A solution of the digits from the engine's one search (the solution when it is unique).
std::optional<Grid> Solve(const Grid& values);

// A set of techniques: bit t for Technique t.
using TechniqueSet = std::uint64_t;
constexpr TechniqueSet Only(Technique t) {
    return TechniqueSet{1} << static_cast<int>(t);
}

// The rating of a puzzle: the value of its hardest step.
struct Rating {
    Technique hardest = Technique::NakedSingle;
    int value = 0;  // tenths: the hardest step's rating
    int steps = 0;
    bool solved = false;    // false when the puzzle has no solution (or the rating stopped)
    bool stopped = false;   // a step above the ceiling was needed: `value` is that step's
    TechniqueSet used = 0;  // the techniques of the path
};
inline constexpr int NoCeiling = INT_MAX;

// Solves the puzzle step by step with the simplest technique each time. Uniqueness techniques
// are used when the givens have one solution. With a ceiling, stops at the first step rated
// above it.
Rating Rate(const Grid& puzzle, int ceiling = NoCeiling);
// The same path, with only the techniques up to `last` (table order) tried: a puzzle that needs
// a later one stops there, unsolved and stopped, without the harder finders being run.
Rating RateUpTo(const Grid& puzzle, Technique last);

// "6.6" (for scripts) and "6,6" (for the player) from tenths.
std::string RatingNumber(int tenths, char separator);
// "Difficulté : 6,6 (chaîne AIC)", French spacing included.
std::string RatingPhrase(const Rating& r);

// The step in French for a hint; squares are named "L4C9" (row 4, column 9).
std::string Describe(const Step& s);
// "L4C9"
std::string SquareName(int cell);

}  // namespace Techniques
