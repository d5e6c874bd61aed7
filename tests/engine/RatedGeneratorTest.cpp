// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/RatedGenerator.h"
#include "engine/Search.h"
#include "engine/TechniqueSeeds.h"
#include "engine/Techniques.h"

namespace {

using RatedGenerator::Band;
using Techniques::Family;
using Techniques::Technique;

// Seeded draws that stop after a number of questions (never by default).
class SeededDraws final : public RatedGenerator::Draws {
public:
    // stopAfter is how many times Stop answers no before it answers yes; a negative value means it
    // never answers yes.
    explicit SeededDraws(unsigned seed, long stopAfter = -1) : mRandom(seed), mLeft(stopAfter) {}
    // Takes the remainder of a raw generator value, so a seed gives the same draws with any
    // standard library, which the standard distributions do not promise. n must be at least 1, as
    // 0 would divide by zero.
    int Below(int n) override { return static_cast<int>(mRandom() % static_cast<unsigned>(n)); }
    // Answers yes once: from 2 the answers are no, no, yes. The count is then -1 and later calls
    // say no again, so a caller has to act on the first yes.
    bool Stop() override { return mLeft >= 0 && mLeft-- == 0; }

private:
    std::mt19937 mRandom;
    long mLeft;
};

// The techniques a player needs, step after step, found with the public step finder (not the
// rating the generator reads).
struct Path {
    std::set<Technique> used;
    // These starting values remain when no step is found, as for a complete grid.
    Technique hardest = Technique::NakedSingle;
    int value = 0;
};

// Plays the solver's steps until none is left. It does not check that the grid ended up solved, so
// a path may also stop short.
Path PathOf(const Squares::Grid& givens) {
    Path p;
    Techniques::Board b = Techniques::FromGrid(givens);
    // Uniqueness patterns hold only for givens with one solution. That is asserted here, not
    // tested, so the caller has to count the solutions.
    b.uniqueSolution = true;
    while (const auto step = Techniques::FindStep(b)) {
        p.used.insert(step->technique);
        // Strictly greater, so among steps of equal rating the first one names the hardest:
        // ratings 12, 42, 42 keep the technique of the first 42.
        if (step->rating > p.value) {
            p.value = step->rating;
            p.hardest = step->technique;
        }
        // Without this the board would not change and the loop would find the same step again and
        // again.
        Techniques::Apply(b, *step);
    }
    return p;
}

int Givens(const Squares::Grid& g) {
    int n = 0;
    for (auto v : g)
        n += v != 0;
    return n;
}

bool AnyOf(const Path& p, std::initializer_list<Family> families) {
    for (Technique t : p.used)
        for (Family f : families)
            if (Techniques::EntryOf(t).family == f) return true;
    return false;
}

// Each band as the player reads it, written from the levels' definitions.
bool InBand(Band band, const Path& p, int givens) {
    const bool singlesOnly =
        !AnyOf(p, {Family::Intersections, Family::Subsets, Family::Fish, Family::SingleDigit,
                   Family::Wings, Family::Uniqueness, Family::Colouring, Family::Chains,
                   Family::Forcing, Family::Guess});
    const bool forcingOrGuess = AnyOf(p, {Family::Forcing, Family::Guess});
    switch (band) {
        case Band::Beginner:
            return singlesOnly && givens >= 32;
        // Beginner and Easy need the same steps and are told apart by the givens alone: 32 is
        // Beginner, 31 is Easy.
        case Band::Easy:
            return singlesOnly && givens <= 31;
        case Band::Medium: {
            // Listed by technique, not by family, so a quad puts a puzzle out of this band.
            const std::set<Technique> medium = {Technique::NakedSingle, Technique::HiddenSingle,
                                                Technique::Pointing,    Technique::Claiming,
                                                Technique::NakedPair,   Technique::HiddenPair,
                                                Technique::NakedTriple, Technique::HiddenTriple};
            for (Technique t : p.used)
                if (!medium.count(t)) return false;
            // A path of naked and hidden singles passes the loop above but belongs to the two
            // bands before.
            return !singlesOnly;
        }
        case Band::Hard:
            return AnyOf(p, {Family::Fish, Family::SingleDigit, Family::Wings, Family::Uniqueness,
                             Family::Colouring, Family::Chains}) &&
                   !forcingOrGuess;
        case Band::Expert:
            // Chains count for Hard as well, so a path with a chain and no forcing or guess passes
            // as either band.
            return AnyOf(p, {Family::Chains, Family::Als}) && !forcingOrGuess;
        case Band::Diabolical:
            return AnyOf(p, {Family::Forcing}) && !AnyOf(p, {Family::Guess});
    }
    return false;
}

TEST(RatedGenerator, PuzzlesInARowHaveOneSolutionAndStayInTheirBand) {
    for (int b = 0; b < RatedGenerator::BandCount; ++b) {
        const auto band = static_cast<Band>(b);
        // Each band has its own seed, so a change in one band's draws leaves the others' puzzles
        // alone. The draws outlive the inner loop, so the puzzles follow one another in a single
        // sequence.
        SeededDraws draws(100 + static_cast<unsigned>(b));
        const int count = band == Band::Diabolical ? 3 : 6;
        for (int i = 0; i < count; ++i) {
            const auto puzzle = RatedGenerator::Generate(RatedGenerator::ForBand(band), draws);
            ASSERT_TRUE(puzzle) << RatedGenerator::BandName(band);
            // A limit of 2 is enough to tell one solution from several. It is settled first
            // because comparing with the stored solution means little if there are others.
            ASSERT_EQ(Search::Count(puzzle->givens, 2), 1) << RatedGenerator::BandName(band);
            EXPECT_EQ(Search::Solve(puzzle->givens), puzzle->solution);
            const Path path = PathOf(puzzle->givens);
            EXPECT_TRUE(InBand(band, path, Givens(puzzle->givens)))
                << RatedGenerator::BandName(band) << " " << Techniques::Key(path.hardest) << " "
                << Givens(puzzle->givens) << " givens";
            // What the program shows and prints is the rating of the whole solver.
            const Techniques::Rating r = Techniques::Rate(puzzle->givens);
            // Three results must agree: the rating the generator stored, a fresh rating of the
            // givens and the highest step met on the path.
            EXPECT_EQ(r.value, puzzle->rating.value);
            EXPECT_EQ(r.hardest, puzzle->rating.hardest);
            EXPECT_EQ(r.value, path.value);
        }
    }
}

TEST(RatedGenerator, ATechniqueIsTheHardestStep) {
    const Technique cases[] = {Technique::HiddenSingle, Technique::XWing,
                               Technique::XYWing,       Technique::UniqueRectangle1,
                               Technique::XYChain,      Technique::CellForcing};
    // Shared by all the cases, so reordering or adding one changes the puzzles of those after it.
    SeededDraws draws(7);
    for (Technique t : cases) {
        const auto puzzle = RatedGenerator::Generate(RatedGenerator::ForTechnique(t), draws);
        ASSERT_TRUE(puzzle) << Techniques::Key(t);
        EXPECT_EQ(Search::Count(puzzle->givens, 2), 1);
        EXPECT_EQ(PathOf(puzzle->givens).hardest, t) << Techniques::Key(t);
    }
}

// Techniques a dig of a random grid seldom ends on start from the bank of seed puzzles.
TEST(RatedGenerator, RareTechniquesFromTheirSeeds) {
    const Technique cases[] = {Technique::Jellyfish, Technique::HiddenQuad, Technique::NakedQuad,
                               Technique::AlsXz};
    SeededDraws draws(5);
    for (Technique t : cases) {
        // Checked first, so an empty bank is reported as such and not as a failed generation.
        ASSERT_FALSE(TechniqueSeeds::Of(t).empty()) << Techniques::Key(t);
        std::set<Squares::Grid> seen;
        for (int i = 0; i < 3; ++i) {
            const auto puzzle = RatedGenerator::Generate(RatedGenerator::ForTechnique(t), draws);
            ASSERT_TRUE(puzzle) << Techniques::Key(t);
            EXPECT_EQ(Search::Count(puzzle->givens, 2), 1);
            EXPECT_EQ(Search::Solve(puzzle->givens), puzzle->solution);
            EXPECT_EQ(PathOf(puzzle->givens).hardest, t) << Techniques::Key(t);
            seen.insert(puzzle->givens);
        }
        // Handing back the same seed puzzle each time would leave one grid in the set instead of
        // three.
        EXPECT_EQ(seen.size(), 3u) << Techniques::Key(t);
    }
}

// Every seed of the bank is unique and needs its technique as its hardest step.
TEST(RatedGenerator, TheSeedBankHoldsWhatItSays) {
    for (const Techniques::Entry& e : Techniques::Table())
        for (std::string_view text : TechniqueSeeds::Of(e.id)) {
            // Stops the test here, since the loop below reads 81 characters whatever the length.
            ASSERT_EQ(text.size(), 81u) << text;
            Squares::Grid g{};
            for (std::size_t s = 0; s < 81; ++s)
                if (text[s] != '.') g[s] = static_cast<std::uint8_t>(text[s] - '0');
            EXPECT_EQ(Search::Count(g, 2), 1) << text;
            EXPECT_EQ(PathOf(g).hardest, e.id) << e.key << " " << text;
        }
}

TEST(RatedGenerator, ARatingRangeAndMinimalPuzzles) {
    struct Case {
        // Ratings in tenths, both ends included: 40 to 55 means 4.0 to 5.5.
        int low, high;
        bool minimal;
    };
    const Case cases[] = {{40, 55, false}, {40, 55, true}, {10, 12, true}, {60, 70, false}};
    SeededDraws draws(11);
    for (const Case& c : cases) {
        auto target = RatedGenerator::ForRating(c.low, c.high);
        target.minimal = c.minimal;
        const auto puzzle = RatedGenerator::Generate(target, draws);
        ASSERT_TRUE(puzzle);
        const Path path = PathOf(puzzle->givens);
        EXPECT_GE(path.value, c.low);
        EXPECT_LE(path.value, c.high);
        if (!c.minimal) continue;
        // Minimal: without any one of its givens the puzzle has another solution.
        for (int s = 0; s < 81; ++s) {
            if (!puzzle->givens[s]) continue;
            // A fresh copy each time, so one given is missing at once. The old solution still
            // fits, so the count is 1 or 2, and 2 means the given was needed.
            Squares::Grid less = puzzle->givens;
            less[s] = 0;
            EXPECT_EQ(Search::Count(less, 2), 2) << "square " << s;
        }
    }
}

TEST(RatedGenerator, StopEndsTheGenerationWithoutAPuzzle) {
    // No step is rated 11.9: only Stop ends this one.
    for (long after : {0L, 5L, 200L}) {
        SeededDraws draws(3, after);
        EXPECT_FALSE(RatedGenerator::Generate(RatedGenerator::ForRating(119, 119), draws)) << after;
    }
}

TEST(RatedGenerator, LevelsBandsAndLabels) {
    EXPECT_EQ(RatedGenerator::BandOfLevel(7), Band::Beginner);
    EXPECT_EQ(RatedGenerator::BandOfLevel(4), Band::Hard);
    // Not every level has a band: the result is then empty, so test it before use.
    EXPECT_FALSE(RatedGenerator::BandOfLevel(3));
    EXPECT_FALSE(RatedGenerator::BandOfLevel(8));
    EXPECT_EQ(RatedGenerator::BandName(Band::Diabolical), "Diabolique");
    Techniques::Rating r;
    r.value = 42;
    r.hardest = Technique::XYWing;
    // The value 42 is written in tenths with a decimal comma, 4,2, between the name passed in and
    // the technique's name.
    EXPECT_EQ(RatedGenerator::Label("Difficile", r), "Difficile \u2013 4,2 XY-Wing");
    r.value = 12;
    r.hardest = Technique::HiddenSingle;
    EXPECT_EQ(RatedGenerator::Label("Facile", r), "Facile \u2013 1,2 Seule place");
}

}  // namespace
