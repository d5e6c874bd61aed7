// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SolutionCount.h"

namespace SolutionCount {

namespace {

// Bit counts of 9-bit masks (the build targets processors without a count instruction).
struct BitCounts {
    std::array<std::uint8_t, 512> n{};
    // Entry m builds on entry m >> 1, so m must rise: n[6] is n[3] + 0 = 2, and n[0] stays 0.
    constexpr BitCounts() {
        for (int m = 1; m < 512; ++m)
            n[m] = static_cast<std::uint8_t>(n[m >> 1] + (m & 1));
    }
};
constexpr BitCounts Bits;

constexpr int BoxOf(int i) {
    return (i / 27) * 3 + (i % 9) / 3;
}

// Digit d is bit d - 1 of the used masks.
struct Search {
    std::array<std::uint16_t, 9> rows{}, cols{}, boxes{};
    // The squares still to fill. During Run the first depth entries are those already chosen on
    // the current path.
    std::array<std::uint8_t, 81> empties{};
    int emptyCount = 0;
    int found = 0;
    int limit = 0;

    // Splits the grid into used masks and empty squares. On false, from a value above 9 or a
    // repeated digit, the masks are only partly filled and the search must not be run.
    bool Load(const Grid& givens) {
        for (int i = 0; i < 81; ++i) {
            const int v = givens[static_cast<std::size_t>(i)];
            if (v == 0) {
                empties[static_cast<std::size_t>(emptyCount++)] = static_cast<std::uint8_t>(i);
                continue;
            }
            if (v > 9) return false;
            const auto bit = static_cast<std::uint16_t>(1u << (v - 1));
            auto& r = rows[static_cast<std::size_t>(i / 9)];
            auto& c = cols[static_cast<std::size_t>(i % 9)];
            auto& b = boxes[static_cast<std::size_t>(BoxOf(i))];
            if ((r | c | b) & bit) return false;
            r |= bit;
            c |= bit;
            b |= bit;
        }
        return true;
    }

    unsigned Free(int i) const {
        return 0x1FFu & ~static_cast<unsigned>(rows[static_cast<std::size_t>(i / 9)] |
                                               cols[static_cast<std::size_t>(i % 9)] |
                                               boxes[static_cast<std::size_t>(BoxOf(i))]);
    }

    // Fills empties[depth..] in order of fewest candidates first.
    void Run(int depth) {
        if (depth == emptyCount) {
            ++found;
            return;
        }
        int best = depth;
        int bestCount = 10;
        for (int j = depth; j < emptyCount; ++j) {
            const int n = Bits.n[Free(empties[static_cast<std::size_t>(j)])];
            if (n < bestCount) {
                bestCount = n;
                best = j;
                // A square with no candidate ends the branch and one with a single candidate is
                // forced, so looking further would not cut the branching.
                if (n <= 1) break;
            }
        }
        if (bestCount == 0) return;
        // The swap needs no undoing: deeper calls reorder only later entries, so the tail from
        // depth on still holds the same squares.
        std::swap(empties[static_cast<std::size_t>(depth)],
                  empties[static_cast<std::size_t>(best)]);
        const int i = empties[static_cast<std::size_t>(depth)];
        auto& r = rows[static_cast<std::size_t>(i / 9)];
        auto& c = cols[static_cast<std::size_t>(i % 9)];
        auto& b = boxes[static_cast<std::size_t>(BoxOf(i))];
        for (unsigned free = Free(i); free != 0 && found < limit; free &= free - 1) {
            const auto bit = static_cast<std::uint16_t>(free & (0u - free));
            r |= bit;
            c |= bit;
            b |= bit;
            Run(depth + 1);
            // Free offered the bit only because all three masks lacked it, so clearing it restores
            // exactly the state before this choice.
            r &= static_cast<std::uint16_t>(~bit);
            c &= static_cast<std::uint16_t>(~bit);
            b &= static_cast<std::uint16_t>(~bit);
        }
    }
};

}  // namespace

bool Consistent(const Grid& givens) {
    Search search;
    return search.Load(givens);
}

int Count(const Grid& givens, int limit) {
    // Without this test a complete grid would count 1 even for limit 0, since Run adds to found
    // before it looks at limit.
    if (limit <= 0) return 0;
    Search search;
    if (!search.Load(givens)) return 0;
    search.limit = limit;
    search.Run(0);
    return search.found;
}

}  // namespace SolutionCount
