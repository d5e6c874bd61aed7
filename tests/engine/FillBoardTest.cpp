// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

// Loads a puzzle line's givens onto a fresh board, as the solver loop does.
void LoadLine(const std::string& puzzle) {
    ResetBoard();
    for (int s = 1; s <= 81; ++s) {
        const char ch = puzzle[static_cast<std::size_t>(s - 1)];
        if (ch >= '1' && ch <= '9') PlaceValue(s, ch - '0');
    }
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
    // never move, so the drawn square is guessed all the same, in its drawn order.
    FullBoard();
    Open(1, {1, 2});
    Open(10, {1, 2});
    random.queue = {0.0f, ScriptedRandom::Pick(2, 2)};  // square 1, then the order 2, 1
    const Guess guess = DrawGuess();
    EXPECT_EQ(guess.square, 1);
    ASSERT_EQ(guess.count, 2);
    EXPECT_EQ(guess.order[0], 2);
    EXPECT_EQ(guess.order[1], 1);
    EXPECT_EQ(ExcelProcs::Stats().stuckFills, 1);
    EXPECT_EQ(random.draws, 2);
}

TEST_F(FillBoardTest, AFailedGuessIsDrawnAgainWhileAnotherSquareCanPass) {
    FullBoard();
    Open(1, {1, 2});
    Open(10, {1, 2});
    Open(41, {3, 4});
    Open(42, {3, 4});
    random.queue = {ScriptedRandom::Pick(1, 4), 0.0f,                         // square 1 fails
                    ScriptedRandom::Pick(3, 4), ScriptedRandom::Pick(1, 2)};  // 41 takes 3
    EXPECT_EQ(DrawGuess().count, 0);
    const Guess guess = DrawGuess();
    EXPECT_EQ(guess.square, 41);
    ASSERT_EQ(guess.count, 2);
    EXPECT_EQ(guess.order[0], 3);
    EXPECT_EQ(guess.order[1], 4);
    EXPECT_EQ(ExcelProcs::Stats().stuckFills, 0);
    EXPECT_EQ(random.overrun, 0);
}

TEST_F(FillBoardTest, ABoardWhereADigitHasNoPlaceLeftIsProvedWithoutADraw) {
    // The boards above lack digits 1 to 8 in whole rows: no completion exists, and the fill says
    // so in its first pass, before drawing anything.
    FullBoard();
    Open(1, {1, 2});
    Open(10, {1, 2});
    EXPECT_FALSE(FillBoard());
    EXPECT_EQ(random.draws, 0);
    EXPECT_EQ(Scripted().yields, 1);
    EXPECT_EQ(ExcelProcs::Stats().noSolution, 1);
}

TEST_F(FillBoardTest, DeadEndsGoBackToTheLastGuessUntilTheBoardIsComplete) {
    // Hard puzzles meet many dead ends on the way; each is undone back to a guess, and the one
    // fill ends with the solution.
    for (int line : {1, 2, 3}) {
        ExcelProcs::ResetStats();
        const std::string puzzle = PuzzleFromSet("top1465.txt", line);
        LoadLine(puzzle);
        EXPECT_TRUE(FillBoard());
        EXPECT_TRUE(SolvesPuzzle(BoardLine(), puzzle)) << BoardLine();
        EXPECT_GT(ExcelProcs::Stats().deadEnds, 0) << line;
        EXPECT_EQ(ExcelProcs::Stats().backtracks, ExcelProcs::Stats().deadEnds) << line;
        EXPECT_EQ(ExcelProcs::Stats().noSolution, 0);
    }
}

// The fill as it was first written, one single per pass and no way back: true when its one
// descent completes the board, false at a dead end.
bool OneDescent() {
    for (int s = 1; s <= 81; ++s)
        if (const int v = Board(s, 0); v != 0) {
            ExcludeInRow(CellRow(s), v);
            ExcludeInCol(CellCol(s), v);
            ExcludeInBlock(CellBlock(s), v);
        }
    auto place = [](int s, int d) {
        PlaceValue(s, d);
        ExcludeInRow(CellRow(s), d);
        ExcludeInCol(CellCol(s), d);
        ExcludeInBlock(CellBlock(s), d);
    };
    while (HasEmptyCell()) {
        for (int s = 1; s <= 81; ++s)
            if (Board(s, 0) == 0 && CandidateCount(s) == 0) return false;
        int d = 0;
        if (const int s = FindSingle(d); s > 0) {
            place(s, d);
            continue;
        }
        const int s = PickGuessCell();
        if (s == 0) return false;
        const DigitList candidates = ShuffledCandidates(s);
        for (int i = 0; i < candidates.count; ++i)
            if (GuessAllowed(s, candidates.digits[static_cast<std::size_t>(i)])) {
                place(s, candidates.digits[static_cast<std::size_t>(i)]);
                break;
            }
    }
    return true;
}

TEST_F(FillBoardTest, AFirstDescentWithoutDeadEndGivesTheBoardOfTheFirstFill) {
    // Placing many singles at once, proving dead ends sooner and stopping once the answer is
    // fixed must not change what a descent that never meets a dead end finds: it meets the same
    // boards at its guesses and draws the same numbers there.
    int compared = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        for (bool seeded : {false, true}) {
            auto start = [&] {
                ResetBoard();
                if (seeded) SeedBlocks();
            };
            random.fallback.emplace(seed);
            start();
            if (!OneDescent()) continue;
            const std::string first = BoardLine();
            random.fallback.emplace(seed);
            start();
            ASSERT_TRUE(FillBoard());
            EXPECT_EQ(BoardLine(), first) << seed << (seeded ? " seeded" : " empty");
            ++compared;
        }
    }
    // Most descents from three filled blocks, and some from an empty board, never meet one.
    EXPECT_GT(compared, 100);
}

TEST_F(FillBoardTest, EveryGridOfTheHardSetsIsSolved) {
    // The shadow board closes marks by reasoning the guesses never see; reasoning that closed a
    // digit of the answer would leave a grid unsolved or wrongly solved.
    for (const char* set : {"clue17.txt", "top1465.txt", "expert.txt"}) {
        std::ifstream in(std::string(CORVANE_PUZZLES) + "/" + set);
        int line = 0;
        for (std::string puzzle; std::getline(in, puzzle);) {
            ++line;
            LoadLine(puzzle);
            ASSERT_TRUE(FillBoard()) << set << " " << line;
            ASSERT_TRUE(SolvesPuzzle(BoardLine(), puzzle.substr(0, 81))) << set << " " << line;
        }
        EXPECT_GT(line, 999) << set;
    }
}

TEST_F(FillBoardTest, ALongAttemptSeesAHiddenProgressWindow) {
    // Draws that always take the last square and try its last digit first make this grid's
    // search take more than a thousand passes: the fill looks at the window after 1024 of
    // them, finds it hidden and stops with the board unfinished.
    auto start = [&] {
        random.fallback.reset();
        random.queue.assign(100000, 0.999f);
        LoadLine(PuzzleFromSet("top1465.txt", 617));
    };
    start();
    FakeProgress progress;
    progress.visible = false;
    EXPECT_TRUE(FillBoard());
    EXPECT_EQ(Scripted().yields, 1024);
    EXPECT_TRUE(HasEmptyCell());
    EXPECT_EQ(ExcelProcs::Stats().timeLimitFills, 0);
    // Shown, the same draws finish it.
    Scripted().Reset();
    start();
    progress.visible = true;
    EXPECT_TRUE(FillBoard());
    EXPECT_GT(Scripted().yields, 1024);
    EXPECT_FALSE(HasEmptyCell());
    EXPECT_EQ(random.overrun, 0);
}

TEST_F(FillBoardTest, EveryChoiceExhaustedMeansNoSolution) {
    // A grid without solution whose givens show no contradiction: every guess is undone in
    // turn until none is left.
    LoadLine(PuzzleFromSet("unsolvable.txt", 23));
    EXPECT_FALSE(FillBoard());
    EXPECT_GE(ExcelProcs::Stats().backtracks, 1);
    EXPECT_EQ(ExcelProcs::Stats().deadEnds, ExcelProcs::Stats().backtracks + 1);
    EXPECT_EQ(ExcelProcs::Stats().noSolution, 1);
    EXPECT_GT(random.draws, 0);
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
