// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AicSearch.h"
#include "BruteSolver.h"
#include "Chains.h"
#include "Forcing.h"
#include "SingleDigit.h"
#include "StepChecker.h"

using namespace StepCheck;
using Techniques::Board;
using Techniques::Removal;

namespace {

Grid GridOf(const std::string& line) {
    Grid grid{};
    for (std::size_t i = 0; i < 81; ++i)
        grid[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
    return grid;
}

std::vector<Grid> ReadSet(const std::string& name, std::size_t every = 1) {
    std::ifstream in(std::string(CORVANE_PUZZLES) + "/" + name);
    std::vector<Grid> out;
    std::string line;
    for (std::size_t n = 0; std::getline(in, line);)
        if (line.size() >= 81 && line[0] != '#' && n++ % every == 0) out.push_back(GridOf(line));
    return out;
}

// Every row, column and block holds 1 to 9 and the givens stand.
bool SolvedFrom(const Grid& givens, const Grid& g) {
    for (int h = 0; h < Squares::HouseCount; ++h) {
        unsigned seen = 0;
        for (int c : Squares::Houses[h])
            seen |= g[c] >= 1 && g[c] <= 9 ? 1u << (g[c] - 1) : 0u;
        if (seen != 0x1FF) return false;
    }
    for (int c = 0; c < 81; ++c)
        if (givens[c] != 0 && givens[c] != g[c]) return false;
    return true;
}

std::string FaultsText(const PuzzleCheck& c) {
    std::string out;
    for (const Fault& f : c.faults)
        out += "step " + std::to_string(f.step) + " " + std::string(Techniques::Key(f.technique)) +
               ": " + f.what + "\n";
    return out;
}

bool Mentions(const std::vector<std::string>& faults, const std::string& part) {
    for (const auto& f : faults)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

TEST(StepCheckSolver, CountsSolutionsOfEachKindOfSet) {
    struct Case {
        const char* set;
        int expected;
    };
    const Case cases[] = {{"top1465.txt", 1},
                          {"clue17.txt", 1},
                          {"two_solutions.txt", 2},
                          {"unsolvable.txt", 0},
                          {"invalid.txt", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const auto set = ReadSet(c.set, 25);
        ASSERT_FALSE(set.empty());
        for (const Grid& g : set) {
            Grid first{};
            ASSERT_EQ(CountSolutions(g, 3, &first), c.expected);
            if (c.expected > 0) {
                EXPECT_TRUE(SolvedFrom(g, first));
            }
        }
    }
    EXPECT_EQ(CountSolutions(Grid{}, 2), 2);
}

// top1465 line 2: one of the few puzzles whose path still needs a guess.
const char* const OneThatGuesses =
    "7.8...3.....2.1...5.........4.....263...8.......1...9..9.6....4....7.5...........";

// A sample of every set: a few hundred puzzles keep the test fast.
std::vector<std::pair<std::string, Grid>> Sample() {
    struct Part {
        const char* set;
        std::size_t every;
    };
    const Part parts[] = {
        {"top1465.txt", 12}, {"clue17.txt", 20}, {"expert.txt", 20}, {"generated.txt", 1}};
    std::vector<std::pair<std::string, Grid>> out;
    for (const Part& p : parts) {
        const auto set = ReadSet(p.set, p.every);
        EXPECT_GT(set.size(), 40u) << p.set;
        for (std::size_t i = 0; i < set.size(); ++i)
            out.emplace_back(std::string(p.set) + " " + std::to_string(i * p.every + 1), set[i]);
    }
    out.emplace_back("top1465.txt 2", GridOf(OneThatGuesses));
    return out;
}

// f(i) for i in 0..n-1 on every core: the walks through puzzles are independent.
template <class T, class F>
std::vector<T> OnEveryCore(std::size_t n, F f) {
    std::vector<T> out(n);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned j = 0; j < std::max(1u, std::thread::hardware_concurrency()); ++j)
        pool.emplace_back([&] {
            for (std::size_t i; (i = next++) < n;)
                out[i] = f(i);
        });
    for (auto& t : pool)
        t.join();
    return out;
}

const std::vector<std::pair<std::pair<std::string, Grid>, PuzzleCheck>>& SampleChecks() {
    using Checked = std::pair<std::pair<std::string, Grid>, PuzzleCheck>;
    static const auto checks = [] {
        const auto sample = Sample();
        return OnEveryCore<Checked>(sample.size(), [&](std::size_t i) {
            return Checked{sample[i], CheckPuzzle(sample[i].second)};
        });
    }();
    return checks;
}

// The solver's path over the sample: every step sound, every pattern what it is named.
TEST(StepCheck, SolverPathsPassOverASample) {
    std::array<long, Techniques::TechniqueCount> used{};
    for (const auto& [puzzle, c] : SampleChecks()) {
        ASSERT_TRUE(c.unique) << puzzle.first;
        EXPECT_TRUE(c.finished) << puzzle.first << "\n" << FaultsText(c);
        for (const Fault& f : c.faults)
            EXPECT_TRUE(IsSimplerFault(f.what)) << puzzle.first << " step " << f.step << " "
                                                << Techniques::Key(f.technique) << ": " << f.what;
        for (int t = 0; t < Techniques::TechniqueCount; ++t)
            used[t] += c.used[t];
    }
    // The sample reaches the checks of the harder families, not only the singles.
    for (Technique t :
         {Technique::XWing, Technique::Swordfish, Technique::XYWing, Technique::WWing,
          Technique::SimpleColouring, Technique::UniqueRectangle1, Technique::FinnedXWing,
          Technique::XChain, Technique::XYChain, Technique::NiceLoop, Technique::Aic,
          Technique::AlsXz, Technique::AlsXyWing, Technique::CellForcing, Technique::UnitForcing,
          Technique::ContradictionForcing, Technique::Guess})
        EXPECT_GT(used[static_cast<int>(t)], 0) << Techniques::Key(t);
}

// No step of the sample up to the AICs had a simpler technique of the table before it.
TEST(StepCheck, NoSimplerTechniqueWasAvailableUpToChainsOverTheSample) {
    for (const auto& [puzzle, c] : SampleChecks())
        for (const Fault& f : c.faults)
            if (f.technique <= Technique::Aic) {
                EXPECT_FALSE(IsSimplerFault(f.what))
                    << puzzle.first << " step " << f.step << " " << Techniques::Key(f.technique)
                    << ": " << f.what;
            }
}

// The same for every step.
TEST(StepCheck, NoSimplerTechniqueWasAvailableOverTheSample) {
    for (const auto& [puzzle, c] : SampleChecks())
        for (const Fault& f : c.faults)
            EXPECT_FALSE(IsSimplerFault(f.what)) << puzzle.first << " step " << f.step << " "
                                                 << Techniques::Key(f.technique) << ": " << f.what;
}

// An AIC from a candidate assumed false to a group of another digit whose squares all see the
// first square: that square loses the group's digit. A solver that misses it takes an ALS or a
// forcing chain instead.
TEST(StepCheck, AicFromACandidateToAGroupOfAnotherDigit) {
    const char* puzzles[] = {
        // top1465 line 7, step 8 (a unit forcing): 10 nodes from 4 in r6c1 to 3 in r5c2,r5c3.
        ".4..1.2.......9.7..1..........43.6..8......5....2.....7.5..8......6..3..9........",
        // top1465 line 23, step 20 (a cell forcing): 8 nodes from 8 in r2c9 to 5 in column 7.
        "....4...1.3.6.....8........1.9..5.........87....2......7....26.5...94.........3..",
        // expert line 70, step 26 (a cell forcing): 10 nodes from 4 in r1c7 to 9 in r3c7,r3c8.
        ".1...5.63...7..81...64....7...5...813..6.4...597.1............56....7.........138",
    };
    for (const char* p : puzzles) {
        const PuzzleCheck c = CheckPuzzle(GridOf(p));
        EXPECT_TRUE(c.faults.empty()) << p << "\n" << FaultsText(c);
    }
}

// An empty rectangle whose block holds the digit in the square where its row and column cross
// is still one (either arm of the cross may hold it); a solver that passes over it takes a
// harder step.
TEST(StepCheck, EmptyRectangleWhoseCrossingSquareHoldsTheDigit) {
    const char* puzzles[] = {
        // top1465 line 36, step 22 (an AIC): 4 in block 2 on row 1 and column 5 strikes r9c5.
        ".......71.2.8........5.3...7.9.6.......2..8..1.........3...25..6...1..4..........",
        // top1465 line 156, step 11 (a naked quad): 3 in block 8 on row 9 and column 4.
        "12......9.5..9.2.3........4.3.........18.........246......67.5...2.41.7.9........",
        // expert line 922, step 18 (an XYZ-Wing): 4 in block 5 on row 4 and column 5 strikes r4c2.
        ".96......5.72.83..3.....27...8....1....1.9.8.9..8.6..5...9......6..728....3..1.6.",
    };
    for (const char* p : puzzles) {
        const PuzzleCheck c = CheckPuzzle(GridOf(p));
        EXPECT_TRUE(c.faults.empty()) << p << "\n" << FaultsText(c);
    }
}

// One real step of the solver with the checker's grid before it.
struct Seen {
    Candidates before;
    Puzzle puzzle;
    Step step;
};

// The first step of every technique on the solver's paths through the puzzles that passes the
// whole check: the forged steps below start from sound ones.
std::map<Technique, Seen> FirstOfEachTechnique(const std::vector<Grid>& puzzles) {
    using Firsts = std::map<Technique, Seen>;
    Firsts out;
    // Puzzles go in batches, in order; a batch checks only the techniques not yet found.
    const std::size_t batch = 2 * std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t from = 0; from < puzzles.size(); from += batch) {
        const std::size_t n = std::min(batch, puzzles.size() - from);
        const auto each = OnEveryCore<Firsts>(n, [&](std::size_t i) {
            Firsts found;
            Puzzle p;
            p.givens = puzzles[from + i];
            p.unique = CountSolutions(p.givens, 2, &p.solution) == 1;
            Candidates g = Candidates::FromGivens(p.givens);
            Board b = Techniques::FromGrid(p.givens);
            b.uniqueSolution = p.unique;
            while (const auto s = Techniques::FindStep(b, &p.solution)) {
                if (!out.count(s->technique) && !found.count(s->technique) &&
                    CheckStep(g, p, *s).empty())
                    found.emplace(s->technique, Seen{g, p, *s});
                if (s->placeCell >= 0) g.Place(s->placeCell, s->placeDigit);
                for (const Removal& r : s->removals)
                    g.Strike(r.cell, r.digit);
                Techniques::Apply(b, *s);
            }
            return found;
        });
        // The earliest puzzle's step of each technique, as a walk in order would keep.
        for (const Firsts& f : each)
            out.insert(f.begin(), f.end());
    }
    return out;
}

const std::map<Technique, Seen>& Steps() {
    static const auto steps = [] {
        auto puzzles = ReadSet("top1465.txt", 5);
        for (const Grid& g : ReadSet("expert.txt", 4))
            puzzles.push_back(g);
        puzzles.push_back(GridOf(OneThatGuesses));
        return FirstOfEachTechnique(puzzles);
    }();
    return steps;
}

TEST(StepCheck, SoundStepsOfEveryFamilyAreAtHand) {
    for (Technique t :
         {Technique::HiddenSingle, Technique::Pointing, Technique::NakedPair, Technique::XWing,
          Technique::HiddenTriple, Technique::XYZWing, Technique::SimpleColouring,
          Technique::UniqueRectangle4, Technique::FinnedSwordfish, Technique::Aic, Technique::AlsXz,
          Technique::AlsXyWing, Technique::CellForcing, Technique::Guess})
        EXPECT_TRUE(Steps().count(t)) << Techniques::Key(t);
}

// A candidate, not the solution's digit, in a square that sees no square of the step: no
// pattern can justify striking it.
std::optional<Removal> FarCandidate(const Seen& s) {
    std::vector<int> near = s.step.cells;
    if (s.step.placeCell >= 0) near.push_back(s.step.placeCell);
    for (const Removal& r : s.step.removals)
        near.push_back(r.cell);
    for (int c = 0; c < 81; ++c) {
        bool far = true;
        for (int n : near)
            far = far && n != c && !Sees(n, c);
        if (!far) continue;
        for (int d = 1; d <= 9; ++d)
            if (s.before.Has(c, d) && s.puzzle.solution[c] != d) return Removal{c, d};
    }
    // A pattern that spans the grid: another digit than its own outside its squares.
    for (int c = 0; c < 81; ++c)
        if (std::find(near.begin(), near.end(), c) == near.end())
            for (int d = 1; d <= 9; ++d)
                if (s.before.Has(c, d) && s.puzzle.solution[c] != d &&
                    !(s.step.digits & Squares::DigitBit(d)))
                    return Removal{c, d};
    return std::nullopt;
}

TEST(StepCheck, CatchesARemovalThePatternDoesNotGive) {
    for (const auto& [t, seen] : Steps()) {
        SCOPED_TRACE(std::string(Techniques::Key(t)));
        const auto far = FarCandidate(seen);
        ASSERT_TRUE(far);
        Step forged = seen.step;
        forged.removals.push_back(*far);
        // A branch of singles reaches across the grid: a far candidate may well follow from
        // it. The forcing checks have forged steps of their own below.
        if (Techniques::EntryOf(t).family == Techniques::Family::Forcing) continue;
        EXPECT_TRUE(Mentions(CheckStep(seen.before, seen.puzzle, forged), "not follow") ||
                    (t == Technique::Guess &&
                     Mentions(CheckStep(seen.before, seen.puzzle, forged), "removes nothing")));
    }
}

TEST(StepCheck, CatchesAForcingChainWithALinkMissing) {
    for (Technique t :
         {Technique::CellForcing, Technique::UnitForcing, Technique::ContradictionForcing}) {
        if (!Steps().count(t)) continue;
        SCOPED_TRACE(std::string(Techniques::Key(t)));
        const Seen& seen = Steps().at(t);
        ASSERT_FALSE(seen.step.links.empty());
        // A node that only one link gives does not follow without it.
        int dropped = 0;
        for (std::size_t i = 0; i < seen.step.links.size(); ++i) {
            const int to = seen.step.links[i].to;
            if (std::count_if(seen.step.links.begin(), seen.step.links.end(),
                              [&](const auto& l) { return l.to == to; }) != 1)
                continue;
            Step forged = seen.step;
            forged.links.erase(forged.links.begin() + static_cast<std::ptrdiff_t>(i));
            EXPECT_FALSE(CheckStep(seen.before, seen.puzzle, forged).empty()) << "link " << i;
            ++dropped;
        }
        EXPECT_GT(dropped, 0);
        // A weak link turned strong, a strong one turned weak.
        Step flipped = seen.step;
        flipped.links.front().kind = flipped.links.front().kind == Techniques::LinkKind::Weak
                                         ? Techniques::LinkKind::Strong
                                         : Techniques::LinkKind::Weak;
        EXPECT_FALSE(CheckStep(seen.before, seen.puzzle, flipped).empty());
    }
    // The cell forcing's conclusion reached from its first branch only.
    const Seen& cell = Steps().at(Technique::CellForcing);
    const int branches = Squares::BitCount(cell.step.digits);
    Step oneWay = cell.step;
    bool kept = false;
    std::erase_if(oneWay.links, [&](const auto& l) {
        if (l.to != branches) return false;
        const bool drop = kept;
        kept = true;
        return drop;
    });
    const auto faults = CheckStep(cell.before, cell.puzzle, oneWay);
    EXPECT_TRUE(Mentions(faults, "does not reach")) << (faults.empty() ? "" : faults.front());
}

TEST(StepCheck, CatchesRemovalsTheSolutionOrTheGridDeny) {
    const Seen& seen = Steps().at(Technique::XWing);
    // The solution's digit of a square the pattern does strike from elsewhere.
    Step wrong = seen.step;
    const int cell = wrong.removals.front().cell;
    wrong.removals.front().digit = seen.puzzle.solution[cell];
    EXPECT_TRUE(Mentions(CheckStep(seen.before, seen.puzzle, wrong), "removes the solution's"));
    // A digit the square no longer holds.
    Step absent = seen.step;
    for (int d = 1; d <= 9; ++d)
        if (!seen.before.Has(cell, d)) absent.removals.front().digit = d;
    EXPECT_TRUE(Mentions(CheckStep(seen.before, seen.puzzle, absent), "not a candidate"));
    Step twice = seen.step;
    twice.removals.push_back(twice.removals.front());
    EXPECT_TRUE(Mentions(CheckStep(seen.before, seen.puzzle, twice), "twice"));
    Step idle = seen.step;
    idle.removals.clear();
    EXPECT_TRUE(Mentions(CheckStep(seen.before, seen.puzzle, idle), "does nothing"));
}

TEST(StepCheck, CatchesAMisnamedTechnique) {
    using T = Technique;
    const std::pair<T, T> cases[] = {
        {T::HiddenSingle, T::NakedSingle},
        {T::Pointing, T::Claiming},
        {T::Claiming, T::Pointing},
        {T::NakedPair, T::HiddenPair},
        {T::HiddenPair, T::NakedPair},
        {T::NakedTriple, T::HiddenTriple},
        {T::XWing, T::Swordfish},
        {T::Swordfish, T::Jellyfish},
        {T::XYWing, T::XYZWing},
        {T::XYZWing, T::XYWing},
        {T::WWing, T::XYWing},
        {T::SimpleColouring, T::XWing},
        {T::UniqueRectangle1, T::NakedQuad},
        {T::Guess, T::NakedSingle},
    };
    for (const auto& [real, named] : cases) {
        SCOPED_TRACE(std::string(Techniques::Key(real)) + " named " +
                     std::string(Techniques::Key(named)));
        const auto it = Steps().find(real);
        ASSERT_NE(it, Steps().end());
        Step forged = it->second.step;
        forged.technique = named;
        const auto faults = CheckStep(it->second.before, it->second.puzzle, forged);
        EXPECT_TRUE(Mentions(faults, std::string(Techniques::Key(named)) + ": ")) << faults.size();
    }
}

// The solution's digit of the emptiest square, offered as a guess instead of the solver's step.
Step GuessOn(const Candidates& g, const Puzzle& p) {
    int best = -1;
    for (int c = 0; c < 81; ++c)
        if (g.Value(c) == 0 &&
            (best < 0 || Squares::BitCount(g.Of(c)) < Squares::BitCount(g.Of(best))))
            best = c;
    Step s;
    s.technique = Technique::Guess;
    s.cells = {best};
    s.digits = g.Of(best);
    s.placeCell = best;
    s.placeDigit = p.solution[best];
    return s;
}

TEST(StepCheck, CatchesAGuessWhereATechniqueApplied) {
    // Where the solver took a step of some technique, that technique's own search finds it.
    for (const auto& [t, seen] : Steps()) {
        if (t == Technique::Guess) continue;
        SCOPED_TRACE(std::string(Techniques::Key(t)));
        const auto faults = CheckStep(seen.before, seen.puzzle, GuessOn(seen.before, seen.puzzle));
        EXPECT_TRUE(Mentions(
            faults, "simpler technique was available: " + std::string(Techniques::Key(t)) + ":"))
            << (faults.empty() ? "no fault" : faults.front());
    }
}

TEST(StepCheck, CatchesAPathThatSkipsSimplerSteps) {
    // A source that guesses from the start: the first step already had a single before it.
    const Grid givens = ReadSet("top1465.txt").front();
    const StepSource guesser = [](const Board& b, const Grid* solution) -> std::optional<Step> {
        Candidates g = Candidates::FromGivens(b.values);
        if (b.values == *solution) return std::nullopt;
        Puzzle p;
        p.solution = *solution;
        return GuessOn(g, p);
    };
    const PuzzleCheck c = CheckPuzzle(givens, guesser);
    ASSERT_FALSE(c.faults.empty());
    EXPECT_EQ(c.faults.front().step, 1);
    // The guesses are sound, so the walk goes on to the end and finds each of them too early.
    EXPECT_TRUE(c.finished);
    EXPECT_EQ(static_cast<int>(c.faults.size()), c.steps);
    for (const Fault& f : c.faults)
        EXPECT_TRUE(IsSimplerFault(f.what)) << f.what;
}

TEST(StepCheck, RefusesUniquenessOnGivensWithTwoSolutions) {
    const Seen& seen = Steps().at(Technique::UniqueRectangle1);
    Puzzle twoSolutions = seen.puzzle;
    twoSolutions.unique = false;
    EXPECT_TRUE(
        Mentions(CheckStep(seen.before, twoSolutions, seen.step), "more than one solution"));
}

// Givens with two solutions get no uniqueness step, and every other step stays sound there.
TEST(StepCheck, NoUniquenessStepOnGivensWithTwoSolutions) {
    auto set = ReadSet("two_solutions.txt", 4);
    set.push_back(GridOf(
        "..3..6....5.1..3..6...7..4.2...6..7.........8.18..5.......9.2.4...6.7.9.9........"));
    const auto checks =
        OnEveryCore<PuzzleCheck>(set.size(), [&](std::size_t i) { return CheckPuzzle(set[i]); });
    for (std::size_t i = 0; i < set.size(); ++i) {
        const PuzzleCheck& c = checks[i];
        ASSERT_FALSE(c.unique) << i;
        EXPECT_TRUE(c.finished) << i;
        for (const Fault& f : c.faults)
            EXPECT_TRUE(IsSimplerFault(f.what)) << i << " step " << f.step << ": " << f.what;
    }
}

// Every square holds every digit but where a row keeps the digit only at the listed columns.
Candidates RowsOnly(int digit, const std::vector<std::pair<int, std::vector<int>>>& rows) {
    std::array<Mask, 81> marks;
    marks.fill(Squares::AllDigits);
    for (const auto& [row, cols] : rows)
        for (int c = 0; c < 9; ++c)
            if (std::find(cols.begin(), cols.end(), c) == cols.end())
                marks[Squares::At(row, c)] &= static_cast<Mask>(~Squares::DigitBit(digit));
    return Candidates::FromMarks(marks);
}

TEST(StepCheckChains, ReadsAChainAndWhatItsEndsRuleOut) {
    // 1 in row 1 only at r1c1, r1c5, in row 4 only at r4c1, r4c6: r1c5 or r4c6 holds it.
    const Candidates g = RowsOnly(1, {{0, {0, 4}}, {3, {0, 5}}});
    const Chain good{{{1, {4}, false}, {1, {0}, true}, {1, {27}, false}, {1, {32}, true}},
                     {{0, 1, true}, {1, 2, false}, {2, 3, true}}};
    Eliminations e{};
    ASSERT_EQ(ChainEliminations(g, good, e), "");
    EXPECT_TRUE(e[40] & 1);   // r5c5 sees both ends
    EXPECT_TRUE(e[14] & 1);   // r2c6
    EXPECT_FALSE(e[42] & 1);  // r5c7 sees one end only
    EXPECT_FALSE(e[4]);       // an end itself stays

    struct Case {
        const char* what;
        void (*spoil)(Chain&);
        const char* fault;
    };
    const Case cases[] = {
        {"a strong link called weak", [](Chain& c) { c.links[0].strong = false; }, "weak link 0-1"},
        {"a weak link called strong", [](Chain& c) { c.links[1].strong = true; },
         "1-2 is not a strong link"},
        {"two digits in two squares", [](Chain& c) { c.nodes[2].digit = 2; },
         "1-2 is not a weak link"},
        {"an end left false", [](Chain& c) { c.nodes[3].on = false; }, "last node"},
        {"a group over two houses",
         [](Chain& c) {
             c.nodes[1].cells = {0, 40};
         },
         "several houses"},
        {"a square without the digit", [](Chain& c) { c.nodes[3].cells = {33}; },
         "not a candidate"},
        {"links out of order", [](Chain& c) { std::swap(c.links[1], c.links[2]); },
         "does not join"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain bad = good;
        c.spoil(bad);
        Eliminations ignored{};
        EXPECT_NE(ChainEliminations(g, bad, ignored).find(c.fault), std::string::npos)
            << ChainEliminations(g, bad, ignored);
    }
}

TEST(StepCheckChains, ALoopRulesOutAlongEveryWeakLink) {
    // 1 in rows 1 and 4 only at columns 1 and 5: the loop around them is an X-Wing.
    const Candidates g = RowsOnly(1, {{0, {0, 4}}, {3, {0, 4}}});
    const Chain loop{{{1, {0}, false}, {1, {4}, true}, {1, {31}, false}, {1, {27}, true}},
                     {{0, 1, true}, {1, 2, false}, {2, 3, true}, {3, 0, false}}};
    Eliminations e{};
    ASSERT_EQ(LoopEliminations(g, loop, e), "");
    for (int row : {1, 2, 4, 5, 6, 7, 8}) {
        EXPECT_TRUE(e[Squares::At(row, 0)] & 1) << row;
        EXPECT_TRUE(e[Squares::At(row, 4)] & 1) << row;
        EXPECT_FALSE(e[Squares::At(row, 1)] & 1) << row;
    }
    Chain open = loop;
    open.links.pop_back();
    EXPECT_NE(LoopEliminations(g, open, e), "");
}

TEST(StepCheckChains, SearchesChainsAndLoopsWithinTheirLength) {
    // 1 in rows 1 and 4 only at columns 1 and 5: a loop of four nodes strikes the columns.
    const Candidates wing = RowsOnly(1, {{0, {0, 4}}, {3, {0, 4}}});
    EXPECT_TRUE(AnyAic(wing, 4, true));
    EXPECT_FALSE(AnyAic(wing, 3, true));
    // Rows 1 and 4 at columns 1, 5 and 1, 6: a chain, not a loop (r1c5 and r4c6 are apart).
    const Candidates open = RowsOnly(1, {{0, {0, 4}}, {3, {0, 5}}});
    EXPECT_TRUE(AnyAic(open, 4, false));
    EXPECT_FALSE(AnyAic(open, 4, true));
}

TEST(StepCheckChains, StrongAndWeakLinksOnTheGrid) {
    std::array<Mask, 81> marks;
    marks.fill(Squares::AllDigits);
    marks[10] = Squares::DigitBit(3) | Squares::DigitBit(7);
    const Candidates g = Candidates::FromMarks(marks);
    const ChainNode three{3, {10}}, seven{7, {10}}, threeFar{3, {80}}, threeNear{3, {11}};
    EXPECT_TRUE(StrongLink(g, three, seven));       // a square of two candidates
    EXPECT_FALSE(StrongLink(g, three, threeNear));  // the row holds 3 elsewhere too
    EXPECT_TRUE(WeakLink(g, three, seven));
    EXPECT_TRUE(WeakLink(g, three, threeNear));
    EXPECT_FALSE(WeakLink(g, three, threeFar));
    EXPECT_FALSE(WeakLink(g, seven, threeNear));  // two digits in two squares
    // A group weakly linked only where it sees every square of the other node.
    EXPECT_TRUE(WeakLink(g, ChainNode{3, {0, 1}}, ChainNode{3, {5}}));
    EXPECT_FALSE(WeakLink(g, ChainNode{3, {0, 1}}, ChainNode{3, {27}}));  // r4c1 sees r1c1 only
}

Candidates Marks(const std::vector<std::pair<int, std::string>>& squares) {
    std::array<Mask, 81> marks;
    marks.fill(Squares::AllDigits);
    for (const auto& [cell, digits] : squares) {
        marks[cell] = 0;
        for (char d : digits)
            marks[cell] |= Squares::DigitBit(d - '0');
    }
    return Candidates::FromMarks(marks);
}

// Every square holds every digit, but the digit keeps only the listed squares of each house.
Candidates Only(int digit, const std::vector<std::pair<int, std::vector<int>>>& houses) {
    std::array<Mask, 81> marks;
    marks.fill(Squares::AllDigits);
    for (const auto& [house, keep] : houses)
        for (int c : Squares::Houses[house])
            if (std::find(keep.begin(), keep.end(), c) == keep.end())
                marks[c] &= static_cast<Mask>(~Squares::DigitBit(digit));
    return Candidates::FromMarks(marks);
}

// A forcing step as the solver hands it over: the branches' assumptions first, then the
// conclusion, then what each branch implies. Nodes are {digit, square, on}; links
// {from, to, strong}.
struct Said {
    int digit, cell;
    bool on;
};
struct Linked {
    int from, to;
    bool strong;
};
Step Forcing(Technique t, const std::vector<Said>& nodes, const std::vector<Linked>& links,
             const std::vector<Removal>& removals, Removal placed = {-1, 0}) {
    Step s;
    s.technique = t;
    for (const Said& n : nodes)
        s.nodes.push_back({n.digit, {n.cell}, n.on});
    for (const Linked& l : links)
        s.links.push_back(
            {l.from, l.to, l.strong ? Techniques::LinkKind::Strong : Techniques::LinkKind::Weak});
    s.removals = removals;
    s.placeCell = placed.cell;
    s.placeDigit = placed.digit;
    return s;
}

TEST(StepCheckForcing, FollowsSinglesFromAnAssumption) {
    // r1c1 {1,2}, r1c2 {1,3}, r2c1 {2,3}: a 1 in r1c1 makes r1c2 a 3, and r2c1 then a 2.
    const Candidates g = Marks({{0, "12"}, {1, "13"}, {9, "23"}});
    const Branch one = Follow(g, 0, 1, true, 81);
    EXPECT_FALSE(one.broken);
    EXPECT_EQ(one.placed, 2);
    EXPECT_EQ(one.grid.Value(1), 3);
    EXPECT_EQ(one.grid.Value(9), 2);
    EXPECT_FALSE(one.grid.Has(2, 3));
    // Struck instead, the 1 leaves r1c1 a 2; a bound of one single stops before r2c1.
    const Branch struck = Follow(g, 0, 1, false, 1);
    EXPECT_EQ(struck.grid.Value(0), 2);
    EXPECT_EQ(struck.grid.Value(9), 0);
    // A hidden single: 4 kept only in r5c5 and r5c6 of row 5; a 4 in r1c5 leaves r5c6 alone.
    const Candidates h = Only(4, {{4, {40, 41}}});
    EXPECT_EQ(Follow(h, 4, 4, true, 81).grid.Value(41), 4);
    // Two squares of a row left with the same one digit break the grid.
    EXPECT_TRUE(Follow(Marks({{1, "13"}, {2, "13"}}), 0, 1, true, 81).broken);
}

TEST(StepCheckForcing, EveryBranchFromASquareGivesTheConclusion) {
    // r1c1 is 1 or 2. 1 strikes r1c2's 1, leaving it a 3; 2 strikes r2c1's 2, leaving it a 3:
    // either way r1c3 (in r1c2's row and r2c1's block) is no 3.
    const auto marks = std::vector<std::pair<int, std::string>>{{0, "12"}, {1, "13"}, {9, "23"}};
    const std::vector<Said> nodes = {{1, 0, true}, {2, 0, true},  {3, 2, false}, {1, 1, false},
                                     {3, 1, true}, {2, 9, false}, {3, 9, true}};
    const std::vector<Linked> links = {{0, 3, false}, {3, 4, true}, {4, 2, false},
                                       {1, 5, false}, {5, 6, true}, {6, 2, false}};
    const Step good = Forcing(Technique::CellForcing, nodes, links, {{2, 3}});
    EXPECT_EQ(CheckForcing(Marks(marks), good, ForcingKind::Cell), "");

    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> marks;
        Step step;
        const char* fault;
    };
    auto with = [&](std::pair<int, std::string> square) {
        auto m = marks;
        m.push_back(square);
        return m;
    };
    auto linked = [&](std::vector<Linked> l) {
        return Forcing(Technique::CellForcing, nodes, l, {{2, 3}});
    };
    Step strongToRemoval = good;
    strongToRemoval.links[2].kind = Techniques::LinkKind::Strong;
    Step secondRemoval = good;  // r2c2 loses its 3 in the second branch only
    secondRemoval.removals.push_back({10, 3});
    secondRemoval.nodes.push_back({3, {10}, false});
    secondRemoval.links.push_back({6, 7, Techniques::LinkKind::Weak});
    // With a 5 in r1c1 too, a 5 there breaks the grid when r2c2 and r2c3 are {5,6}.
    auto third = marks;
    third[0].second = "125";
    auto thirdBreaks = third;
    thirdBreaks.insert(thirdBreaks.end(), {{10, "56"}, {11, "56"}});
    const Case cases[] = {
        {"r1c2 keeps a 4", with({1, "134"}), good, "does not follow from every branch"},
        {"a third candidate left out", third, good, "left out but does not break"},
        {"one branch", marks,
         Forcing(Technique::CellForcing, {{1, 0, true}, {3, 2, false}, {1, 1, false}, {3, 1, true}},
                 {{0, 2, false}, {2, 3, true}, {3, 1, false}}, {{2, 3}}),
         "two branches"},
        {"a branch from another square", marks,
         Forcing(Technique::CellForcing, {{1, 0, true}, {3, 1, true}, {3, 2, false}},
                 {{1, 2, false}}, {{2, 3}}),
         "not a candidate"},
        {"the branch candidate struck", marks,
         Forcing(Technique::CellForcing, {{1, 0, true}, {2, 0, true}, {1, 0, false}},
                 {{1, 2, false}}, {{0, 1}}),
         "branch candidate"},
        {"a placement the branches differ on", marks,
         Forcing(Technique::CellForcing, {{1, 0, true}, {2, 0, true}, {3, 1, true}, {1, 1, false}},
                 {{0, 3, false}, {3, 2, true}}, {}, {1, 3}),
         "does not follow from every branch"},
        {"a strong link to a removal", marks, strongToRemoval, "strong link"},
        // The conclusion holds in both branches; only the links say otherwise.
        {"a weak link between squares that do not see each other", marks,
         linked({{0, 3, false},
                 {3, 4, true},
                 {4, 2, false},
                 {0, 5, false},
                 {5, 6, true},
                 {6, 2, false}}),
         "do not see each other"},
        {"a branch whose links stop short", marks,
         linked({{0, 3, false}, {3, 4, true}, {4, 2, false}, {1, 5, false}, {5, 6, true}}),
         "does not reach the conclusion"},
        {"a strong link from the other branch's candidate", marks,
         linked({{0, 3, false},
                 {5, 4, true},
                 {4, 2, false},
                 {1, 5, false},
                 {5, 6, true},
                 {6, 2, false}}),
         "not the last"},
        {"a removal one branch's links never reach", marks, secondRemoval, "do not strike"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(CheckForcing(Marks(c.marks), c.step, ForcingKind::Cell).find(c.fault),
                  std::string::npos)
            << CheckForcing(Marks(c.marks), c.step, ForcingKind::Cell);
    }
    // The branch that breaks the grid may be left out.
    EXPECT_EQ(CheckForcing(Marks(thirdBreaks), good, ForcingKind::Cell), "");
}

TEST(StepCheckForcing, AStrongLinkNeedsEveryOtherCandidateStruck) {
    // r1c2 {1,3,4}, r1c4 {1,4}: a 1 in r1c1 leaves r1c4 a 4, and only then r1c2 a 3.
    const Candidates g = Marks({{0, "12"}, {1, "134"}, {9, "23"}, {3, "14"}});
    const std::vector<Said> nodes = {{1, 0, true}, {2, 0, true},  {3, 2, false}, {1, 1, false},
                                     {3, 1, true}, {2, 9, false}, {3, 9, true}};
    const std::vector<Linked> shortCut = {{0, 3, false}, {3, 4, true}, {4, 2, false},
                                          {1, 5, false}, {5, 6, true}, {6, 2, false}};
    const Step skips = Forcing(Technique::CellForcing, nodes, shortCut, {{2, 3}});
    EXPECT_NE(CheckForcing(g, skips, ForcingKind::Cell).find("not the last of its square"),
              std::string::npos)
        << CheckForcing(g, skips, ForcingKind::Cell);
    // With r1c4's 1 struck, its 4 placed and r1c2's 4 struck, the 3 is r1c2's last candidate.
    auto fullNodes = nodes;
    fullNodes.insert(fullNodes.end(), {{1, 3, false}, {4, 3, true}, {4, 1, false}});
    auto full = shortCut;
    full.insert(full.end(), {{0, 7, false}, {7, 8, true}, {8, 9, false}, {9, 4, true}});
    EXPECT_EQ(CheckForcing(g, Forcing(Technique::CellForcing, fullNodes, full, {{2, 3}}),
                           ForcingKind::Cell),
              "");
}

TEST(StepCheckForcing, AnAssumptionThatBreaksTheGridIsRuledOut) {
    // 1 in r1c1 strikes r1c2's and r1c3's 1s, both {1,3}: r1c2 is a 3, which leaves r1c3 empty.
    const Candidates g = Marks({{1, "13"}, {2, "13"}});
    const std::vector<Said> nodes = {
        {1, 0, true}, {1, 1, false}, {3, 1, true}, {3, 2, false}, {1, 2, false}};
    const std::vector<Linked> links = {{0, 1, false}, {1, 2, true}, {2, 3, false}, {0, 4, false}};
    const Step s = Forcing(Technique::ContradictionForcing, nodes, links, {{0, 1}});
    EXPECT_EQ(CheckForcing(g, s, ForcingKind::Contradiction), "");
    Step other = s;
    other.nodes[0].digit = 2;
    other.removals = {{0, 2}};
    EXPECT_NE(CheckForcing(g, other, ForcingKind::Contradiction).find("no contradiction"),
              std::string::npos);
    Step placed = s;
    placed.removals.clear();
    placed.placeCell = 0;
    placed.placeDigit = 1;
    EXPECT_NE(CheckForcing(g, placed, ForcingKind::Contradiction).find("does not follow"),
              std::string::npos);
    // Struck instead, 3 in r1c2 leaves it a 1 and r1c3 a 3: no contradiction either way.
    Step struck = s;
    struck.nodes = {{3, {1}, false}};
    struck.links.clear();
    struck.removals.clear();
    struck.placeCell = 1;
    struck.placeDigit = 3;
    EXPECT_NE(CheckForcing(g, struck, ForcingKind::Contradiction), "");
    // The links must show the square emptied, not stop at the last placement.
    Step shortOfIt = s;
    shortOfIt.nodes.pop_back();
    shortOfIt.links.pop_back();
    EXPECT_NE(CheckForcing(g, shortOfIt, ForcingKind::Contradiction).find("no square"),
              std::string::npos)
        << CheckForcing(g, shortOfIt, ForcingKind::Contradiction);
    // No links at all only where the supposition breaks the grid at once: here it takes singles.
    Step bare = s;
    bare.nodes.resize(1);
    bare.links.clear();
    EXPECT_NE(CheckForcing(g, bare, ForcingKind::Contradiction).find("at once"), std::string::npos)
        << CheckForcing(g, bare, ForcingKind::Contradiction);
    EXPECT_EQ(CheckForcing(Marks({{1, "1"}}), bare, ForcingKind::Contradiction), "");
}

TEST(StepCheckForcing, AHiddenSingleEndsARowsPlaces) {
    // 4 is kept in row 5 only at r5c5, r5c6 and in row 6 only at r6c5, r6c6. A 4 in r1c5
    // strikes r5c5 and r6c5; r5c6 is then row 5's last place, and its 4 strikes r6c6: row 6 has
    // no place left.
    const Candidates g = Only(4, {{4, {40, 41}}, {5, {49, 50}}});
    const std::vector<Said> nodes = {
        {4, 4, true}, {4, 40, false}, {4, 49, false}, {4, 41, true}, {4, 50, false}};
    const std::vector<Linked> links = {{0, 1, false}, {0, 2, false}, {1, 3, true}, {3, 4, false}};
    const Step s = Forcing(Technique::ContradictionForcing, nodes, links, {{4, 4}});
    EXPECT_EQ(CheckForcing(g, s, ForcingKind::Contradiction), "");
    // Kept in r5c7 too, row 5 still has a place for 4 after r5c5 is struck.
    EXPECT_NE(
        CheckForcing(Only(4, {{4, {40, 41, 42}}, {5, {49, 50}}}), s, ForcingKind::Contradiction),
        "");
    Step unlinked = s;
    unlinked.links.erase(unlinked.links.begin() + 2);
    EXPECT_NE(CheckForcing(g, unlinked, ForcingKind::Contradiction)
                  .find("starts from what no branch gives"),
              std::string::npos)
        << CheckForcing(g, unlinked, ForcingKind::Contradiction);
}

TEST(StepCheckForcing, SearchesFindWhatTheBranchesShare) {
    const Candidates g = Marks({{0, "12"}, {1, "13"}, {9, "23"}});
    const auto cell = AnyForcing(g, ForcingKind::Cell, 60);
    ASSERT_TRUE(cell);
    EXPECT_NE(cell->find("from r1c1"), std::string::npos) << *cell;
    EXPECT_TRUE(AnyForcing(Marks({{1, "13"}, {2, "13"}}), ForcingKind::Contradiction, 60));
    EXPECT_FALSE(AnyForcing(Candidates::FromMarks([] {
                                std::array<Mask, 81> m;
                                m.fill(Squares::AllDigits);
                                return m;
                            }()),
                            ForcingKind::Contradiction, 60));
}

TEST(StepCheckSearches, EachSingleDigitPatternByItsShape) {
    struct Case {
        const char* what;
        Candidates grid;
        bool fish, skyscraper, kite, turbot;
    };
    const Case cases[] = {
        // Rows 1 and 4 share column 1, their other ends r1c5 and r4c6 differ.
        {"skyscraper", Only(1, {{0, {0, 4}}, {3, {27, 32}}}), false, true, false, true},
        // The same with the other ends in one column: an X-Wing, not a skyscraper; the general
        // turbot search sees it too, but the X-Wing comes first in the table.
        {"x-wing", Only(1, {{0, {0, 4}}, {3, {27, 31}}}), true, false, false, true},
        // Row 1 at r1c2, r1c7 and column 1 at r2c1, r7c1, joined in block 1.
        {"kite", Only(1, {{0, {1, 6}}, {9, {9, 54}}}), false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AnyFish(c.grid, 2).has_value(), c.fish);
        EXPECT_EQ(AnySkyscraper(c.grid).has_value(), c.skyscraper);
        EXPECT_EQ(AnyTwoStringKite(c.grid).has_value(), c.kite);
        EXPECT_EQ(AnyTurbotFish(c.grid).has_value(), c.turbot);
    }
}

}  // namespace
