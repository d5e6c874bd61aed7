// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "EngineTestSupport.h"
#include "engine/ExcelProcs.h"
#include "engine/SolutionCount.h"
#include "model/clsGrid.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/ScriptedPlatform.h"

namespace {

// The grid's values as a line, '.' for 0.
std::string Values(const clsGrid& grid) {
    std::string line;
    for (int i = 1; i <= 81; ++i) {
        // Squares count from 1 to 81, row by row. A value must stay within 0 to 9, since the sum
        // with '0' yields one character: 7 becomes '7'.
        const int v = grid.Cells(i)->Value();
        line += v == 0 ? '.' : static_cast<char>('0' + v);
    }
    return line;
}

// Writes the digits of the line as locked givens. It never clears anything: a square whose
// character is not 1 to 9 keeps its value and lock, so a grid that was used before has to be
// emptied first.
void LockPuzzle(clsGrid& grid, const std::string& puzzle) {
    for (int i = 1; i <= 81; ++i) {
        // The string counts from 0 and the squares from 1, hence the shift.
        const char ch = puzzle[static_cast<std::size_t>(i - 1)];
        if (ch < '1' || ch > '9') continue;
        grid.Cells(i)->SetValue(ch - '0');
        grid.Cells(i)->SetLocked(true);
    }
}

class HandOverTest : public testing::Test {
protected:
    // The statistics outlive a single test, so each one starts by resetting them.
    void SetUp() override { ExcelProcs::ResetStats(); }
    FakeProgress progress;
};

TEST_F(HandOverTest, SolveGridReplacesThePlayersEntries) {
    const std::string puzzle = PuzzleFromSet("easy.txt", 2);
    clsGrid grid;
    LockPuzzle(grid, puzzle);
    // An entry of the player that repeats a given of its row: surely wrong.
    int entry = 1;
    // Finds the first square that is not a given; only there can a player's entry stand.
    while (puzzle[static_cast<std::size_t>(entry - 1)] != '.')
        ++entry;
    // Integer division drops the column: for square 12, 11 / 9 * 9 + 1 gives 10, the first square
    // of row 2.
    const int rowStart = (entry - 1) / 9 * 9 + 1;
    // Each given of the row overwrites the entry in turn, so the last one's digit stays. Any of
    // them would do as a repeat.
    for (int i = rowStart; i < rowStart + 9; ++i)
        if (grid.Cells(i)->Locked()) grid.Cells(entry)->SetValue(grid.Cells(i)->Value());
    // Guards the setup: a row without givens would leave the entry at 0 and the test would prove
    // nothing.
    ASSERT_NE(grid.Cells(entry)->Value(), 0);
    grid.SolveGrid();
    EXPECT_TRUE(SolvesPuzzle(Values(grid), puzzle)) << Values(grid);
    EXPECT_TRUE(grid.Solved());
    EXPECT_TRUE(Scripted().boxes.empty());
}

// A locked square without a digit (a grid file may hold one) is no given: it gets solved.
TEST_F(HandOverTest, SolveGridFillsALockedEmptySquare) {
    const std::string puzzle = PuzzleFromSet("easy.txt", 2);
    clsGrid grid;
    LockPuzzle(grid, puzzle);
    int empty = 1;
    while (puzzle[static_cast<std::size_t>(empty - 1)] != '.')
        ++empty;
    grid.Cells(empty)->SetLocked(true);
    Scripted().answers = {Platform::Answer::No};  // an attempt-limit question ends the solve
    grid.SolveGrid();
    EXPECT_TRUE(SolvesPuzzle(Values(grid), puzzle)) << Values(grid);
    EXPECT_TRUE(grid.Solved());
    EXPECT_TRUE(Scripted().boxes.empty());
}

TEST_F(HandOverTest, SolveGridWithoutGivensFillsEverySquare) {
    clsGrid grid;
    grid.Cells(5)->SetValue(3);  // not locked: not handed over
    grid.SolveGrid();
    EXPECT_TRUE(SolvesPuzzle(Values(grid), std::string(81, '.'))) << Values(grid);
    EXPECT_TRUE(grid.Solved());
}

TEST_F(HandOverTest, SolveGridWithRepeatedGivensKeepsOnlyThem) {
    std::string puzzle(81, '.');
    // Indexes 0 and 8 are the two ends of row 1, so the givens already clash before any solving.
    puzzle[0] = '5';
    puzzle[8] = '5';
    clsGrid grid;
    LockPuzzle(grid, puzzle);
    // This entry is not locked; the comparison with the puzzle below also proves that it was
    // removed.
    grid.Cells(40)->SetValue(2);
    grid.SolveGrid();
    EXPECT_EQ(Values(grid), puzzle);
    EXPECT_FALSE(grid.Solved());
    ASSERT_EQ(Scripted().boxes.size(), 1u);
    EXPECT_EQ(Scripted().boxes[0].text, "Duplicate entry of Value 5 in Row 1, Column 1");
}

TEST_F(HandOverTest, CreateGridHoldsTheSolutionWithTheCluesLocked) {
    ExcelProcs::Overrides overrides;
    // The level comes from an override that lasts as long as useLevel, so the stored settings play
    // no part here.
    overrides.level = 6;
    UseOverrides useLevel(overrides);
    clsGrid grid;
    ASSERT_TRUE(grid.CreateGrid());
    const std::string solution = Values(grid);
    // Given as its own puzzle, the solution is checked for being a complete, valid grid.
    EXPECT_TRUE(SolvesPuzzle(solution, solution)) << solution;
    EXPECT_TRUE(grid.Solved());
    // Starts as all zeros, so squares that are not locked go to the counter as empty.
    SolutionCount::Grid clues{};
    int count = 0;
    for (int i = 1; i <= 81; ++i)
        if (grid.Cells(i)->Locked()) {
            clues[static_cast<std::size_t>(i - 1)] = grid.Cells(i)->Value();
            ++count;
        }
    EXPECT_GE(count, 37);
    EXPECT_LE(count, 45);
    // A limit of 2 is enough to prove uniqueness: a second solution would turn the result into 2.
    EXPECT_EQ(SolutionCount::Count(clues, 2), 1);
}

TEST_F(HandOverTest, CreateGridAtDifficileAsksNothing) {
    clsGrid grid;
    LockPuzzle(grid, PuzzleFromSet("easy.txt", 3));
    ExcelProcs::Overrides overrides;
    overrides.level = 4;
    UseOverrides useLevel(overrides);
    // The same grid is used for all ten seeds, so every creation has to replace the clues and
    // solution left by the one before, starting with the locked puzzle above.
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        ExcelProcs::StreamRandom random(seed);
        UseRandom use(random);
        ASSERT_TRUE(grid.CreateGrid());
        EXPECT_TRUE(grid.Solved());
        EXPECT_TRUE(SolvesPuzzle(Values(grid), Values(grid)));
    }
    EXPECT_TRUE(Scripted().boxes.empty());
}

TEST_F(HandOverTest, SolveGridWithoutASolutionSaysSoAndKeepsOnlyTheGivens) {
    const std::string puzzle = PuzzleFromSet("unsolvable.txt", 4);
    clsGrid grid;
    LockPuzzle(grid, puzzle);
    // The position found counts from 0; adding 1 gives the square number.
    grid.Cells(puzzle.find('.') + 1)->SetValue(9);  // an entry of the player goes
    grid.SolveGrid();
    EXPECT_EQ(Values(grid), puzzle);
    EXPECT_TRUE(grid.NoSolution());
    EXPECT_FALSE(grid.Solved());
    EXPECT_TRUE(Scripted().boxes.empty());  // the grid window says it, not the model
    // The next solve of the same grid has its own verdict.
    for (int i = 1; i <= 81; ++i) {
        // The old givens must be unlocked and emptied by hand, as LockPuzzle skips the squares
        // that are '.' in the new puzzle.
        grid.Cells(i)->SetLocked(false);
        grid.Cells(i)->SetValue(0);
    }
    LockPuzzle(grid, PuzzleFromSet("easy.txt", 3));
    grid.SolveGrid();
    EXPECT_FALSE(grid.NoSolution());
    EXPECT_TRUE(grid.Solved());
}

TEST_F(HandOverTest, AnEngineFailureIsReportedUnderTheOperation) {
    // Level 11 is written to the settings, not to an override, so the failure arises inside
    // CreateGrid when it uses the setting.
    IniParamProcs::WriteSetting("Options", "LevelValue", "11");
    clsGrid grid;
    grid.Cells(1)->SetValue(7);
    EXPECT_FALSE(grid.CreateGrid());
    // The value set before the call survives: a failed creation leaves it in place and returns
    // false instead of throwing.
    EXPECT_EQ(grid.Cells(1)->Value(), 7);
    ASSERT_EQ(Scripted().boxes.size(), 1u);
    EXPECT_EQ(Scripted().boxes[0].icon, Platform::Icon::Critical);
    EXPECT_EQ(
        Scripted().boxes[0].text,
        ErrorHandling::BuildErrorMessage("clsGrid.CreateGrid", ErrorHandling::errIndexOutOfRange));
}

}  // namespace
