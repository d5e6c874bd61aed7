// SPDX-License-Identifier: GPL-3.0-or-later
// Singles, and the guess that comes when nothing else does.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;

// Scans in square order and stops at the first unsolved square whose candidate mask has a single
// bit, so the lowest such square is the one reported. No house is named, because the square's own
// candidates prove the placement.
std::optional<Step> FindNakedSingle(const Search& s) {
    for (int c = 0; c < 81; ++c)
        if (!s.b.values[c] && Squares::BitCount(s.Cand(c)) == 1)
            return Placement(Technique::NakedSingle, c, Squares::LowDigit(s.Cand(c)), {});
    return std::nullopt;
}

// Works from the cached positions instead of the squares: a mask of 000010000 has its one bit at
// index 4, so the digit goes in Houses[h][4]. A digit with no place left in the house has no bit
// and is passed over.
std::optional<Step> FindHiddenSingle(const Search& s) {
    for (int h = 0; h < 27; ++h)
        for (int d = 1; d <= 9; ++d)
            if (const unsigned p = s.Pos(h, d); Squares::BitCount(p) == 1)
                return Placement(Technique::HiddenSingle, Squares::Houses[h][Squares::LowBit(p)], d,
                                 {h});
    return std::nullopt;
}

std::optional<Step> FindGuess(const Search& s) {
    if (!s.solution) return std::nullopt;
    int best = -1;
    // The strict comparison keeps the earliest square on a tie. Squares with an empty mask are
    // skipped, or their count of zero would win.
    for (int c = 0; c < 81; ++c)
        if (!s.b.values[c] && s.Cand(c) &&
            (best < 0 || Squares::BitCount(s.Cand(c)) < Squares::BitCount(s.Cand(best))))
            best = c;
    if (best < 0) return std::nullopt;
    const int d = (*s.solution)[best];
    // The solution's digit may already be gone from the square's candidates; then there is no
    // step, not a placement the board contradicts.
    if (d < 1 || d > 9 || !(s.Cand(best) & Bit(d))) return std::nullopt;
    Step step = Placement(Technique::Guess, best, d, {});
    step.digits = s.Cand(best);
    return step;
}

std::string DescribeNakedSingle(const Step& s) {
    return std::string(Name(s.technique)) + " : en " + Square(s.placeCell) + ", seul " +
           TheDigit(s.placeDigit) + " reste possible";
}

std::string DescribeHiddenSingle(const Step& s) {
    return std::string(Name(s.technique)) + " : " + InHouse(s.houses[0]) + ", " +
           TheDigit(s.placeDigit) + " ne peut aller qu'en " + Square(s.placeCell);
}

std::string DescribeGuess(const Step& s) {
    return "Aucune technique ne s'applique, il faut deviner : en " + Square(s.placeCell) +
           " (candidats " + DigitWords(s.digits) + "), la solution porte " + TheDigit(s.placeDigit);
}

}  // namespace Techniques
