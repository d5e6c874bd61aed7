// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Techniques.h"

#include <algorithm>

#include "engine/Search.h"
#include "engine/SolutionCount.h"
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"
#include "services/Text.h"

namespace Techniques {

namespace {

Mask Without(Mask m, Mask out) {
    return static_cast<Mask>(m & ~out);
}

bool Full(const Board& b) {
    return std::find(b.values.begin(), b.values.end(), 0) == b.values.end();
}

}  // namespace

// Repeated digits are kept as they stand, so a caller that cares has to ask Broken.
Board FromGrid(const Grid& values) {
    Board b;
    b.values = values;
    b.candidates.fill(AllDigits);
    for (int c = 0; c < 81; ++c) {
        if (!values[c]) continue;
        // A value beyond 9 becomes an empty square: it strikes nothing from its peers and keeps
        // its own candidates.
        if (values[c] > 9) {
            b.values[c] = 0;
            continue;
        }
        for (int p : Squares::Peers[c])
            b.candidates[p] = Without(b.candidates[p], Bit(values[c]));
    }
    for (int c = 0; c < 81; ++c)
        if (b.values[c]) b.candidates[c] = 0;
    return b;
}

Board FromMarks(const Grid& values, const std::array<Mask, 81>& marks) {
    Board b;
    b.values = values;
    for (int c = 0; c < 81; ++c) {
        if (b.values[c] > 9) b.values[c] = 0;
        // The mask drops any bits beyond the nine digits.
        b.candidates[c] = b.values[c] ? 0 : (marks[c] & AllDigits);
    }
    // A mark beside the same digit in a row, column or block was only not yet struck.
    for (int c = 0; c < 81; ++c)
        if (b.values[c])
            for (int p : Squares::Peers[c])
                b.candidates[p] = Without(b.candidates[p], Bit(b.values[c]));
    return b;
}

namespace {

std::optional<Step> FindIn(const Entry& e, const Search& s) {
    if (!e.find) return std::nullopt;
    return e.find(s);
}

// The first technique of the table that finds a step; a guess only when allowed, nothing past
// last.
std::optional<Step> SimplestStep(const Search& s, bool mayGuess,
                                 Technique last = Technique::Guess) {
    for (const Entry& e : Table()) {
        // Stopping at the first later entry relies on the table being in enum order. With last at
        // XWing, the loop ends on reaching HiddenPair.
        if ((e.id == Technique::Guess && !mayGuess) || e.id > last) break;
        if (auto step = FindIn(e, s)) return step;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> Find(Technique t, const Board& b, const Grid* solution) {
    // Declared outside the branch because solution may point into it until the finder returns.
    std::optional<Grid> solved;
    if (t == Technique::Guess && !solution) {
        solved = Solve(b.values);
        if (!solved) return std::nullopt;
        solution = &*solved;
    }
    return FindIn(EntryOf(t), Search(b, solution));
}

bool Broken(const Board& b) {
    for (int c = 0; c < 81; ++c)
        if (!b.values[c] && !b.candidates[c]) return true;
    // Each house is tested twice over: placed catches a repeated digit, while have gathers digits
    // and candidates together. If no square of a row holds or can take a 4, its bit stays out of
    // have and the board is broken.
    for (int h = 0; h < 27; ++h) {
        Mask have = 0, placed = 0;
        for (int c : Squares::Houses[h]) {
            if (b.values[c]) {
                if (placed & Bit(b.values[c])) return true;
                placed |= Bit(b.values[c]);
            }
            have |= b.values[c] ? Bit(b.values[c]) : b.candidates[c];
        }
        if (have != AllDigits) return true;
    }
    return false;
}

std::optional<Step> FindStep(const Board& b, const Grid* solution) {
    if (Broken(b) || Full(b)) return std::nullopt;
    // Guessing is left out here, so a missing solution is searched for only after every other
    // technique has failed.
    if (auto step = SimplestStep(Search(b), false)) return step;
    return Find(Technique::Guess, b, solution);
}

// Does not check the step against the board. A step may place, remove or do both, and striking a
// candidate that is already gone changes nothing.
void Apply(Board& b, const Step& s) {
    if (s.placeCell >= 0) {
        b.values[s.placeCell] = static_cast<std::uint8_t>(s.placeDigit);
        b.candidates[s.placeCell] = 0;
        for (int p : Squares::Peers[s.placeCell])
            b.candidates[p] = Without(b.candidates[p], Bit(s.placeDigit));
    }
    for (const Removal& r : s.removals)
        b.candidates[r.cell] = Without(b.candidates[r.cell], Bit(r.digit));
}

std::optional<Grid> Solve(const Grid& values) {
    // The leading colons are needed: inside this namespace, plain Search names the finders' board
    // class.
    return ::Search::Solve(values);
}

namespace {

// Repeats find, record and apply until the grid is full. Of the unsolved results, stopped marks
// those cut short by the ceiling or by last; inconsistent or unsolvable givens leave it false.
Rating RateWithin(const Grid& puzzle, int ceiling, Technique last) {
    Rating r;
    if (!SolutionCount::Consistent(puzzle)) return r;
    Board b = FromGrid(puzzle);
    // Counting to 2 is enough to tell a single solution from several.
    b.uniqueSolution = SolutionCount::Count(puzzle, 2) == 1;
    // The solution is needed for guesses only, so it is searched at the first one. Sound steps
    // keep the board whole: no need to check it on the way.
    std::optional<Grid> solution;
    while (!Full(b)) {
        // A new Search is built each round because Apply has changed the board the previous one
        // read and cached from.
        auto s = SimplestStep(Search(b), false, last);
        if (!s && last < Technique::Guess) {
            // Here value and hardest still describe the steps already taken, not the later
            // technique the puzzle would need.
            r.stopped = true;
            return r;
        }
        if (!s) {
            // Searched from the givens and kept, so later guesses on this path reuse the same
            // solution.
            if (!solution) solution = Solve(puzzle);
            if (!solution) return r;
            s = FindGuess(Search(b, &*solution));
        }
        if (!s) return r;
        ++r.steps;
        r.used |= Only(s->technique);
        // Strictly greater, so among steps of equal rating the first one met stays the hardest.
        if (s->rating > r.value) {
            r.value = s->rating;
            r.hardest = s->technique;
        }
        // Tested after recording but before applying: with a ceiling of 32, a step rated 34 ends
        // the run with value 34, and is counted in steps and used.
        if (s->rating > ceiling) {
            r.stopped = true;
            return r;
        }
        Apply(b, *s);
    }
    r.solved = true;
    return r;
}

}  // namespace

Rating Rate(const Grid& puzzle, int ceiling) {
    return RateWithin(puzzle, ceiling, Technique::Guess);
}

Rating RateUpTo(const Grid& puzzle, Technique last) {
    return RateWithin(puzzle, NoCeiling, last);
}

std::string RatingNumber(int tenths, char separator) {
    // 32 gives "3,2" with a comma, and 7 gives "0,7".
    return std::to_string(tenths / 10) + separator + std::to_string(tenths % 10);
}

std::string RatingPhrase(const Rating& r) {
    return Text::FrenchSpacing("Difficulté : " + RatingNumber(r.value, ',') + " (" +
                               Wording::LowerName(r.hardest) + ")");
}

std::string Describe(const Step& s) {
    const Entry& e = EntryOf(s.technique);
    // A technique without a describer falls back to its bare name from the table.
    return Text::FrenchSpacing(e.describe ? e.describe(s) : std::string(e.name));
}

std::string SquareName(int cell) {
    return Wording::Square(cell);
}

}  // namespace Techniques
