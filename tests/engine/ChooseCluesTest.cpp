// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>

#include "EngineTestSupport.h"
#include "engine/ExcelProcs.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"

using namespace ExcelProcs::detail;

namespace {

// A complete grid: row r is 1..9 shifted by 3(r - 1) + (r - 1) div 3.
int GridDigit(int r, int c) {
    // Row 1 starts at 1, row 2 at 4 and row 4 at (9 + 1 + 0) % 9 + 1 = 2. Without the div 3 term,
    // row 4 would repeat row 1 and the columns would hold a digit three times.
    return ((r - 1) * 3 + (r - 1) / 3 + c - 1) % 9 + 1;
}

// Tallies of one choice; both arrays are indexed 1 to 9 directly, so slot 0 stays unused.
struct ClueReport {
    int count = 0;
    std::array<int, 10> perBlock{};
    std::array<int, 10> perDigit{};
};

class ChooseCluesTest : public testing::Test {
protected:
    void SetUp() override {
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c)
                answer.Cells(r, c).SetValue(std::to_string(GridDigit(r, c)));
        // ChooseClues takes no arguments and works on these two pointers, so TearDown clears them
        // before the fixture's ranges are destroyed.
        SetRanges(&clues, &answer);
    }
    void TearDown() override { SetRanges(nullptr, nullptr); }

    // Chooses once (the clue range starts with "z" texts) and checks the marks.
    ClueReport Choose() {
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c) {
                // Both presets can expose a skipped square: left locked with "z", it would count
                // as a clue and differ from the answer's digit. For unlocked squares the "z" shows
                // that the choice leaves their text alone.
                clues.Cells(r, c).SetValue("z");
                clues.Cells(r, c).SetLocked(true);
            }
        ChooseClues();
        ClueReport report;
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c) {
                const clsXlCellClass& k = clues.Cells(r, c);
                const clsXlCellClass& a = answer.Cells(r, c);
                EXPECT_EQ(k.Locked(), k.Font().Bold()) << r << "," << c;
                EXPECT_EQ(a.Font().Bold(), k.Font().Bold()) << r << "," << c;
                if (!k.Locked()) {
                    EXPECT_EQ(k.Value(), "z") << r << "," << c;
                    continue;
                }
                EXPECT_EQ(k.Value(), a.Value()) << r << "," << c;
                ++report.count;
                // Row 5, column 9 gives 3 * 1 + 2 + 1 = block 6.
                ++report.perBlock[static_cast<std::size_t>(3 * ((r - 1) / 3) + (c - 1) / 3 + 1)];
                ++report.perDigit[static_cast<std::size_t>(GridDigit(r, c))];
            }
        return report;
    }

    static void ExpectWithinLevel(const ClueReport& report, int level) {
        // A block or a digit may have at most level - 1 clues, so nine of them allow n in total.
        // Level 4 gives 19 to 27 clues and level 5 gives 28 to 36: the ranges of different levels
        // never overlap, so the count alone tells which level was used.
        const int n = (level - 1) * 9;
        EXPECT_GE(report.count, n - 8) << "level " << level;
        EXPECT_LE(report.count, n) << "level " << level;
        for (int i = 1; i <= 9; ++i) {
            EXPECT_LE(report.perBlock[static_cast<std::size_t>(i)], level - 1) << "block " << i;
            EXPECT_LE(report.perDigit[static_cast<std::size_t>(i)], level - 1) << "digit " << i;
        }
    }

    RangeClass clues, answer;
};

TEST_F(ChooseCluesTest, EachLevelKeepsItsCountsAndLimits) {
    // The seeded fallback answers every draw here, which makes a failing round repeatable.
    ScriptedRandom random(11);
    UseRandom use(random);
    for (int level = 4; level <= 7; ++level) {
        ExcelProcs::Overrides overrides;
        overrides.level = level;
        UseOverrides useLevel(overrides);
        for (int i = 0; i < 30; ++i)
            ExpectWithinLevel(Choose(), level);
    }
}

TEST_F(ChooseCluesTest, FullDrawGivesEveryBlockAndDigitTheSameShare) {
    // A first draw of 0 makes M = N. Level 2 gives each block one clue: a block is never drawn
    // twice, so no draw fails and the choice cannot start anew with another M.
    ScriptedRandom random(4);
    random.queue = {0.0f};
    UseRandom use(random);
    ExcelProcs::Overrides overrides;
    overrides.level = 2;
    UseOverrides useLevel(overrides);
    for (int i = 0; i < 20; ++i) {
        // Only the first draw is scripted; the block and digit draws come from the seeded
        // fallback. The queue has to be filled again for each choice.
        random.queue = {0.0f};
        const ClueReport report = Choose();
        // Nine clues with at most one per block and one per digit leave no other split than one
        // each.
        EXPECT_EQ(report.count, 9);
        for (int j = 1; j <= 9; ++j) {
            EXPECT_EQ(report.perBlock[static_cast<std::size_t>(j)], 1);
            EXPECT_EQ(report.perDigit[static_cast<std::size_t>(j)], 1);
        }
    }
}

TEST_F(ChooseCluesTest, LevelValueIsReadAtEveryChoice) {
    ScriptedRandom random(5);
    UseRandom use(random);
    // No override is installed in this test, so the level comes from the settings file.
    IniParamProcs::WriteSetting("Options", "LevelValue", "6");
    ExpectWithinLevel(Choose(), 6);
    IniParamProcs::WriteSetting("Options", "LevelValue", "4");
    ExpectWithinLevel(Choose(), 4);
    // Without the entry the level falls back to 5, that is 28 to 36 clues.
    IniParamProcs::DeleteSetting("Options", "LevelValue");
    ExpectWithinLevel(Choose(), 5);
}

TEST_F(ChooseCluesTest, AHundredFailedDrawsStartAnewWithAFreshLevel) {
    IniParamProcs::WriteSetting("Options", "LevelValue", "4");
    ScriptedRandom random(9);
    // M = 27; block 1 takes digit 1; then block 1 again, and digit 1 again a hundred times.
    random.queue = {0.0f, ScriptedRandom::Pick(1, 27), ScriptedRandom::Pick(1, 27),
                    ScriptedRandom::Pick(2, 26)};
    for (int i = 0; i < 100; ++i)
        random.queue.push_back(ScriptedRandom::Pick(2, 26));
    // Draw 1 sets M, draws 2 and 3 place the first clue, draw 4 picks the block again and draws 5
    // to 104 are the hundred failures. The hook runs before the draw is answered, so level 7 is in
    // place when the choice starts anew.
    random.onDraw = [](long draw) {
        if (draw == 104) IniParamProcs::WriteSetting("Options", "LevelValue", "7");
    };
    UseRandom use(random);
    // 46 to 54 clues cannot come from level 4, which stops at 27: the level was read again and the
    // first clue was not simply kept under the old limits.
    ExpectWithinLevel(Choose(), 7);
    EXPECT_GT(random.draws, 105);
}

TEST_F(ChooseCluesTest, LevelsOutsideTheDialogs) {
    ScriptedRandom random(2);
    UseRandom use(random);
    ExcelProcs::Overrides overrides;
    overrides.level = 1;
    {
        // This scope ends before the next override is installed, so that one saves the settings
        // from before the test and not level 1.
        UseOverrides useLevel(overrides);
        EXPECT_EQ(Choose().count, 0);
        // The draw for M is made even when N is 0; no block or digit is drawn after it.
        EXPECT_EQ(random.draws, 1);
    }
    overrides.level = 11;  // more clues than the lists hold
    UseOverrides useLevel(overrides);
    try {
        // Level 11 asks for up to 90 clues on 81 squares. FAIL returns from the test and does not
        // throw, so the handler below cannot hide a missing error.
        ChooseClues();
        FAIL() << "no failure";
    } catch (const ErrorHandling::AppError& e) {
        EXPECT_EQ(e.Number(), ErrorHandling::errIndexOutOfRange);
    }
}

}  // namespace
