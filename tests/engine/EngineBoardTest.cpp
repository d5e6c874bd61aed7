// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "EngineTestSupport.h"
#include "engine/ExcelProcs.h"
#include "services/ErrorHandling.h"
#include "support/ScriptedPlatform.h"

using namespace ExcelProcs::detail;

namespace {

// Checks the base the solver stands on: the numbering of squares and blocks, the board's values
// and marks, the random draws and the search for repeated digits. Squares run from 1 to 81 row by
// row. Board(s, 0) holds the value, 0 when empty, and Board(s, d) holds d while digit d is open
// and -d once it is closed. The board is shared by the whole engine, so each board test starts
// with ResetBoard.
TEST(EngineGeometry, KnownSquaresAndBlocks) {
    EXPECT_EQ(BlockCell(1, 1), 1);
    EXPECT_EQ(BlockCell(1, 9), 21);
    // Block 5 begins at row 4, column 4: 3 * 9 + 4 = 31.
    EXPECT_EQ(BlockCell(5, 1), 31);
    EXPECT_EQ(BlockCell(9, 9), 81);
    EXPECT_EQ(CellBlock(31), 5);
    EXPECT_EQ(CellCol(81), 9);
    EXPECT_EQ(CellRow(10), 2);
    EXPECT_EQ(BlockBand(4), 2);
    EXPECT_EQ(BlockStack(4), 1);
}

TEST(EngineGeometry, BlockCellWalksEachBlockRowByRow) {
    std::set<int> all;
    for (int b = 1; b <= 9; ++b) {
        for (int k = 1; k <= 9; ++k) {
            const int s = BlockCell(b, k);
            EXPECT_EQ(CellBlock(s), b) << "block " << b << " k " << k;
            // Block 6, k 8: band 2 gives row 3 + 2 + 1 = 6 and stack 3 gives column 6 + 1 + 1 = 8.
            EXPECT_EQ(CellRow(s), (BlockBand(b) - 1) * 3 + (k - 1) / 3 + 1);
            EXPECT_EQ(CellCol(s), (BlockStack(b) - 1) * 3 + (k - 1) % 3 + 1);
            all.insert(s);
        }
    }
    // No square came up twice, so block and k together name each of the 81 squares exactly once.
    EXPECT_EQ(all.size(), 81u);
}

TEST(EngineBoard, PlaceValueClosesOnlyItsOwnMarks) {
    ResetBoard();
    PlaceValue(1, 5);
    EXPECT_EQ(Board(1, 0), 5);
    EXPECT_EQ(CandidateCount(1), 0);
    // Square 2 shares row and block with square 1 but keeps all nine marks: placing a value does
    // not exclude it elsewhere, and the caller has to call the Exclude functions for that.
    EXPECT_EQ(CandidateCount(2), 9);
    for (int d = 1; d <= 9; ++d) {
        EXPECT_EQ(Board(1, d), -d);
        EXPECT_EQ(Board(2, d), d);
    }
    EXPECT_TRUE(HasEmptyCell());
}

TEST(EngineBoard, ExclusionsCloseExactlyTheirUnit) {
    struct Case {
        const char* name;
        // The three exclusions share one signature, unit and then digit, so one loop can check
        // them all.
        void (*exclude)(int, int);
        int unit;
        std::set<int> squares;
    };
    const Case cases[] = {
        {"row 2", ExcludeInRow, 2, {10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"column 3", ExcludeInCol, 3, {3, 12, 21, 30, 39, 48, 57, 66, 75}},
        {"block 5", ExcludeInBlock, 5, {31, 32, 33, 40, 41, 42, 49, 50, 51}},
        {"block 9", ExcludeInBlock, 9, {61, 62, 63, 70, 71, 72, 79, 80, 81}},
    };
    for (const Case& c : cases) {
        ResetBoard();
        c.exclude(c.unit, 7);
        for (int s = 1; s <= 81; ++s) {
            const bool inUnit = c.squares.count(s) > 0;
            EXPECT_EQ(Board(s, 7), inUnit ? -7 : 7) << c.name << " square " << s;
            // The neighbouring digit's mark shows that only the given digit is closed.
            EXPECT_EQ(Board(s, 6), 6) << c.name << " square " << s;
            EXPECT_EQ(CandidateCount(s), inUnit ? 8 : 9) << c.name << " square " << s;
        }
    }
}

TEST(EngineBoard, EmptyCellsAndLineCounts) {
    ResetBoard();
    // Every row becomes 1 to 9, so column 3 holds nothing but 3s. PlaceValue accepts such repeats;
    // finding them is left to CheckDuplicates.
    for (int s = 1; s <= 81; ++s)
        PlaceValue(s, (s - 1) % 9 + 1);
    EXPECT_FALSE(HasEmptyCell());
    EXPECT_EQ(CountInRow(4, 3), 1);
    EXPECT_EQ(CountInCol(3, 3), 9);
    EXPECT_EQ(CountInCol(3, 4), 0);
    // Clears the value alone; the marks closed by PlaceValue stay closed.
    SetBoard(40, 0, 0);
    EXPECT_TRUE(HasEmptyCell());
    EXPECT_EQ(CandidateCount(40), 0);  // empty, but every mark closed
}

TEST(EngineRandom, RandomBetweenDrawsOnlyWithARange) {
    ScriptedRandom random;
    UseRandom use(random);
    // Equal or reversed bounds give the lower argument without using up a number. Scripted queues
    // rely on this, since a forced choice must not shift the draws after it.
    EXPECT_EQ(RandomBetween(3, 3), 3);
    EXPECT_EQ(RandomBetween(5, 2), 5);
    EXPECT_EQ(random.draws, 0);

    struct Case {
        float r;
        int lo, hi, expected;
    };
    // The result is lo plus the whole part of r times the number of values: 0.2 in -2..2 gives -2
    // + 1 = -1. The values just below 1 check that rounding never leads past hi.
    const Case cases[] = {
        {0.0f, 1, 6, 1},          {0.5f, 1, 6, 4},        {0.99999994f, 1, 6, 6},
        {0.99999994f, 1, 81, 81}, {1.0f / 3.0f, 4, 6, 5}, {0.2f, -2, 2, -1},
    };
    for (const Case& c : cases) {
        random.queue = {c.r};
        EXPECT_EQ(RandomBetween(c.lo, c.hi), c.expected) << c.r << " in " << c.lo << ".." << c.hi;
    }
    // One draw for each case, and none for the two calls above.
    EXPECT_EQ(random.draws, 6);
    EXPECT_EQ(random.overrun, 0);
}

TEST(EngineRandom, ReseedingNeverReplaysASequence) {
    const auto sequence = [](ExcelProcs::RandomSource& source) {
        std::vector<float> values;
        for (int i = 0; i < 8; ++i)
            values.push_back(source.Next());
        return values;
    };
    // A fixed base: only the reseed counter tells the sequences apart.
    ExcelProcs::StreamRandom fixed(1234);
    const auto first = sequence(fixed);
    fixed.Reseed();
    EXPECT_NE(sequence(fixed), first);
    // Two generators from the same base start alike: a seed repeats a run.
    ExcelProcs::StreamRandom again(1234);
    EXPECT_EQ(sequence(again), first);

    // The engine's own generator, reseeded twice within the same clock tick or not.
    ExcelProcs::SetRandomSource(nullptr);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 50; ++i) {
        Reseed();
        std::vector<int> draws;
        // With a million values per draw, two equal runs of eight would practically have to come
        // from a repeated seed.
        for (int j = 0; j < 8; ++j)
            draws.push_back(RandomBetween(1, 1000000));
        seen.insert(draws);
    }
    EXPECT_EQ(seen.size(), 50u);
}

struct DuplicateCase {
    const char* name;
    std::vector<std::pair<int, int>> values;  // square, digit
    const char* message;                      // nullptr: no repeat
};

TEST(EngineCheckDuplicates, ReportsTheFirstRepeatInScanOrder) {
    // The message names the repeat's first square in scan order, whatever the order of placing: 75
    // is set before 3, yet row 1, column 3 is reported.
    const DuplicateCase cases[] = {
        {"row", {{1, 5}, {9, 5}}, "Duplicate entry of Value 5 in Row 1, Column 1"},
        {"column", {{75, 7}, {3, 7}}, "Duplicate entry of Value 7 in Row 1, Column 3"},
        {"block only", {{11, 3}, {1, 3}}, "Duplicate entry of Value 3 in Row 1, Column 1"},
        // A line repeat late in square order comes before a block repeat early in it.
        {"line before block",
         {{1, 3}, {11, 3}, {50, 8}, {54, 8}},
         "Duplicate entry of Value 8 in Row 6, Column 5"},
        // Blocks are scanned in order: block 1's repeat is reported before block 2's.
        {"block order",
         {{4, 2}, {14, 2}, {21, 4}, {1, 4}, {2, 6}},
         "Duplicate entry of Value 4 in Row 1, Column 1"},
        {"no repeat", {{1, 1}, {2, 2}, {10, 3}, {81, 1}}, nullptr},
    };
    for (const DuplicateCase& c : cases) {
        // Drops the boxes of the previous case, so the count below belongs to this one.
        Scripted().Reset();
        ResetBoard();
        for (const auto& [s, v] : c.values)
            PlaceValue(s, v);
        EXPECT_EQ(CheckDuplicates(), c.message == nullptr) << c.name;
        if (!c.message) {
            EXPECT_TRUE(Scripted().boxes.empty()) << c.name;
            continue;
        }
        // Must be an ASSERT, because the next line reads the first box.
        ASSERT_EQ(Scripted().boxes.size(), 1u) << c.name;
        const ScriptedPlatform::Box& box = Scripted().boxes[0];
        EXPECT_EQ(box.text, c.message) << c.name;
        EXPECT_EQ(box.buttons, Platform::Buttons::OK);
        EXPECT_EQ(box.icon, Platform::Icon::Exclamation);
    }
}

TEST(EngineBoard, ValuesOutsideTheDigitsFailTheFill) {
    ResetBoard();
    // PlaceValue stores 12 without complaint; the error comes only when the fill uses it as a
    // digit.
    PlaceValue(5, 12);
    try {
        FillBoard();
        FAIL() << "no failure";
    } catch (const ErrorHandling::AppError& e) {
        EXPECT_EQ(e.Number(), ErrorHandling::errIndexOutOfRange);
    }
}

}  // namespace
