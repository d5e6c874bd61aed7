// SPDX-License-Identifier: GPL-3.0-or-later
#include "Patterns.h"

namespace StepCheck {

std::string SquareName(int cell) {
    return "r" + std::to_string(Squares::RowOf(cell) + 1) + "c" +
           std::to_string(Squares::ColOf(cell) + 1);
}

// An empty mask gives "-", so a message about a square with no candidates still shows something in
// that place.
std::string DigitsText(Mask m) {
    std::string out;
    Squares::ForEachDigit(m, [&](int d) { out += static_cast<char>('0' + d); });
    return out.empty() ? "-" : out;
}

Verdict RemovalsWithin(const Step& s, const Eliminations& allowed) {
    // The range tests stand before the lookup because `allowed` has 81 entries and a removal's
    // square comes straight from the step. A step with no removals passes.
    for (const Removal& r : s.removals)
        if (r.cell < 0 || r.cell > 80 || r.digit < 1 || r.digit > 9 ||
            (allowed[r.cell] & Squares::DigitBit(r.digit)) == 0)
            return "removal " + std::to_string(r.digit) + " from " + SquareName(r.cell) +
                   " does not follow from the pattern";
    return {};
}

bool Any(const Eliminations& e) {
    for (Mask m : e)
        if (m != 0) return true;
    return false;
}

void ForEachCombination(int n, int k, const std::function<void(const std::vector<int>&)>& f) {
    // Asking for zero elements makes no call at all, not one call with an empty vector.
    if (k > n || k <= 0) return;
    std::vector<int> idx(k);
    for (int i = 0; i < k; ++i)
        idx[i] = i;
    for (;;) {
        // `f` sees the working vector itself, which changes after the call, so a caller that wants
        // to keep a combination must copy it.
        f(idx);
        int i = k - 1;
        // Position i can rise no higher than n - k + i. For n = 4, k = 2, after {0,3} position 1
        // is at its limit 3, so position 0 moves to 1 and the tail restarts just above it, giving
        // {1,2}. When each position is at its limit, the walk ends.
        while (i >= 0 && idx[i] == n - k + i)
            --i;
        if (i < 0) return;
        ++idx[i];
        for (int j = i + 1; j < k; ++j)
            idx[j] = idx[j - 1] + 1;
    }
}

}  // namespace StepCheck
