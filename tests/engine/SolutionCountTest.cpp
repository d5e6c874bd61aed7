// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/SolutionCount.h"

namespace {

// Expects at least 81 characters. Every character other than 1 to 9 becomes 0, the empty square.
SolutionCount::Grid GridOf(const std::string& line) {
    SolutionCount::Grid grid{};
    for (std::size_t i = 0; i < 81; ++i)
        grid[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
    return grid;
}

TEST(SolutionCount, CountsUpToTheLimit) {
    struct Case {
        const char* set;
        int line;
        bool consistent;
        // Expected result under a limit of 2, so a 2 here means two or more.
        int count;
    };
    const Case cases[] = {
        {"easy.txt", 1, true, 1},
        {"clue17.txt", 1, true, 1},
        {"top1465.txt", 3, true, 1},
        {"two_solutions.txt", 1, true, 2},
        {"two_solutions.txt", 200, true, 2},
        {"unsolvable.txt", 1, true, 0},
        {"unsolvable.txt", 50, true, 0},
        {"invalid.txt", 1, false, 0},
    };
    for (const Case& c : cases) {
        const SolutionCount::Grid grid = GridOf(PuzzleFromSet(c.set, c.line));
        EXPECT_EQ(SolutionCount::Consistent(grid), c.consistent) << c.set << " " << c.line;
        // An inconsistent grid is counted too and must give 0, not an error.
        EXPECT_EQ(SolutionCount::Count(grid, 2), c.count) << c.set << " " << c.line;
    }
    // The empty grid has far more solutions than any limit used here, so the result equals the
    // limit each time.
    const SolutionCount::Grid empty{};
    EXPECT_EQ(SolutionCount::Count(empty, 1), 1);
    EXPECT_EQ(SolutionCount::Count(empty, 2), 2);
    EXPECT_EQ(SolutionCount::Count(empty, 50), 50);
    // With the limit at 5 the search does not stop early, which shows that this puzzle has exactly
    // two solutions.
    EXPECT_EQ(SolutionCount::Count(GridOf(PuzzleFromSet("two_solutions.txt", 7)), 5), 2);
}

TEST(SolutionCount, ValuesBeyondNineAreInconsistent) {
    SolutionCount::Grid grid{};
    // Only one square is filled, so no repeat can be the cause of the verdict; the value itself
    // is.
    grid[40] = 10;
    EXPECT_FALSE(SolutionCount::Consistent(grid));
    EXPECT_EQ(SolutionCount::Count(grid, 2), 0);
}

}  // namespace
