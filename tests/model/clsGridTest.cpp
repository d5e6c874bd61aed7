// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clsGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "services/ErrorHandling.h"
#include "support/ScriptedPlatform.h"

namespace {

// Fills the grid from f(row, col), both 0-based.
void Fill(clsGrid& grid, const std::function<int(int, int)>& f) {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            grid.Cells(r * 9 + c + 1)->SetValue(f(r, c));
}

int Valid(int r, int c) {
    return (r * 3 + r / 3 + c) % 9 + 1;
}
// Latin squares whose only repeats lie in blocks, columns or rows.
int BlocksRepeat(int r, int c) {
    return (r + c) % 9 + 1;
}
int ColumnsRepeat(int r, int c) {
    return ((r % 3) * 3 + c) % 9 + 1;
}
int RowsRepeat(int r, int c) {
    return ((c % 3) * 3 + r) % 9 + 1;
}

TEST(clsGrid, NumbersItsCellsRowByRow) {
    const clsGrid grid;
    const struct {
        int index, row, col, block;
    } cases[] = {{1, 1, 1, 1},  {9, 1, 9, 3},  {13, 2, 4, 2}, {28, 4, 1, 4}, {41, 5, 5, 5},
                 {54, 6, 9, 6}, {55, 7, 1, 7}, {61, 7, 7, 9}, {73, 9, 1, 7}, {81, 9, 9, 9},
                 {21, 3, 3, 1}, {22, 3, 4, 2}, {30, 4, 3, 4}, {31, 4, 4, 5}};
    for (const auto& c : cases) {
        const clsCell* cell = grid.Cells(c.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Row(), c.row) << c.index;
        EXPECT_EQ(cell->Col(), c.col) << c.index;
        EXPECT_EQ(cell->SubGrid(), c.block) << c.index;
    }
    // Every row, column and block holds nine cells; each cell knows its own index.
    std::map<int, int> rows, cols, blocks;
    for (int i = 1; i <= 81; ++i) {
        const clsCell* cell = grid.Cells(i);
        EXPECT_EQ(cell->GridIndex(), i);
        EXPECT_EQ((cell->Row() - 1) * 9 + cell->Col(), i);
        ++rows[cell->Row()], ++cols[cell->Col()], ++blocks[cell->SubGrid()];
    }
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(rows[k], 9);
        EXPECT_EQ(cols[k], 9);
        EXPECT_EQ(blocks[k], 9);
    }
    EXPECT_EQ(rows.size() + cols.size() + blocks.size(), 27u);
}

TEST(clsGrid, CellsOutsideOneTo81AreNothing) {
    clsGrid grid;
    const clsGrid& constGrid = grid;
    for (int i : {0, 82, -1, -32768, 32767, 65537}) {
        EXPECT_EQ(grid.Cells(i), nullptr) << i;
        EXPECT_EQ(constGrid.Cells(i), nullptr) << i;
    }
    EXPECT_TRUE(Scripted().boxes.empty());
    // A cell reference stays the same object for the grid's life.
    clsCell* cell = grid.Cells(40);
    clsGrid other;
    other.Cells(40)->SetValue(3);
    grid.CopyFrom(other);
    grid.ManageAvails();
    EXPECT_EQ(grid.Cells(40), cell);
    EXPECT_EQ(constGrid.Cells(40), cell);
    EXPECT_EQ(cell->Value(), 3);
}

// The indexes whose Avail(d) is false.
std::vector<int> Unavailable(const clsGrid& grid, int d) {
    std::vector<int> out;
    for (int i = 1; i <= 81; ++i)
        if (!grid.Cells(i)->Avail(d)) out.push_back(i);
    return out;
}

TEST(clsGrid, ManageAvailsRulesADigitOutOfItsRowColumnAndBlock) {
    clsGrid grid;
    grid.Cells(1)->SetValue(5);
    // Not triggered by the value write.
    EXPECT_TRUE(Unavailable(grid, 5).empty());
    grid.ManageAvails();
    const std::vector<int> peersOf1 = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                       12, 19, 20, 21, 28, 37, 46, 55, 64, 73};
    EXPECT_EQ(Unavailable(grid, 5), peersOf1);
    for (int d : {1, 2, 3, 4, 6, 7, 8, 9})
        EXPECT_TRUE(Unavailable(grid, d).empty()) << d;

    // Locks and inhibitions play no part.
    grid.Cells(41)->SetValue(7);
    grid.Cells(41)->SetLocked(true);
    grid.Cells(2)->SetInhib(7, true);
    grid.Cells(80)->SetInhib(5, true);
    grid.ManageAvails();
    EXPECT_EQ(Unavailable(grid, 5), peersOf1);
    const std::vector<int> peersOf41 = {5,  14, 23, 31, 32, 33, 37, 38, 39, 40, 41,
                                        42, 43, 44, 45, 49, 50, 51, 59, 68, 77};
    EXPECT_EQ(Unavailable(grid, 7), peersOf41);
    EXPECT_TRUE(grid.Cells(2)->Avail(7));
    EXPECT_TRUE(grid.Cells(80)->Avail(5));

    // Emptying a square gives its digit back at the next computation.
    grid.Cells(1)->SetValue(0);
    grid.ManageAvails();
    EXPECT_TRUE(Unavailable(grid, 5).empty());
    EXPECT_EQ(Unavailable(grid, 7), peersOf41);
}

TEST(clsGrid, ManageAvailsOnAFullGridLeavesNothingAvailable) {
    clsGrid grid;
    Fill(grid, Valid);
    grid.ManageAvails();
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(Unavailable(grid, d).size(), 81u) << d;
}

TEST(clsGrid, NoAutoMaskSwitchesTheRuleOffAndOnAtOnce) {
    clsGrid grid;
    EXPECT_FALSE(grid.NoAutoMask());
    grid.Cells(1)->SetValue(5);
    grid.Cells(81)->SetValue(9);
    grid.SetModified(false);
    grid.ManageAvails();
    ASSERT_EQ(Unavailable(grid, 5).size(), 21u);

    grid.SetNoAutoMask(true);
    EXPECT_TRUE(grid.NoAutoMask());
    for (int d = 1; d <= 9; ++d)
        EXPECT_TRUE(Unavailable(grid, d).empty()) << d;
    grid.ManageAvails();
    for (int d = 1; d <= 9; ++d)
        EXPECT_TRUE(Unavailable(grid, d).empty()) << d;

    grid.SetNoAutoMask(false);
    EXPECT_EQ(Unavailable(grid, 5).size(), 21u);
    EXPECT_EQ(Unavailable(grid, 9).size(), 21u);
    EXPECT_FALSE(grid.Modified());  // candidates never mark a cell
}

TEST(clsGrid, VerifiedNeedsAFullGridWithoutRepeats) {
    const struct {
        const char* name;
        int (*fill)(int, int);
        bool verified;
    } cases[] = {{"valid", Valid, true},
                 {"repeat in blocks", BlocksRepeat, false},
                 {"repeat in columns", ColumnsRepeat, false},
                 {"repeat in rows", RowsRepeat, false}};
    for (const auto& c : cases) {
        clsGrid grid;
        Fill(grid, c.fill);
        EXPECT_EQ(grid.Verified(), c.verified) << c.name;
        EXPECT_TRUE(grid.Complete()) << c.name;
    }

    clsGrid grid;
    EXPECT_FALSE(grid.Verified());
    Fill(grid, Valid);
    for (int empty : {1, 41, 81}) {
        grid.Cells(empty)->SetValue(0);
        EXPECT_FALSE(grid.Verified()) << empty;
        EXPECT_FALSE(grid.Complete()) << empty;
        grid.Cells(empty)->SetValue(Valid((empty - 1) / 9, (empty - 1) % 9));
        EXPECT_TRUE(grid.Verified());
    }
    // Two squares swapped within a row: the row is fine, their columns and blocks are not.
    grid.Cells(1)->SetValue(Valid(0, 3));
    grid.Cells(4)->SetValue(Valid(0, 0));
    EXPECT_FALSE(grid.Verified());
    EXPECT_FALSE(grid.Solved());
}

TEST(clsGrid, CompleteHoldsOnceSolvedEvenWithEmptySquares) {
    clsGrid grid;
    Fill(grid, Valid);
    for (int i = 1; i <= 81; ++i)
        grid.Cells(i)->SetLocked(true);
    grid.SolveGrid();
    ASSERT_TRUE(grid.Solved());
    grid.Cells(41)->SetValue(0);
    EXPECT_TRUE(grid.Complete());
    EXPECT_FALSE(grid.Verified());
    EXPECT_TRUE(grid.Solved());  // editing leaves it alone
}

// A puzzle with one solution takes the search's answer: every square filled, no digit left open
// (all of them while NoAutoMask is set), solved, and only the squares it filled modified.
TEST(clsGrid, SolveGridTakesTheOneSolution) {
    const int blanks[] = {1, 11, 23, 41, 59, 70, 81};
    for (const bool noAutoMask : {false, true}) {
        clsGrid grid;
        grid.SetNoAutoMask(noAutoMask);
        Fill(grid, Valid);
        for (int i = 1; i <= 81; ++i)
            grid.Cells(i)->SetLocked(true);
        for (int i : blanks) {
            grid.Cells(i)->SetValue(0);
            grid.Cells(i)->SetLocked(false);
        }
        grid.SetModified(false);
        grid.SolveGrid();
        EXPECT_TRUE(grid.Solved()) << noAutoMask;
        EXPECT_FALSE(grid.NoSolution()) << noAutoMask;
        int wrong = 0, open = 0, modified = 0;
        for (int i = 1; i <= 81; ++i) {
            const clsCell& cell = *grid.Cells(i);
            wrong += cell.Value() != Valid((i - 1) / 9, (i - 1) % 9);
            for (int d = 1; d <= 9; ++d)
                open += cell.Avail(d);
            modified += cell.Modified();
        }
        EXPECT_EQ(wrong, 0) << noAutoMask;
        EXPECT_EQ(open, noAutoMask ? 81 * 9 : 0) << noAutoMask;
        EXPECT_EQ(modified, 7) << noAutoMask;
    }
}

TEST(clsGrid, ModifiedReadsAnyCellAndWritesAll) {
    clsGrid grid;
    EXPECT_FALSE(grid.Modified());
    grid.Cells(81)->SetValue(3);
    EXPECT_TRUE(grid.Modified());
    grid.SetModified(false);
    EXPECT_FALSE(grid.Modified());
    grid.Cells(1)->SetInhib(2, true);
    EXPECT_TRUE(grid.Modified());
    grid.SetModified(true);
    for (int i = 1; i <= 81; ++i)
        EXPECT_TRUE(grid.Cells(i)->Modified()) << i;
    grid.SetModified(false);
    for (int i = 1; i <= 81; ++i)
        EXPECT_FALSE(grid.Cells(i)->Modified()) << i;
}

TEST(clsGrid, CopyFromCopiesValueLockedModifiedThenInhibitions) {
    clsGrid source;
    // 1: differs in value only; source unmodified. Value and Locked changes are overwritten
    //    by the Modified copy that follows them.
    source.Cells(1)->SetValue(5);
    source.Cells(1)->SetLocked(true);
    // 2: differs in inhibitions; source unmodified: the inhibition write marks it.
    source.Cells(2)->SetInhib(3, true);
    // 3: nothing differs but the source is modified.
    source.Cells(3)->SetValue(1);
    source.Cells(3)->SetValue(0);
    source.SetModified(false);
    source.Cells(3)->SetModified(true);
    source.SetNoAutoMask(true);

    clsGrid target;
    target.Cells(4)->SetInhib(7, true);  // the copy takes it away, which marks the cell
    target.Cells(5)->SetValue(9);
    target.SetModified(false);

    std::vector<int> raised(82, -1);
    for (int i = 1; i <= 81; ++i)
        target.Cells(i)->SetChangeHandler([&raised, i](std::uint8_t v) { raised[i] = v; });
    target.CopyFrom(source);

    EXPECT_EQ(target.Cells(1)->Value(), 5);
    EXPECT_TRUE(target.Cells(1)->Locked());
    EXPECT_FALSE(target.Cells(1)->Modified());
    EXPECT_TRUE(target.Cells(2)->Inhib(3));
    EXPECT_TRUE(target.Cells(2)->Modified());
    EXPECT_TRUE(target.Cells(3)->Modified());
    EXPECT_FALSE(target.Cells(4)->Inhib(7));
    EXPECT_TRUE(target.Cells(4)->Modified());
    EXPECT_EQ(target.Cells(5)->Value(), 0);
    EXPECT_FALSE(target.Cells(5)->Modified());
    for (int i = 6; i <= 81; ++i)
        EXPECT_FALSE(target.Cells(i)->Modified()) << i;
    // Change is raised for every square, with the copied value.
    for (int i = 1; i <= 81; ++i)
        EXPECT_EQ(raised[i], i == 1 ? 5 : 0) << i;

    // NoAutoMask is not copied, and the candidates are computed from the copied values.
    EXPECT_FALSE(target.NoAutoMask());
    EXPECT_EQ(Unavailable(target, 5).size(), 21u);
    EXPECT_TRUE(target.Cells(81)->Avail(5));
    EXPECT_TRUE(Scripted().boxes.empty());
}

TEST(clsGrid, CopyFromReportsAFailureAndStopsWhereItHappened) {
    clsGrid source;
    for (int i = 1; i <= 81; ++i) {
        source.Cells(i)->SetValue(Valid((i - 1) / 9, (i - 1) % 9));
        source.Cells(i)->SetLocked(true);
    }
    clsGrid target;
    target.Cells(10)->SetChangeHandler([](std::uint8_t) { ErrorHandling::Raise(91); });
    target.CopyFrom(source);

    ASSERT_EQ(Scripted().boxes.size(), 1u);
    EXPECT_EQ(Scripted().boxes[0].text,
              "Error Nr 91 : Variable objet ou variable bloc With non définie\r\n\r\n"
              "Module : clsGrid\r\nFunction : CopyFrom");
    EXPECT_EQ(Scripted().boxes[0].icon, Platform::Icon::Critical);
    // Squares 1..9 were copied whole; square 10 got its value before the failure, not its lock.
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(target.Cells(i)->Locked()) << i;
    EXPECT_EQ(target.Cells(10)->Value(), source.Cells(10)->Value());
    EXPECT_FALSE(target.Cells(10)->Locked());
    for (int i = 11; i <= 81; ++i)
        EXPECT_EQ(target.Cells(i)->Value(), 0) << i;
    // The candidates were not recomputed.
    EXPECT_TRUE(Unavailable(target, source.Cells(1)->Value()).empty());
}

}  // namespace
