// SPDX-License-Identifier: GPL-3.0-or-later
#include "BruteSolver.h"

#include <array>

namespace StepCheck {
namespace {

using Squares::BlockOf;
using Squares::ColOf;
using Squares::RowOf;

struct Search {
    Squares::Grid grid{};
    // These masks repeat what the grid holds, so squares must be changed through Set to keep both
    // in step.
    std::array<unsigned, 9> rows{}, cols{}, blocks{};  // digits used, bit d - 1
    int found = 0;
    int limit = 1;
    Squares::Grid* first = nullptr;

    unsigned Free(int s) const {
        return ~(rows[RowOf(s)] | cols[ColOf(s)] | blocks[BlockOf(s)]) & 0x1FF;
    }

    // The bits are toggled, so clearing must name the same digit that was set, and setting needs a
    // digit that is still free.
    void Set(int s, int d, bool on) {
        const unsigned bit = 1u << (d - 1);
        rows[RowOf(s)] ^= bit;
        cols[ColOf(s)] ^= bit;
        blocks[BlockOf(s)] ^= bit;
        grid[s] = on ? static_cast<std::uint8_t>(d) : 0;
    }

    // Fills the empty square with the fewest choices first.
    void Run() {
        int best = -1, bestCount = 10;
        // Stops early at a square with one choice or none. With none, the loop over digits below
        // does not run and the search backs up.
        for (int s = 0; s < 81 && bestCount > 1; ++s) {
            if (grid[s] != 0) continue;
            const int n = Squares::BitCount(Free(s));
            if (n < bestCount) best = s, bestCount = n;
        }
        if (best < 0) {
            if (found++ == 0 && first) *first = grid;
            return;
        }
        // m &= m - 1 drops the lowest bit, so digits are tried in ascending order until the limit
        // is reached.
        for (unsigned m = Free(best); m != 0 && found < limit; m &= m - 1) {
            const int d = Squares::LowBit(m) + 1;
            Set(best, d, true);
            Run();
            Set(best, d, false);
        }
    }
};

}  // namespace

int CountSolutions(const Squares::Grid& givens, int limit, Squares::Grid* first) {
    Search s;
    s.limit = limit;
    s.first = first;
    for (int c = 0; c < 81; ++c) {
        const int d = givens[c];
        if (d == 0) continue;
        // The range test keeps the shift within the nine digit bits.
        if (d > 9 || (s.Free(c) & (1u << (d - 1))) == 0) return 0;
        s.Set(c, d, true);
    }
    s.Run();
    return s.found;
}

}  // namespace StepCheck
