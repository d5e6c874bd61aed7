// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RatedGenerator.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/Search.h"
#include "engine/SinglesOnly.h"
#include "engine/TechniqueSeeds.h"

namespace RatedGenerator {

namespace {

using Techniques::Family;

TechniqueSet FamilySet(std::initializer_list<Family> families) {
    TechniqueSet set = 0;
    for (const Techniques::Entry& e : Techniques::Table())
        for (Family f : families)
            if (e.family == f) set |= Techniques::Only(e.id);
    return set;
}

// Every technique from the first of the table up to t.
TechniqueSet UpTo(Technique t) {
    return (Techniques::Only(t) << 1) - 1;
}

constexpr int MaxRating = 120;
constexpr int UsualFewest = 24;
constexpr int UsualMost = 32;

}  // namespace

Target ForBand(Band band) {
    const TechniqueSet singles = FamilySet({Family::Singles});
    Target t;
    t.minimal = false;
    switch (band) {
        case Band::Beginner:
        case Band::Easy:
            t.last = Technique::HiddenSingle;
            t.allowed = t.needed = singles;
            t.high = Techniques::EntryOf(Technique::HiddenSingle).rating;
            if (band == Band::Beginner) {
                t.minGivens = 32;
                t.maxGivens = 40;
            } else {
                t.maxGivens = 31;
            }
            break;
        case Band::Medium:
            t.last = Technique::HiddenTriple;
            t.needed = FamilySet({Family::Intersections}) | Techniques::Only(Technique::NakedPair) |
                       Techniques::Only(Technique::HiddenPair) |
                       Techniques::Only(Technique::NakedTriple) |
                       Techniques::Only(Technique::HiddenTriple);
            t.allowed = singles | t.needed;
            t.high = Techniques::EntryOf(Technique::HiddenTriple).rating;
            break;
        case Band::Hard:
            t.last = Technique::Aic;
            t.allowed = UpTo(Technique::Aic);
            t.needed = FamilySet({Family::Fish, Family::SingleDigit, Family::Wings,
                                  Family::Uniqueness, Family::Colouring, Family::Chains});
            break;
        case Band::Expert:
            t.last = Technique::AlsXyWing;
            t.allowed = UpTo(Technique::AlsXyWing);
            t.needed = FamilySet({Family::Chains, Family::Als});
            break;
        case Band::Diabolical:
            t.last = Technique::ContradictionForcing;
            t.allowed = UpTo(Technique::ContradictionForcing);
            t.needed = FamilySet({Family::Forcing});
            break;
    }
    return t;
}

Target ForRating(int low, int high) {
    Target t;
    t.low = low;
    t.high = high;
    t.last = Technique::NakedSingle;
    for (const Techniques::Entry& e : Techniques::Table())
        if (e.rating <= high) t.last = e.id;
    return t;
}

Target ForTechnique(Technique technique) {
    Target t;
    t.low = 0;
    t.high = MaxRating;
    t.last = technique;
    t.allowed = UpTo(technique);
    t.hardest = technique;
    return t;
}

std::optional<Band> BandOfLevel(int level) {
    if (level < 4 || level > 7) return std::nullopt;
    return static_cast<Band>(7 - level);
}

std::string_view BandName(Band band) {
    static constexpr std::array<std::string_view, BandCount> Names = {
        "Débutant", "Facile", "Moyen", "Difficile", "Expert", "Diabolique"};
    return Names[static_cast<std::size_t>(band)];
}

namespace {

// Within the target as far as the dig goes: solved with the techniques it may take, not rated
// above it. A further given taken away can only keep it there or leave it.
bool Admissible(const Target& t, const Techniques::Rating& r) {
    return r.solved && r.value <= t.high && (r.used & ~t.allowed) == 0;
}

}  // namespace

bool Fits(const Target& t, const Techniques::Rating& r, int givens) {
    return Admissible(t, r) && r.value >= t.low && (r.used & t.needed) != 0 &&
           (!t.hardest || r.hardest == *t.hardest) && givens >= t.minGivens &&
           givens <= t.maxGivens;
}

namespace {

// A random complete grid: three blocks that share no row or column take random permutations,
// the search completes them, and the digits are relabelled at random.
Grid CompleteGrid(Draws& draws) {
    Grid g{};
    for (const int block : {0, 4, 8}) {
        std::array<std::uint8_t, 9> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (int i = 8; i > 0; --i)
            std::swap(digits[static_cast<std::size_t>(i)],
                      digits[static_cast<std::size_t>(draws.Below(i + 1))]);
        for (int k = 0; k < 9; ++k)
            g[static_cast<std::size_t>(Squares::InBlock(block, k))] =
                digits[static_cast<std::size_t>(k)];
    }
    return *Search::Solve(g);  // three independent blocks always complete
}

std::array<int, 81> Shuffled(Draws& draws) {
    std::array<int, 81> order{};
    std::iota(order.begin(), order.end(), 0);
    for (int i = 80; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(draws.Below(i + 1))]);
    return order;
}

// True when every given is needed: without any one of them the puzzle has another solution.
bool Minimal(Grid givens) {
    for (auto& g : givens) {
        if (!g) continue;
        const std::uint8_t digit = g;
        g = 0;
        const bool needed = Search::Count(givens, 2) != 1;
        g = digit;
        if (!needed) return false;
    }
    return true;
}

// The rating the dig reads, or nothing when the givens have another solution. Singles are
// sound, so for a singles-only target a puzzle they solve is unique and needs no count.
std::optional<Techniques::Rating> DigRating(const Target& t, const Grid& givens) {
    if (t.last > Technique::HiddenSingle) {
        if (Search::Count(givens, 2) != 1) return std::nullopt;
        return Techniques::RateUpTo(givens, t.last);
    }
    Techniques::Rating r;
    const SinglesOnly::Outcome outcome = SinglesOnly::Solve(givens);
    if (outcome == SinglesOnly::Outcome::Stuck) return r;
    const bool hidden =
        outcome == SinglesOnly::Outcome::Hidden && t.last == Technique::HiddenSingle;
    if (outcome == SinglesOnly::Outcome::Hidden && !hidden) return r;  // naked singles only
    r.solved = true;
    r.hardest = hidden ? Technique::HiddenSingle : Technique::NakedSingle;
    r.value = Techniques::EntryOf(r.hardest).rating;
    r.used = Techniques::Only(Technique::NakedSingle) | Techniques::Only(r.hardest);
    return r;
}

// A seed puzzle under a random symmetry of the grid: digits relabelled, rows moved within their
// band and bands among themselves, the same for columns, and maybe transposed. The reasoning a
// puzzle needs does not change with them, though the order steps are found in may.
Grid Transformed(const Grid& seed, Draws& draws) {
    const auto permutation = [&draws](int n) {
        std::array<int, 9> p{};
        std::iota(p.begin(), p.begin() + n, 0);
        for (int i = n - 1; i > 0; --i)
            std::swap(p[static_cast<std::size_t>(i)],
                      p[static_cast<std::size_t>(draws.Below(i + 1))]);
        return p;
    };
    const auto lines = [&] {
        const std::array<int, 9> bands = permutation(3);
        std::array<int, 9> line{};
        for (int b = 0; b < 3; ++b) {
            const std::array<int, 9> inside = permutation(3);
            for (int k = 0; k < 3; ++k)
                line[static_cast<std::size_t>(b * 3 + k)] =
                    bands[static_cast<std::size_t>(b)] * 3 + inside[static_cast<std::size_t>(k)];
        }
        return line;
    };
    const std::array<int, 9> digits = permutation(9);
    const std::array<int, 9> rows = lines();
    const std::array<int, 9> cols = lines();
    const bool transpose = draws.Below(2) == 1;
    Grid g{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const std::uint8_t v = seed[static_cast<std::size_t>(
                Squares::At(rows[static_cast<std::size_t>(r)], cols[static_cast<std::size_t>(c)]))];
            g[static_cast<std::size_t>(transpose ? Squares::At(c, r) : Squares::At(r, c))] =
                v ? static_cast<std::uint8_t>(digits[static_cast<std::size_t>(v - 1)] + 1) : 0;
        }
    return g;
}

Grid FromText(std::string_view text) {
    Grid g{};
    for (std::size_t s = 0; s < g.size() && s < text.size(); ++s)
        if (text[s] >= '1' && text[s] <= '9') g[s] = static_cast<std::uint8_t>(text[s] - '0');
    return g;
}

constexpr int FewestExtra = 3;
constexpr int MostExtra = 9;

// Where a dig starts: a random complete grid, or, for a technique the bank holds puzzles of, one
// of them transformed with a few givens of its solution added back, so the dig wanders off it.
void StartDig(const Target& t, Draws& draws, Puzzle& puzzle) {
    const std::span<const std::string_view> seeds =
        t.hardest ? TechniqueSeeds::Of(*t.hardest) : std::span<const std::string_view>{};
    if (seeds.empty()) {
        puzzle.solution = CompleteGrid(draws);
        puzzle.givens = puzzle.solution;
        return;
    }
    const Grid seed =
        FromText(seeds[static_cast<std::size_t>(draws.Below(static_cast<int>(seeds.size())))]);
    puzzle.givens = Transformed(seed, draws);
    puzzle.solution = *Search::Solve(puzzle.givens);  // the bank holds unique puzzles only
    int extra = FewestExtra + draws.Below(MostExtra - FewestExtra + 1);
    for (const int square : Shuffled(draws)) {
        if (extra == 0) break;
        auto& given = puzzle.givens[static_cast<std::size_t>(square)];
        if (given) continue;
        given = puzzle.solution[static_cast<std::size_t>(square)];
        --extra;
    }
}

// One dig. Fills puzzle and returns true when it meets the target; false also when Stop said so
// (stopped is then set).
bool Dig(const Target& t, Draws& draws, Puzzle& puzzle, bool& stopped) {
    StartDig(t, draws, puzzle);
    Grid& givens = puzzle.givens;
    int count = 0;
    for (const std::uint8_t v : givens)
        count += v != 0;
    // Kept at the first fit with no more givens than a count drawn within the target's (by
    // default a count players find usual), unless minimal.
    const int fewest = t.maxGivens < 81 ? t.minGivens : std::max(t.minGivens, UsualFewest);
    const int most = t.maxGivens < 81 ? t.maxGivens : std::max(fewest, UsualMost);
    const int keepAt = t.minimal ? t.minGivens - 1 : fewest + draws.Below(most - fewest + 1);
    Techniques::Rating rating = *DigRating(t, givens);
    for (const int square : Shuffled(draws)) {
        if (count <= t.minGivens) break;
        const std::uint8_t digit = givens[static_cast<std::size_t>(square)];
        if (!digit) continue;
        if (draws.Stop()) {
            stopped = true;
            return false;
        }
        givens[static_cast<std::size_t>(square)] = 0;
        const std::optional<Techniques::Rating> r = DigRating(t, givens);
        if (!r || !Admissible(t, *r)) {
            givens[static_cast<std::size_t>(square)] = digit;
            continue;
        }
        rating = *r;
        --count;
        if (count <= keepAt && Fits(t, rating, count)) break;
    }
    // The dig's own rating of singles is a shortcut; the kept puzzle takes the solver's.
    if (t.last <= Technique::HiddenSingle) rating = Techniques::RateUpTo(givens, t.last);
    puzzle.rating = rating;
    return Fits(t, rating, count) && (!t.minimal || Minimal(givens));
}

}  // namespace

std::optional<Puzzle> Generate(const Target& target, Draws& draws) {
    Puzzle puzzle;
    for (;;) {
        ++puzzle.candidates;
        bool stopped = false;
        if (Dig(target, draws, puzzle, stopped)) return puzzle;
        if (stopped || draws.Stop()) return std::nullopt;
    }
}

std::string Label(std::string_view level, const Techniques::Rating& rating) {
    return std::string(level) + " \u2013 " + Techniques::RatingNumber(rating.value, ',') + " " +
           std::string(Techniques::Name(rating.hardest));
}

}  // namespace RatedGenerator
