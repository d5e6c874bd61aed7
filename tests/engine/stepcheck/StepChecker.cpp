// SPDX-License-Identifier: GPL-3.0-or-later
#include "StepChecker.h"

#include <algorithm>
#include <set>

#include "AicSearch.h"
#include "Als.h"
#include "BruteSolver.h"
#include "Forcing.h"
#include "Patterns.h"
#include "SingleDigit.h"
#include "StepChains.h"

namespace StepCheck {
namespace {

using Techniques::Board;

// CheckStep puts this in front of its simpler-technique fault, and IsSimplerFault and CheckPuzzle
// know that fault by nothing else. A fault about the step itself must not begin with the same
// words, or the walk would go on past a wrong step.
const std::string SimplerPrefix = "a simpler technique was available: ";

using Check = std::function<Verdict(const Candidates&, const Step&)>;
using Search = std::function<Witness(const Candidates&)>;

// One row of the table in RuleFor. `check` answers with an empty Verdict when the step holds,
// while `search` looks at the grid alone and answers with a witness when the technique could act
// there.
struct Rule {
    Check check;
    Search search;            // empty when the checker has no existence search of its own
    bool uniqueness = false;  // valid only when the givens have one solution
};

// A wing's check that also reads the chain it gives.
Check WithChainOf(Verdict (*own)(const Candidates&, const Step&)) {
    // The wing's own verdict is worked out first and handed to WithChain, which gets the grid and
    // the step as well. The function pointer is captured by value, so the stored check does not
    // depend on this call's parameter.
    return [own](const Candidates& g, const Step& s) { return WithChain(g, s, own(g, s)); };
}

// The pointer leads into a static table and stays valid for the rest of the run; it is null for a
// technique that has no row. The index is not range checked, so `t` must be a value below
// TechniqueCount.
const Rule* RuleFor(Technique t) {
    using T = Technique;
    // Built on the first call and shared by the later ones, which matters because SimplerAvailable
    // and CanSearch ask for rules in loops for each step of a path.
    static const auto rules = [] {
        // The slots start empty. A technique added to the enum without a `set` line below stays
        // that way: PatternFaults then reports "no check for" it and SimplerAvailable passes over
        // it.
        std::array<std::optional<Rule>, Techniques::TechniqueCount> r;
        // The row is chosen by the enum value, so the order of the `set` calls below has no
        // effect. What ranks one technique as simpler than another is the order of the enum. A
        // second call for the same technique would replace the first row.
        auto set = [&](T t, Check c, Search s, bool u = false) {
            r[static_cast<int>(t)] = Rule{std::move(c), std::move(s), u};
        };
        // Gives both halves of a row for subsets of `n`. The size is captured by value because the
        // stored functions outlive this call.
        auto naked = [](int n) {
            return std::pair<Check, Search>{
                [n](const Candidates& g, const Step& s) { return CheckNakedSubset(g, s, n); },
                [n](const Candidates& g) { return AnyNakedSubset(g, n); }};
        };
        auto hidden = [](int n) {
            return std::pair<Check, Search>{
                [n](const Candidates& g, const Step& s) { return CheckHiddenSubset(g, s, n); },
                [n](const Candidates& g) { return AnyHiddenSubset(g, n); }};
        };
        auto fish = [](int n) {
            return std::pair<Check, Search>{
                [n](const Candidates& g, const Step& s) { return CheckFish(g, s, n); },
                [n](const Candidates& g) { return AnyFish(g, n); }};
        };
        set(T::NakedSingle, CheckNakedSingle, AnyNakedSingle);
        set(T::HiddenSingle, CheckHiddenSingle, AnyHiddenSingle);
        set(T::Pointing, CheckPointing, AnyPointing);
        set(T::Claiming, CheckClaiming, AnyClaiming);
        set(T::NakedPair, naked(2).first, naked(2).second);
        set(T::NakedTriple, naked(3).first, naked(3).second);
        set(T::NakedQuad, naked(4).first, naked(4).second);
        set(T::HiddenPair, hidden(2).first, hidden(2).second);
        set(T::HiddenTriple, hidden(3).first, hidden(3).second);
        set(T::HiddenQuad, hidden(4).first, hidden(4).second);
        set(T::XWing, fish(2).first, fish(2).second);
        set(T::Swordfish, fish(3).first, fish(3).second);
        set(T::Jellyfish, fish(4).first, fish(4).second);
        set(T::XYWing, WithChainOf(CheckXYWing), AnyXYWing);
        set(T::XYZWing, WithChainOf(CheckXYZWing), AnyXYZWing);
        set(T::WWing, WithChainOf(CheckWWing), AnyWWing);
        set(T::SimpleColouring, CheckSimpleColouring, AnySimpleColouring);
        set(T::UniqueRectangle1, CheckUniqueRectangle1, AnyUniqueRectangle1, true);
        set(T::UniqueRectangle2, CheckUniqueRectangle2, AnyUniqueRectangle2, true);
        set(T::UniqueRectangle4, CheckUniqueRectangle4, AnyUniqueRectangle4, true);
        set(T::BugPlusOne, CheckBugPlusOne, AnyBugPlusOne, true);
        // The fins the step names go to the check as an argument of their own, so a finned fish is
        // judged by the fins it claims.
        auto finned = [](int n) {
            return std::pair<Check, Search>{
                [n](const Candidates& g, const Step& s) {
                    return CheckFinnedFish(g, s, n, s.fins);
                },
                [n](const Candidates& g) { return AnyFinnedFish(g, n); }};
        };
        set(T::FinnedXWing, finned(2).first, finned(2).second);
        set(T::FinnedSwordfish, finned(3).first, finned(3).second);
        set(T::FinnedJellyfish, finned(4).first, finned(4).second);
        set(
            T::Skyscraper,
            [](const Candidates& g, const Step& s) {
                return CheckTwoLinks(g, s, TwoLinkShape::Skyscraper);
            },
            AnySkyscraper);
        set(
            T::TwoStringKite,
            [](const Candidates& g, const Step& s) {
                return CheckTwoLinks(g, s, TwoLinkShape::Kite);
            },
            AnyTwoStringKite);
        set(
            T::TurbotFish,
            [](const Candidates& g, const Step& s) {
                return CheckTwoLinks(g, s, TwoLinkShape::Turbot);
            },
            AnyTurbotFish);
        set(T::EmptyRectangle, CheckEmptyRectangle, AnyEmptyRectangle);
        // Chains are searched up to the solver's bound of 16 nodes: an XY-chain of 8 squares.
        set(T::XChain, CheckXChain, [](const Candidates& g) { return AnyXChain(g, 16); });
        set(T::XYChain, CheckXYChain, [](const Candidates& g) { return AnyXYChain(g, 8); });
        set(T::NiceLoop, CheckNiceLoop, [](const Candidates& g) { return AnyAic(g, 16, true); });
        set(T::Aic, CheckAic, [](const Candidates& g) { return AnyAic(g, 20, false); });
        // Sets of at most four squares of one house, as the solver builds them.
        set(
            T::AlsXz, [](const Candidates& g, const Step& s) { return CheckAlsXZ(g, s, s.sets); },
            [](const Candidates& g) { return AnyAlsXz(g, 4); });
        set(
            T::AlsXyWing,
            [](const Candidates& g, const Step& s) { return CheckAlsXYWing(g, s, s.sets); },
            [](const Candidates& g) { return AnyAlsXyWing(g, 4); });
        // Branches follow at most 60 singles in the solver; its own check follows them all.
        auto forcing = [&](T t, ForcingKind k) {
            set(
                t, [k](const Candidates& g, const Step& s) { return CheckForcing(g, s, k); },
                [k](const Candidates& g) { return AnyForcing(g, k, 60); });
        };
        // The three kinds share one check and one search and differ in the ForcingKind captured
        // for each, so a new kind needs a line here as well as its technique in the enum.
        forcing(T::CellForcing, ForcingKind::Cell);
        forcing(T::UnitForcing, ForcingKind::Unit);
        forcing(T::ContradictionForcing, ForcingKind::Contradiction);
        // A guess is the solution's digit anywhere; only what came before it is checked.
        set(
            T::Guess,
            [](const Candidates&, const Step& s) -> Verdict {
                // The digit itself is compared with the solution in GenericFaults, so this only
                // has to refuse removals. The null search below keeps a guess from being offered
                // as a simpler technique.
                return s.removals.empty() ? Verdict{} : "a guess removes nothing";
            },
            nullptr);
        return r;
    }();
    const auto& r = rules[static_cast<int>(t)];
    return r ? &*r : nullptr;
}

std::string KeyOf(Technique t) {
    return std::string(Techniques::Key(t));
}

// What every step must do whatever its technique: act, and agree with the solution.
std::vector<std::string> GenericFaults(const Candidates& g, const Puzzle& p, const Step& s) {
    // Faults are collected rather than returned at the first one, so a single step can report
    // several.
    std::vector<std::string> out;
    // A negative placeCell means that the step places nothing; such a step must then remove
    // something.
    if (s.placeCell < 0 && s.removals.empty()) out.push_back("the step does nothing");
    if (s.placeCell >= 0) {
        // The range test has to come first, since the square is used below as an index into the
        // solution.
        if (s.placeCell > 80 || s.placeDigit < 1 || s.placeDigit > 9) {
            out.push_back("placement out of range");
        } else {
            if (g.Value(s.placeCell) != 0)
                out.push_back("places into the filled " + SquareName(s.placeCell));
            else if (!g.Has(s.placeCell, s.placeDigit))
                out.push_back("places " + std::to_string(s.placeDigit) + ", not a candidate of " +
                              SquareName(s.placeCell));
            // Tested apart from the candidate test above, so one placement can give two faults: a
            // 5 put in an empty square that has lost its 5 and whose solution is 7 is reported for
            // both.
            if (p.solution[s.placeCell] != s.placeDigit)
                out.push_back("places " + std::to_string(s.placeDigit) + " in " +
                              SquareName(s.placeCell) + " where the solution has " +
                              std::to_string(p.solution[s.placeCell]));
        }
    }
    // Keyed by square and digit together: taking 3 and 4 from one square is fine, taking 3 from it
    // twice is a fault.
    std::set<std::pair<int, int>> seen;
    for (const Removal& r : s.removals) {
        if (r.cell < 0 || r.cell > 80 || r.digit < 1 || r.digit > 9) {
            out.push_back("removal out of range");
            // The tests below would use the bad square or digit as an index, so this removal is
            // left here and the next one is looked at.
            continue;
        }
        if (!seen.insert({r.cell, r.digit}).second)
            out.push_back("removes " + std::to_string(r.digit) + " from " + SquareName(r.cell) +
                          " twice");
        if (!g.Has(r.cell, r.digit))
            out.push_back("removes " + std::to_string(r.digit) + " from " + SquareName(r.cell) +
                          ", which is not a candidate there");
        // When the givens have several solutions, p.solution is just one of them. The test still
        // holds for a sound removal, because that strikes no digit of any solution.
        if (p.solution[r.cell] == r.digit)
            out.push_back("removes the solution's " + std::to_string(r.digit) + " from " +
                          SquareName(r.cell));
    }
    return out;
}

}  // namespace

bool CanSearch(Technique t) {
    // False both for a technique without a row and for one whose row has an empty search, as Guess
    // has.
    const Rule* r = RuleFor(t);
    return r && r->search;
}

std::optional<std::string> SimplerAvailable(const Candidates& g, const Puzzle& puzzle,
                                            Technique t) {
    // Goes up the enum from its first value and stops below `t`, so the witness returned is that
    // of the earliest technique that can act, and `t` itself is not searched.
    for (int i = 0; i < static_cast<int>(t); ++i) {
        const Rule* r = RuleFor(static_cast<Technique>(i));
        // Uniqueness techniques are passed over when the givens have several solutions, in step
        // with PatternFaults, which refuses them there. Without this a step would be blamed for
        // not using a technique that is not allowed.
        if (!r || !r->search || (r->uniqueness && !puzzle.unique)) continue;
        if (auto w = r->search(g)) return KeyOf(static_cast<Technique>(i)) + ": " + *w;
    }
    return std::nullopt;
}

std::vector<std::string> PatternFaults(const Candidates& before, const Puzzle& puzzle,
                                       const Step& s) {
    // The pattern check below runs even when this has found faults, so the list can hold both
    // kinds.
    auto out = GenericFaults(before, puzzle, s);
    const Rule* rule = RuleFor(s.technique);
    if (!rule) {
        out.push_back("no check for " + KeyOf(s.technique));
    } else {
        if (rule->uniqueness && !puzzle.unique)
            out.push_back("a uniqueness technique on givens with more than one solution");
        // An empty verdict means that the pattern holds; any other text is the reason it does not,
        // and gets the technique's key in front.
        if (Verdict v = rule->check(before, s); !v.empty())
            out.push_back(KeyOf(s.technique) + ": " + v);
    }
    return out;
}

bool IsSimplerFault(const std::string& what) {
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    return what.rfind(SimplerPrefix, 0) == 0;
}

std::vector<std::string> CheckStep(const Candidates& before, const Puzzle& puzzle, const Step& s) {
    auto out = PatternFaults(before, puzzle, s);
    // Added after the faults of the step itself, so a step can be both wrong and not the simplest.
    // That is why callers have to look at the whole list and not just at its last entry.
    if (auto w = SimplerAvailable(before, puzzle, s.technique)) out.push_back(SimplerPrefix + *w);
    return out;
}

StepSource SolverSteps() {
    return [](const Board& b, const Grid* solution) { return Techniques::FindStep(b, solution); };
}

// Keeps two boards from the same givens: `mine`, which does just what the step says, and `theirs`,
// which the solver's own Apply changes. Each step is judged on `mine` before either board moves.
PuzzleCheck CheckPuzzle(const Grid& givens, const StepSource& next) {
    PuzzleCheck result;
    Puzzle puzzle;
    puzzle.givens = givens;
    // Counting up to 2 is enough to tell the three cases apart: 0 is no solution, 1 is a unique
    // one and 2 is more than one.
    const int count = CountSolutions(givens, 2, &puzzle.solution);
    result.solvable = count > 0;
    result.unique = puzzle.unique = count == 1;
    // Comes back with no faults and with `finished` false, so a caller has to read `solvable`
    // before taking an empty fault list as success.
    if (!result.solvable) return result;

    Candidates mine = Candidates::FromGivens(givens);
    Board theirs = Techniques::FromGrid(givens);
    theirs.uniqueSolution = puzzle.unique;
    // The boards must agree before the first step, or the comparison after it would blame that
    // step for an older difference. Step 0 in the fault stands for the time before the path
    // begins.
    if (theirs.values != mine.Values() || theirs.candidates != mine.All()) {
        result.faults.push_back({0, Technique::NakedSingle, "the solver's first board differs"});
        return result;
    }
    // The walk has to end even if the source never stops: a step that fills no empty square and
    // strikes no present candidate gets a fault from GenericFaults and is not taken, so each step
    // taken uses up part of a finite board.
    while (const auto s = next(theirs, &puzzle.solution)) {
        ++result.steps;
        ++result.used[static_cast<int>(s->technique)];
        // The break counts a step once however many unsearchable techniques come before it. For
        // such a step, the lack of a simpler-technique fault does not prove that there was none.
        for (int i = 0; i < static_cast<int>(s->technique); ++i)
            if (!CanSearch(static_cast<Technique>(i))) {
                ++result.simplerUnsearched;
                break;
            }
        const auto faults = CheckStep(mine, puzzle, *s);
        for (const auto& f : faults)
            result.faults.push_back({result.steps, s->technique, f});
        // A step that is sound but not the simplest is taken, so the rest of the path is seen.
        if (std::any_of(faults.begin(), faults.end(),
                        [](const std::string& f) { return f.rfind(SimplerPrefix, 0) != 0; }))
            return result;
        // The checker's grid takes the placement and then the removals exactly as the step lists
        // them. If Apply does more or less than that, the comparison below finds it.
        if (s->placeCell >= 0) mine.Place(s->placeCell, s->placeDigit);
        for (const Removal& r : s->removals)
            mine.Strike(r.cell, r.digit);
        Techniques::Apply(theirs, *s);
        if (theirs.values != mine.Values() || theirs.candidates != mine.All()) {
            result.faults.push_back(
                {result.steps, s->technique, "the solver's board after the step differs"});
            return result;
        }
    }
    // Running out of steps is not success by itself, so the values are held against the solution.
    // The fault for a short path is labelled Guess and carries the number of the last step taken,
    // though no such step need have occurred.
    result.finished = mine.Values() == puzzle.solution;
    if (!result.finished)
        result.faults.push_back({result.steps, Technique::Guess, "the path stops short"});
    return result;
}

}  // namespace StepCheck
