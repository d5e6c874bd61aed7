// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Techniques.h"

// Puzzles made for the reasoning they need: a complete grid is dug square by square while the
// solution stays unique and the technique solver still solves it within the target, and a
// puzzle whose rating lands in the target is kept. Deterministic for the same draws; it never
// enters the randomized engine, so any number may run at once.
namespace RatedGenerator {

using Grid = Squares::Grid;
using Techniques::Technique;
using Techniques::TechniqueSet;

// What a puzzle must need.
struct Target {
    int low = 10;                             // rating in tenths, both bounds included
    int high = 110;                           // (a step's rating, chains with their length)
    Technique last = Technique::Guess;        // the hardest technique that may be tried
    TechniqueSet allowed = ~TechniqueSet{0};  // the path takes only these
    TechniqueSet needed = ~TechniqueSet{0};   // and at least one of these
    std::optional<Technique> hardest;         // the hardest step is this one
    int minGivens = 17;                       // never dug below this
    int maxGivens = 81;
    // Minimal: dug to the end and kept only when no given can go without another solution
    // appearing; else kept at the first fit.
    bool minimal = false;
};

// The levels of the program as bands of reasoning, and two more for booklets.
enum class Band : std::uint8_t { Beginner, Easy, Medium, Hard, Expert, Diabolical };
inline constexpr int BandCount = 6;

Target ForBand(Band band);
// Any puzzle rated from low to high (tenths).
Target ForRating(int low, int high);
// A puzzle whose hardest step is the technique.
Target ForTechnique(Technique t);

// The band of a stored level (7 "Débutant" .. 4 "Difficile"), or nothing.
std::optional<Band> BandOfLevel(int level);
// "Débutant" .. "Diabolique".
std::string_view BandName(Band band);

// True when a rating of a puzzle with that many givens meets the target.
bool Fits(const Target& target, const Techniques::Rating& rating, int givens);

// The source of draws and the question whether to go on.
class Draws {
public:
    virtual ~Draws() = default;
    // A number from 0 to n - 1.
    virtual int Below(int n) = 0;
    // Asked between two steps of the dig: true ends the generation.
    virtual bool Stop() = 0;
};

struct Puzzle {
    Grid givens{};
    Grid solution{};
    Techniques::Rating rating;
    int candidates = 0;  // dug grids tried, this one included
};

// A puzzle for the target, or nothing once Stop said so.
std::optional<Puzzle> Generate(const Target& target, Draws& draws);

// "Difficile – 4,2 XY-Wing": the band, the rating with a decimal comma and the hardest step.
std::string Label(std::string_view level, const Techniques::Rating& rating);

}  // namespace RatedGenerator
