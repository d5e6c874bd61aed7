// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RangeClass.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "services/ErrorHandling.h"

namespace {

// Each pair has just one coordinate out of range. Row 1, column 10 would give 10, a valid cell
// number, if only the combined index were checked, so both coordinates need their own test. The
// INT_MIN and INT_MAX pairs would overflow if the index were computed before the check.
TEST(RangeClass, PositionsOutsideOneToNineFailWithErrorNine) {
    const struct {
        int row, col;
    } outside[] = {{0, 1}, {1, 0}, {10, 1}, {1, 10}, {-1, 5}, {5, -1}, {INT_MIN, 1}, {1, INT_MAX}};
    RangeClass range;
    const RangeClass& constant = range;
    for (const auto& p : outside) {
        // The const and non-const accessors are separate overloads, so both must refuse the
        // position.
        for (bool viaConst : {false, true}) {
            try {
                if (viaConst)
                    (void)constant.Cells(p.row, p.col);
                else
                    (void)range.Cells(p.row, p.col);
                // Reached only when Cells returned instead of throwing.
                ADD_FAILURE() << p.row << "," << p.col << " was accepted";
            } catch (const ErrorHandling::AppError& e) {
                EXPECT_EQ(e.Number(), ErrorHandling::errIndexOutOfRange) << p.row << "," << p.col;
            }
        }
    }
}

// Every position is its own cell, in the range's lifetime and through both accessors.
TEST(RangeClass, EachPositionKeepsOneDistinctCell) {
    // The texts run from "11" to "99" and are all different. Every cell is written before any is
    // read, so two positions sharing a cell would show as an overwritten text.
    RangeClass range;
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            range.Cells(r, c).SetValue(std::to_string(r * 10 + c));
    const RangeClass& constant = range;
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            EXPECT_EQ(constant.Cells(r, c).Value(), std::to_string(r * 10 + c));
            // Equal addresses prove that both overloads refer to the same object, not to an equal
            // copy.
            EXPECT_EQ(&constant.Cells(r, c), &range.Cells(r, c));
        }
}

TEST(RangeClass, FreshCellsAreEmptyAndPlain) {
    const RangeClass range;
    EXPECT_EQ(range.Cells(9, 9).Value(), "");
    EXPECT_FALSE(range.Cells(9, 9).Font().Bold());
    EXPECT_FALSE(range.Cells(9, 9).Locked());
}

// The one-character write replaces the whole text, whatever it held.
TEST(RangeClass, ACharacterValueIsTheWholeText) {
    // The held texts go from empty to one too long for a short string's inner buffer, so a write
    // that replaced only the first character would leave a tail.
    for (const char* held : {"", "4", "12", "a text longer than a short string"}) {
        clsXlCellClass cell;
        cell.SetValue(held);
        cell.SetCharValue('8');
        EXPECT_EQ(cell.Value(), "8") << held;
    }
}

// One marked cell and one plain cell are filled, so clearing must reach both texts without
// touching bold or locked.
TEST(RangeClass, ClearContentsEmptiesTextsAndKeepsMarks) {
    RangeClass range;
    clsXlCellClass& cell = range.Cells(4, 6);
    cell.SetValue("7");
    cell.Font().SetBold(true);
    cell.SetLocked(true);
    range.Cells(1, 1).SetValue("3");
    range.ClearContents();
    EXPECT_EQ(cell.Value(), "");
    EXPECT_TRUE(cell.Font().Bold());
    EXPECT_TRUE(cell.Locked());
    EXPECT_EQ(range.Cells(1, 1).Value(), "");
}

TEST(RangeClass, CopyCarriesTextBoldAndLockedAndLeavesTheSource) {
    RangeClass source;
    source.Cells(2, 3).SetValue("5");
    source.Cells(2, 3).Font().SetBold(true);
    source.Cells(8, 1).SetLocked(true);
    source.Cells(9, 9).SetValue("12");
    RangeClass destination;
    destination.Cells(5, 5).SetValue("4");
    destination.Cells(5, 5).Font().SetBold(true);
    // This cell has a text and both marks where the source has none, so the copy must also take
    // things away, not just add them.
    destination.Cells(5, 5).SetLocked(true);
    source.Copy(destination);
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            const clsXlCellClass& from = source.Cells(r, c);
            const clsXlCellClass& to = destination.Cells(r, c);
            EXPECT_EQ(to.Value(), from.Value()) << r << "," << c;
            EXPECT_EQ(to.Font().Bold(), from.Font().Bold()) << r << "," << c;
            EXPECT_EQ(to.Locked(), from.Locked()) << r << "," << c;
        }
    // These values are checked again because the loop above compares only the two ranges and would
    // miss a source that changed along with the destination.
    EXPECT_EQ(source.Cells(2, 3).Value(), "5");
    EXPECT_TRUE(source.Cells(2, 3).Font().Bold());
    EXPECT_TRUE(source.Cells(8, 1).Locked());
    EXPECT_EQ(destination.Cells(5, 5).Value(), "");
    EXPECT_FALSE(destination.Cells(5, 5).Locked());
}

}  // namespace
