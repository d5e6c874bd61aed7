// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SinglesOnly.h"

#include <array>

namespace SinglesOnly {

namespace {

using Squares::Mask;

// Digits enter only through Place, which keeps the values, candidates, house masks and open count
// in step. Nothing is ever taken back: once broken is set, the passes stop and Solve gives up on
// the board.
struct Board {
    Squares::Grid values{};
    std::array<Mask, 81> candidates{};               // 0 for a filled square
    std::array<Mask, Squares::HouseCount> placed{};  // the digits already in each house
    int open = 81;
    bool broken = false;

    void Place(int square, int digit) {
        const Mask bit = Squares::DigitBit(digit);
        // Also catches clashing givens: after a 5 in a row, a second 5 there finds its bit already
        // struck.
        if (values[square] || !(candidates[square] & bit)) {
            broken = true;
            return;
        }
        values[square] = static_cast<std::uint8_t>(digit);
        candidates[square] = 0;
        --open;
        placed[Squares::RowHouse(square)] |= bit;
        placed[Squares::ColHouse(square)] |= bit;
        placed[Squares::BlockHouse(square)] |= bit;
        for (const int p : Squares::Peers[square])
            candidates[p] = static_cast<Mask>(candidates[p] & ~bit);
    }
};

// Places naked singles until none is left; an empty square without candidates breaks the board.
void NakedPass(Board& b) {
    // A placement can leave a single in a square already scanned, so the scan repeats until a
    // whole round places nothing.
    for (bool again = true; again && !b.broken;) {
        again = false;
        for (int s = 0; s < 81 && !b.broken; ++s) {
            if (b.values[s]) continue;
            const Mask m = b.candidates[s];
            if (!m) b.broken = true;
            // Clearing the lowest bit leaves something when two or more digits remain: 0b101 gives
            // 0b100, and the square is skipped.
            if (!m || (m & (m - 1))) continue;
            b.Place(s, Squares::LowDigit(m));
            again = true;
        }
    }
}

// Places the hidden singles of every house; true when one was placed.
bool HiddenPass(Board& b) {
    bool any = false;
    for (int h = 0; h < Squares::HouseCount && !b.broken; ++h) {
        Mask once = 0;
        Mask twice = 0;
        for (const int s : Squares::Houses[h]) {
            // Must come before once is updated, or a digit would count as seen twice at its first
            // square.
            twice |= once & b.candidates[s];
            once |= b.candidates[s];
        }
        if ((once | b.placed[h]) != Squares::AllDigits) {
            b.broken = true;  // a missing digit without a place in the house
            return false;
        }
        const auto single = static_cast<Mask>(once & ~twice & ~b.placed[h]);
        Squares::ForEachDigit(single, [&](int digit) {
            // The candidates are read afresh, since an earlier placement in this loop may have
            // taken the square.
            for (const int s : Squares::Houses[h])
                if (b.candidates[s] & Squares::DigitBit(digit)) {
                    b.Place(s, digit);
                    any = true;
                    return;
                }
        });
    }
    return any;
}

}  // namespace

Outcome Solve(const Squares::Grid& givens) {
    Board b;
    b.candidates.fill(Squares::AllDigits);
    for (int s = 0; s < 81 && !b.broken; ++s)
        if (givens[s]) b.Place(s, givens[s]);
    bool hidden = false;
    while (!b.broken) {
        // Naked singles run dry before any hidden one is sought, so hidden is set only when they
        // alone fell short.
        NakedPass(b);
        if (b.broken) break;
        if (b.open == 0) return hidden ? Outcome::Hidden : Outcome::Naked;
        if (!HiddenPass(b)) break;
        hidden = true;
    }
    return Outcome::Stuck;
}

}  // namespace SinglesOnly
