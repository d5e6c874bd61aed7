// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>

#include "EngineTestSupport.h"
#include "engine/ExcelProcs.h"
#include "support/ScriptedPlatform.h"

using namespace ExcelProcs::detail;

namespace {

// Every square filled (with 9s: these tests look at marks, not at the digits).
void FullBoard() {
    ResetBoard();
    for (int s = 1; s <= 81; ++s)
        PlaceValue(s, 9);
}

// Square s empty with exactly the given marks open.
void Open(int s, std::initializer_list<int> digits) {
    SetBoard(s, 0, 0);
    for (int d = 1; d <= 9; ++d)
        SetBoard(s, d, -d);
    for (int d : digits)
        SetBoard(s, d, d);
}

// Closes digit d in every square of block b but keep.
void OnlyPlaceInBlock(int b, int d, int keep) {
    for (int k = 1; k <= 9; ++k)
        if (BlockCell(b, k) != keep) SetBoard(BlockCell(b, k), d, -d);
}

TEST(FindSingle, NakedSingleInSquareOrder) {
    ResetBoard();
    Open(30, {});   // empty without marks: passed over
    Open(50, {2});  // a later naked single
    Open(40, {7});
    OnlyPlaceInBlock(1, 3, 1);  // a hidden single does not come before a naked one
    int d = 0;
    EXPECT_EQ(FindSingle(d), 40);
    EXPECT_EQ(d, 7);
}

TEST(FindSingle, HiddenSingleByBlockThenDigit) {
    struct Hidden {
        int block, digit, square;
    };
    struct Case {
        const char* name;
        std::vector<Hidden> hidden;
        int square, digit;
    };
    const Case cases[] = {
        {"one in block 3", {{3, 4, 17}}, 17, 4},
        {"smaller digit of the same block", {{3, 4, 17}, {3, 2, 25}}, 25, 2},
        {"earlier block", {{3, 4, 17}, {2, 9, 13}}, 13, 9},
        {"block 1 first", {{9, 1, 81}, {1, 8, 19}}, 19, 8},
    };
    for (const Case& c : cases) {
        ResetBoard();
        for (const Hidden& h : c.hidden)
            OnlyPlaceInBlock(h.block, h.digit, h.square);
        int d = 0;
        EXPECT_EQ(FindSingle(d), c.square) << c.name;
        EXPECT_EQ(d, c.digit) << c.name;
    }
}

TEST(FindSingle, NoneOnAnOpenOrFullBoard) {
    int d = 5;
    ResetBoard();
    EXPECT_EQ(FindSingle(d), 0);
    FullBoard();
    EXPECT_EQ(FindSingle(d), 0);
}

TEST(PickGuessCell, DrawsAmongTheFewestOpenMarks) {
    ScriptedRandom random;
    UseRandom use(random);
    FullBoard();
    Open(20, {1, 2});
    Open(70, {5, 6, 7});
    Open(60, {3, 4});
    random.queue = {0.0f};
    EXPECT_EQ(PickGuessCell(), 20);
    random.queue = {0.75f};
    EXPECT_EQ(PickGuessCell(), 60);
    EXPECT_EQ(random.draws, 2);

    // A single candidate square is taken without a draw; markless squares are never taken.
    Open(60, {3, 4, 8});
    Open(5, {});
    EXPECT_EQ(PickGuessCell(), 20);
    EXPECT_EQ(random.draws, 2);
    FullBoard();
    Open(5, {});
    EXPECT_EQ(PickGuessCell(), 0);
    EXPECT_EQ(random.draws, 2);
    EXPECT_EQ(random.overrun, 0);
}

TEST(ShuffledCandidates, EveryOrderFromExactlyOneDrawPair) {
    ScriptedRandom random;
    UseRandom use(random);
    FullBoard();
    Open(33, {2, 5, 8});
    std::set<std::vector<int>> orders;
    for (int first = 1; first <= 3; ++first)
        for (int second = 1; second <= 2; ++second) {
            random.queue = {ScriptedRandom::Pick(first, 3), ScriptedRandom::Pick(second, 2)};
            const DigitList list = ShuffledCandidates(33);
            ASSERT_EQ(list.count, 3);
            const std::vector<int> order(list.digits.begin(), list.digits.begin() + 3);
            EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{2, 5, 8}));
            orders.insert(order);
        }
    EXPECT_EQ(orders.size(), 6u);
    EXPECT_EQ(random.draws, 12);  // the last digit is taken without a draw
    random.queue = {ScriptedRandom::Pick(3, 3), ScriptedRandom::Pick(2, 2)};
    const DigitList list = ShuffledCandidates(33);
    EXPECT_EQ(std::vector<int>(list.digits.begin(), list.digits.begin() + 3),
              (std::vector<int>{8, 5, 2}));
}

TEST(GuessAllowed, OtherLinesOfTheBandAndStack) {
    struct Case {
        const char* name;
        int square;
        std::vector<std::pair<int, int>> open;  // (row, column) with digit 6 open
        bool allowed;
    };
    const Case cases[] = {
        {"two in the next row", 1, {{2, 5}, {2, 8}}, true},
        {"one in each other row", 1, {{2, 5}, {3, 7}}, false},
        {"two in the third row", 1, {{3, 4}, {3, 9}}, true},
        {"one in another column", 1, {{7, 2}}, true},
        {"own row and column do not count", 1, {{1, 5}, {1, 6}, {4, 1}}, false},
        {"middle square, own row", 41, {{5, 1}, {5, 9}}, false},
        {"middle square, column 6", 41, {{9, 6}}, true},
        {"middle square, row 4", 41, {{4, 1}, {4, 2}}, true},
        {"middle square, column of another stack", 41, {{1, 7}, {6, 3}}, false},
    };
    for (const Case& c : cases) {
        ResetBoard();
        for (int r = 1; r <= 9; ++r)
            ExcludeInRow(r, 6);
        for (const auto& [r, col] : c.open)
            SetBoard((r - 1) * 9 + col, 6, 6);
        EXPECT_EQ(GuessAllowed(c.square, 6), c.allowed) << c.name;
    }
}

int clockCalls = 0;

Clock::time_point SteppingClock() {
    // The deadline and the first check read the same time; every later read is minutes later.
    static const Clock::time_point start = Clock::now();
    return ++clockCalls <= 2 ? start : start + std::chrono::minutes(2 * clockCalls);
}

class FillBoardTest : public testing::Test {
protected:
    void SetUp() override { ExcelProcs::ResetStats(); }
    void TearDown() override {
        SetFillClock(nullptr);
        SetCancelled(false);
    }
    ScriptedRandom random{7};
    UseRandom use{random};
};

TEST_F(FillBoardTest, CompleteBoardReturnsBeforeTheFirstYield) {
    FullBoard();
    EXPECT_TRUE(FillBoard());
    EXPECT_EQ(Scripted().yields, 0);
}

TEST_F(FillBoardTest, DeadEnd) {
    FullBoard();
    Open(40, {});
    EXPECT_FALSE(FillBoard());
    EXPECT_EQ(Scripted().yields, 1);
    EXPECT_EQ(ExcelProcs::Stats().deadEnds, 1);
    EXPECT_EQ(ExcelProcs::Stats().stuckFills, 0);
}

TEST_F(FillBoardTest, ASquareNoGuessPassesIsGuessedAllTheSame) {
    // Two squares of one column with marks 1 and 2: no single, and no guess passes, since the
    // other rows of the band offer each digit once and the other columns never. The board could
    // never move, so the drawn square takes its first digit and the other follows as a single.
    FullBoard();
    Open(1, {1, 2});
    Open(10, {1, 2});
    // Should the fill spin instead, its time limit comes at once rather than after a minute.
    clockCalls = 0;
    SetFillClock(&SteppingClock);
    random.queue = {0.0f, ScriptedRandom::Pick(2, 2)};  // square 1, then the order 2, 1
    EXPECT_TRUE(FillBoard());
    EXPECT_EQ(Board(1, 0), 2);
    EXPECT_EQ(Board(10, 0), 1);
    EXPECT_EQ(Scripted().yields, 2);
    EXPECT_EQ(ExcelProcs::Stats().stuckFills, 1);
    EXPECT_EQ(ExcelProcs::Stats().deadEnds, 0);
    EXPECT_EQ(ExcelProcs::Stats().timeLimitFills, 0);
}

TEST_F(FillBoardTest, AFailedGuessIsDrawnAgainWhileAnotherSquareCanPass) {
    FullBoard();
    Open(1, {1, 2});
    Open(10, {1, 2});
    Open(41, {3, 4});
    Open(42, {3, 4});
    clockCalls = 0;
    SetFillClock(&SteppingClock);
    random.queue = {ScriptedRandom::Pick(1, 4), 0.0f,                         // square 1 fails
                    ScriptedRandom::Pick(3, 4), ScriptedRandom::Pick(1, 2)};  // 41 takes 3
    EXPECT_TRUE(FillBoard());
    EXPECT_EQ(Board(41, 0), 3);
    EXPECT_EQ(Board(42, 0), 4);  // then a naked single
    // Then squares 1 and 10 are as in the case above: guessed all the same, and done.
    EXPECT_EQ(Board(1, 0) + Board(10, 0), 3);
    EXPECT_EQ(Scripted().yields, 5);
    EXPECT_EQ(ExcelProcs::Stats().stuckFills, 1);
}

TEST_F(FillBoardTest, DeadEndsGoBackToTheLastGuessUntilTheBoardIsComplete) {
    // Hard puzzles meet many dead ends on the way; each is undone back to a guess, and the one
    // fill ends with the solution.
    for (int line : {1, 2, 3}) {
        ExcelProcs::ResetStats();
        const std::string puzzle = PuzzleFromSet("top1465.txt", line);
        ResetBoard();
        for (int s = 1; s <= 81; ++s) {
            const char ch = puzzle[static_cast<std::size_t>(s - 1)];
            if (ch >= '1' && ch <= '9') PlaceValue(s, ch - '0');
        }
        EXPECT_TRUE(FillBoard());
        EXPECT_TRUE(SolvesPuzzle(BoardLine(), puzzle)) << BoardLine();
        EXPECT_GT(ExcelProcs::Stats().deadEnds, 0) << line;
        EXPECT_EQ(ExcelProcs::Stats().backtracks, ExcelProcs::Stats().deadEnds) << line;
        EXPECT_EQ(ExcelProcs::Stats().noSolution, 0);
    }
}

TEST_F(FillBoardTest, ALongAttemptSeesAHiddenProgressWindow) {
    // The draws keep taking square 1, whose guesses never pass: the fill spins without placing
    // anything, as a long search would, and stops once it finds the window hidden.
    FullBoard();
    Open(1, {1, 2});
    Open(10, {1, 2});
    Open(41, {3, 4});
    Open(42, {3, 4});
    for (int i = 0; i < 3000; ++i)
        random.queue.insert(random.queue.end(), {ScriptedRandom::Pick(1, 4), 0.0f});
    FakeProgress progress;
    progress.visible = false;
    EXPECT_TRUE(FillBoard());
    EXPECT_EQ(Scripted().yields, 1024);
    EXPECT_EQ(Board(41, 0), 0);
    EXPECT_EQ(ExcelProcs::Stats().timeLimitFills, 0);
}

TEST_F(FillBoardTest, EveryChoiceExhaustedMeansNoSolution) {
    // Three squares of one row sharing the same two digits: each guess ends in a dead end.
    FullBoard();
    Open(1, {1, 2});
    Open(2, {1, 2});
    Open(3, {1, 2});
    EXPECT_FALSE(FillBoard());
    EXPECT_EQ(ExcelProcs::Stats().deadEnds, 2);
    EXPECT_EQ(ExcelProcs::Stats().backtracks, 1);
    EXPECT_EQ(ExcelProcs::Stats().noSolution, 1);
}

TEST_F(FillBoardTest, TimeLimitStopsWithAPartialBoard) {
    ResetBoard();
    clockCalls = 0;
    SetFillClock(&SteppingClock);
    EXPECT_TRUE(FillBoard());
    EXPECT_TRUE(HasEmptyCell());
    const std::string board = BoardLine();
    EXPECT_LT(std::count(board.begin(), board.end(), '.'), 81);
    EXPECT_EQ(ExcelProcs::Stats().timeLimitFills, 1);
}

TEST_F(FillBoardTest, CancelledStopsAfterTheYield) {
    ResetBoard();
    SetCancelled(true);
    EXPECT_TRUE(FillBoard());
    EXPECT_EQ(Scripted().yields, 1);
    EXPECT_EQ(BoardLine(), std::string(81, '.'));
}

}  // namespace
