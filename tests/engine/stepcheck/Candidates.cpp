// SPDX-License-Identifier: GPL-3.0-or-later
#include "Candidates.h"

#include <algorithm>

namespace StepCheck {

Candidates Candidates::FromGivens(const Grid& givens) {
    Candidates c;
    c.cands_.fill(Squares::AllDigits);
    for (int s = 0; s < 81; ++s)
        if (givens[s] != 0) c.Place(s, givens[s]);
    return c;
}

// The values stay zero, so every square counts as empty even when its mask has one digit or none.
Candidates Candidates::FromMarks(const std::array<Mask, 81>& marks) {
    Candidates c;
    c.cands_ = marks;
    return c;
}

// Does not test whether the digit was still a candidate. The square's own marks are cleared, so a
// placed square no longer counts in CellsWith or CountIn.
void Candidates::Place(int cell, int digit) {
    values_[cell] = static_cast<std::uint8_t>(digit);
    cands_[cell] = 0;
    for (int p : Squares::Peers[cell])
        Strike(p, digit);
}

std::vector<int> Candidates::CellsWith(int house, int digit) const {
    std::vector<int> out;
    for (int s : Squares::Houses[house])
        if (Has(s, digit)) out.push_back(s);
    return out;
}

int Candidates::CountIn(int house, int digit) const {
    int n = 0;
    for (int s : Squares::Houses[house])
        n += Has(s, digit) ? 1 : 0;
    return n;
}

bool Candidates::PlacedIn(int house, int digit) const {
    for (int s : Squares::Houses[house])
        if (values_[s] == digit) return true;
    return false;
}

std::vector<int> CommonHouses(const std::vector<int>& cells) {
    std::vector<int> out;
    // Without this, all_of over an empty list would accept every house.
    if (cells.empty()) return out;
    // Several houses can qualify: two neighbours in a row may also share a block, and both houses
    // are returned in ascending order.
    for (int h = 0; h < Squares::HouseCount; ++h) {
        const auto& in = Squares::Houses[h];
        if (std::all_of(cells.begin(), cells.end(),
                        [&](int c) { return std::find(in.begin(), in.end(), c) != in.end(); }))
            out.push_back(h);
    }
    return out;
}

}  // namespace StepCheck
