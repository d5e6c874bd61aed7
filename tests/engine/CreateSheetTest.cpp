// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "EngineTestSupport.h"
#include "engine/ExcelProcs.h"
#include "engine/SolutionCount.h"
#include "support/ScriptedPlatform.h"

using namespace ExcelProcs::detail;

namespace {

// Checks how a complete grid is started, from the three seeded blocks and the random fill of one
// block, and then the whole of CreateSheet, from the grid through the clue choice to the accepted
// puzzle. Scripted or seeded draws make the block tests repeatable, and they reset the shared
// engine board before each use. The CreateSheet tests steer the level through overrides and count
// solutions separately with SolutionCount. Level 1 can never be accepted, so the cancel tests use
// it to keep the candidate loop running until the progress window stops it.
TEST(SeedBlocks, DrawPicksTheTriple) {
    // The three blocks of a triple share no band and no stack, for example 1, 6 and 8, so each can
    // be filled without regard to the other two. There are 3 * 2 * 1 = 6 such triples.
    const std::array<std::set<int>, 6> triples = {
        std::set<int>{1, 5, 9}, {1, 6, 8}, {2, 4, 9}, {2, 6, 7}, {3, 4, 8}, {3, 5, 7}};
    for (int k = 1; k <= 6; ++k) {
        ScriptedRandom random(k);
        // Only the draw that picks the triple is scripted; the seeded fallback supplies the
        // digits.
        random.queue = {ScriptedRandom::Pick(k, 6)};
        UseRandom use(random);
        ResetBoard();
        SeedBlocks();
        for (int s = 1; s <= 81; ++s)
            EXPECT_EQ(Board(s, 0) != 0,
                      triples[static_cast<std::size_t>(k - 1)].count(CellBlock(s)) > 0)
                << "draw " << k << " square " << s;
        for (int b : triples[static_cast<std::size_t>(k - 1)]) {
            // The loop above has ruled out zeros in these blocks, so nine different values mean no
            // digit is repeated.
            std::set<int> digits;
            for (int i = 1; i <= 9; ++i)
                digits.insert(Board(BlockCell(b, i), 0));
            EXPECT_EQ(digits.size(), 9u) << "block " << b;
        }
        EXPECT_TRUE(CheckDuplicates());
    }
}

TEST(FillBlockRandomly, DrawsTakeThePositionsOfTheRemainingDigits) {
    // Each draw picks a position in the list of digits still unused. With 0.5 the first draw takes
    // position 5 of 9, digit 5; then position 5 of the 8 left, digit 6; then position 4 of the 7
    // left, digit 4.
    struct Case {
        float r;
        std::array<int, 9> digits;
    };
    const Case cases[] = {
        {0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0.99999994f, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {0.5f, {5, 6, 4, 7, 3, 8, 2, 9, 1}},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        // Eight draws are enough for nine squares, because the last digit has no alternative.
        // There is no fallback generator, so a ninth draw would show up in overrun.
        random.queue = std::deque<float>(8, c.r);
        UseRandom use(random);
        ResetBoard();
        FillBlockRandomly(6);
        EXPECT_EQ(random.draws, 8);
        EXPECT_EQ(random.overrun, 0);
        for (int k = 1; k <= 9; ++k) {
            const int s = BlockCell(6, k);
            EXPECT_EQ(Board(s, 0), c.digits[static_cast<std::size_t>(k - 1)]) << c.r << " k " << k;
            EXPECT_EQ(CandidateCount(s), 0);
        }
        EXPECT_EQ(CandidateCount(BlockCell(5, 1)), 9);  // nothing excluded elsewhere
    }
}

class CreateSheetTest : public testing::Test {
protected:
    // The statistics and the cancel flag belong to the engine and outlive a test, so an earlier
    // cancelled run must not leak into this one.
    void SetUp() override {
        ExcelProcs::ResetStats();
        SetCancelled(false);
    }
    // Installs itself as the engine's progress window when constructed and is visible by default,
    // so a run goes on until a test hides it.
    FakeProgress progress;
};

TEST_F(CreateSheetTest, EachLevelGivesAUniquePuzzleWithItsSolution) {
    for (int level = 4; level <= 7; ++level) {
        ExcelProcs::Overrides overrides;
        overrides.level = level;
        UseOverrides useLevel(overrides);
        for (int i = 0; i < 5; ++i) {
            RangeClass clues, answer;
            ASSERT_TRUE(ExcelProcs::CreateSheet(clues, answer));
            EXPECT_FALSE(ExcelProcs::Cancelled());
            const std::string solution = RangeLine(answer);
            // With the line as its own puzzle the givens always match, which leaves the check that
            // the grid is complete and repeats no digit.
            ASSERT_TRUE(SolvesPuzzle(solution, solution)) << solution;
            SolutionCount::Grid givens{};
            std::array<int, 10> perBlock{}, perDigit{};
            int count = 0;
            for (int s = 1; s <= 81; ++s) {
                const clsXlCellClass& k = clues.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1);
                const clsXlCellClass& a = answer.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1);
                EXPECT_EQ(k.Font().Bold(), k.Locked()) << s;
                EXPECT_EQ(a.Font().Bold(), k.Locked()) << s;
                if (!k.Locked()) {
                    EXPECT_EQ(k.Value(), "") << s;
                    continue;
                }
                EXPECT_EQ(k.Value(), a.Value()) << s;
                const int v = k.Value()[0] - '0';
                givens[static_cast<std::size_t>(s - 1)] = static_cast<std::uint8_t>(v);
                ++count;
                ++perBlock[static_cast<std::size_t>(CellBlock(s))];
                ++perDigit[static_cast<std::size_t>(v)];
            }
            // For level 7 this means 46 to 54 clues, with at most 6 in a block and 6 of one digit.
            EXPECT_GE(count, (level - 1) * 9 - 8) << "level " << level;
            EXPECT_LE(count, (level - 1) * 9) << "level " << level;
            for (int j = 1; j <= 9; ++j) {
                EXPECT_LE(perBlock[static_cast<std::size_t>(j)], level - 1);
                EXPECT_LE(perDigit[static_cast<std::size_t>(j)], level - 1);
            }
            // Counting up to 2 is enough to tell a unique solution from several.
            EXPECT_EQ(SolutionCount::Count(givens, 2), 1) << "level " << level;
        }
    }
}

TEST_F(CreateSheetTest, DifficileAsksNoQuestionAndMakesOneFill) {
    // Each generation fills one complete grid, and the exact count then accepts or rejects each
    // clue choice: no solver run, so no question and no further fill.
    ExcelProcs::Overrides overrides;
    overrides.level = 4;
    UseOverrides useLevel(overrides);
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // The attempts are compared with 1 for every seed, so the counters must start at zero each
        // time.
        ExcelProcs::ResetStats();
        // Declared before UseRandom so that the generator is still alive when the previous source
        // is put back.
        ExcelProcs::StreamRandom random(seed);
        UseRandom use(random);
        RangeClass clues, answer;
        EXPECT_TRUE(ExcelProcs::CreateSheet(clues, answer));
        EXPECT_EQ(ExcelProcs::Stats().attempts, 1) << seed;
        EXPECT_EQ(ExcelProcs::Stats().questions, 0) << seed;
        SolutionCount::Grid givens{};
        for (int s = 1; s <= 81; ++s) {
            const clsXlCellClass& k = clues.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1);
            if (k.Locked())
                givens[static_cast<std::size_t>(s - 1)] =
                    static_cast<std::uint8_t>(k.Value()[0] - '0');
        }
        EXPECT_EQ(SolutionCount::Count(givens, 2), 1) << seed;
    }
    EXPECT_TRUE(Scripted().boxes.empty());
}

TEST_F(CreateSheetTest, CancelDuringARunReturnsAtOnce) {
    // Level 1 chooses no clue at all, so every candidate has many solutions and is rejected.
    ExcelProcs::Overrides overrides;
    overrides.level = 1;
    UseOverrides useLevel(overrides);
    // The window is hidden only after a first progress value has arrived, so the cancel falls
    // inside a running search and not before it.
    Scripted().onYield = [this] {
        if (!progress.values.empty()) progress.visible = false;
    };
    RangeClass clues, answer;
    // A cancelled run still returns true; only Cancelled() tells it from a finished one.
    EXPECT_TRUE(ExcelProcs::CreateSheet(clues, answer));
    EXPECT_TRUE(ExcelProcs::Cancelled());
    // One value triggers the hook, and at most one more may follow before the engine notices the
    // hidden window.
    EXPECT_LE(progress.values.size(), 2u);
}

TEST_F(CreateSheetTest, TheProgressWindowCountsTheCandidatesAndAnnulerStopsThem) {
    ExcelProcs::Overrides overrides;
    overrides.level = 1;
    UseOverrides useLevel(overrides);
    // Visibility follows the engine's own counter, so the run stops at exactly the fifth
    // rejection, without depending on the number of yields.
    progress.visibleIf = [] { return ExcelProcs::Stats().rejectedCandidates < 5; };
    RangeClass clues, answer;
    EXPECT_TRUE(ExcelProcs::CreateSheet(clues, answer));
    EXPECT_TRUE(ExcelProcs::Cancelled());
    EXPECT_EQ(ExcelProcs::Stats().rejectedCandidates, 5);
    // One value per rejected candidate, the fifth included, although the window already answers
    // hidden at that count.
    EXPECT_EQ(progress.values, (std::vector<float>{1, 2, 3, 4, 5}));
    // The answer range keeps the complete grid.
    EXPECT_TRUE(SolvesPuzzle(RangeLine(answer), RangeLine(answer)));
}

TEST_F(CreateSheetTest, AMissingProgressWindowCancelsAfterTheFirstRejection) {
    ExcelProcs::Overrides overrides;
    overrides.level = 1;
    UseOverrides useLevel(overrides);
    // No window counts as a hidden one, but the engine finds out only after it has rejected a
    // candidate.
    ExcelProcs::SetProgressSink(nullptr);
    RangeClass clues, answer;
    EXPECT_TRUE(ExcelProcs::CreateSheet(clues, answer));
    EXPECT_TRUE(ExcelProcs::Cancelled());
    EXPECT_EQ(ExcelProcs::Stats().rejectedCandidates, 1);
    // The fixture's window goes back in place; its destructor later restores the one installed
    // before it.
    ExcelProcs::SetProgressSink(&progress);
}

}  // namespace
