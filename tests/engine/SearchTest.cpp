// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "EngineTestSupport.h"
#include "engine/Search.h"

namespace {

Search::Grid GridOf(const std::string& line) {
    Search::Grid grid{};
    for (std::size_t i = 0; i < 81; ++i)
        grid[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
    return grid;
}

std::vector<Search::Grid> PuzzleSet(const std::string& file) {
    std::ifstream in(std::string(CORVANE_PUZZLES) + "/" + file);
    std::vector<Search::Grid> out;
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 81 && line[0] != '#') out.push_back(GridOf(line));
    return out;
}

bool KeepsGivens(const Search::Grid& answer, const Search::Grid& givens) {
    for (std::size_t i = 0; i < 81; ++i)
        if (givens[i] != 0 && answer[i] != givens[i]) return false;
    return true;
}

// Every puzzle of the shared sets, whose solution counts were established apart (README.txt of
// the sets): the count up to two, and a first solution that keeps the givens and fills every
// unit with the nine digits.
TEST(Search, CountsAndSolvesEveryPuzzleOfTheSets) {
    struct Case {
        const char* set;
        int solutions;
    };
    const Case cases[] = {
        {"easy.txt", 1},          {"expert.txt", 1},     {"clue17.txt", 1},  {"top1465.txt", 1},
        {"two_solutions.txt", 2}, {"unsolvable.txt", 0}, {"invalid.txt", 0},
    };
    for (const Case& c : cases) {
        const std::vector<Search::Grid> puzzles = PuzzleSet(c.set);
        ASSERT_FALSE(puzzles.empty()) << c.set;
        int wrong = 0;
        for (const Search::Grid& givens : puzzles) {
            const Search::Outcome out = Search::Run(givens, 2);
            bool right = out.solutions == c.solutions;
            if (out.solutions > 0)
                right = right && KeepsGivens(out.first, givens) && CompleteAndValid(out.first);
            const std::optional<Search::Grid> solved = Search::Solve(givens);
            right = right && solved.has_value() == (c.solutions > 0);
            if (solved) right = right && KeepsGivens(*solved, givens) && CompleteAndValid(*solved);
            wrong += !right;
        }
        EXPECT_EQ(wrong, 0) << c.set;
    }
}

// The easy set falls to singles alone: the search never guesses there.
TEST(Search, ClosesSinglesWithoutGuessing) {
    long long guesses = 0;
    for (const Search::Grid& givens : PuzzleSet("easy.txt"))
        guesses += Search::Run(givens, 2).guesses;
    EXPECT_EQ(guesses, 0);
}

// Singles and locked candidates leave this puzzle with no single and no locked digit; a minirow
// whose empty squares have as many digits open as squares, or must take as many digits as it has
// squares, closes the rest, so the search ends without a guess.
TEST(Search, ClosesMinirowsWithoutGuessing) {
    const Search::Grid givens =
        GridOf("...7.61.3............38.67........51..34.78.......8.2.....425..8..1.....62......4");
    const Search::Outcome out = Search::Run(givens, 2);
    EXPECT_EQ(out.solutions, 1);
    EXPECT_EQ(out.guesses, 0);
    EXPECT_TRUE(KeepsGivens(out.first, givens));
    EXPECT_TRUE(CompleteAndValid(out.first));
}

TEST(Search, StopsAtTheLimit) {
    const Search::Grid empty{};
    EXPECT_EQ(Search::Count(empty, 0), 0);
    EXPECT_EQ(Search::Count(empty, 1), 1);
    EXPECT_EQ(Search::Count(empty, 300), 300);
    const Search::Outcome any = Search::Run(empty, 1);
    EXPECT_TRUE(CompleteAndValid(any.first));
    const Search::Grid two = GridOf(PuzzleFromSet("two_solutions.txt", 7));
    EXPECT_EQ(Search::Count(two, 5), 2);
    // A complete grid is its own one solution.
    const Search::Grid full = *Search::Solve(GridOf(PuzzleFromSet("top1465.txt", 9)));
    EXPECT_EQ(Search::Count(full, 2), 1);
}

TEST(Search, RefusesGivensThatCannotStand) {
    struct Case {
        int a, b;  // squares 0..80 holding the same digit
        bool consistent;
    };
    const Case cases[] = {
        {0, 8, false},   // one row
        {0, 72, false},  // one column
        {0, 20, false},  // one block, neither row nor column
        {0, 40, true},   // no unit in common
    };
    for (const Case& c : cases) {
        Search::Grid grid{};
        grid[static_cast<std::size_t>(c.a)] = 5;
        grid[static_cast<std::size_t>(c.b)] = 5;
        EXPECT_EQ(Search::Consistent(grid), c.consistent) << c.a << " " << c.b;
        EXPECT_EQ(Search::Count(grid, 1), c.consistent ? 1 : 0) << c.a << " " << c.b;
    }
    Search::Grid beyond{};
    beyond[40] = 10;
    EXPECT_FALSE(Search::Consistent(beyond));
    EXPECT_FALSE(Search::Solve(beyond).has_value());
}

}  // namespace
