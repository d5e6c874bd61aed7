// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clsCell.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cell built on its own has position 0 throughout. Grid positions start at 1, so 0 means that no
// grid has numbered it.
TEST(clsCell, StartsEmptyUnlockedUnmodifiedWithEveryDigitAvailable) {
    const clsCell cell;
    EXPECT_EQ(cell.Value(), 0);
    EXPECT_FALSE(cell.Locked());
    EXPECT_FALSE(cell.Modified());
    for (int d = 1; d <= 9; ++d) {
        EXPECT_TRUE(cell.Avail(d)) << d;
        EXPECT_FALSE(cell.Inhib(d)) << d;
    }
    EXPECT_EQ(cell.GridIndex(), 0);
    EXPECT_EQ(cell.Row(), 0);
    EXPECT_EQ(cell.Col(), 0);
    EXPECT_EQ(cell.SubGrid(), 0);
    EXPECT_EQ(cell.MaskNumber(), 0);
}

TEST(clsCell, ValueWriteStoresRaisesChangeOnceAndMarksRealChanges) {
    const struct {
        int held, written;
        int stored;
        bool modified;
    } cases[] = {
        {0, 0, 0, false},  {0, 5, 5, true},   {5, 5, 5, false}, {5, 12, 0, true},
        {0, 12, 0, false}, {0, 10, 0, false}, {0, 9, 9, true},  {3, 255, 0, true},
        {0, -1, 0, false}, {7, 0, 0, true},   {7, 1, 1, true},  {0, 256, 0, false},
    };
    for (const auto& c : cases) {
        clsCell cell;
        cell.SetValue(c.held);
        // Writing the held value may itself mark the cell, so the mark is cleared, and the handler
        // is attached only afterwards, so that both show the tested write alone.
        cell.SetModified(false);
        std::vector<int> raised;
        int seenInHandler = -1;
        cell.SetChangeHandler([&](std::uint8_t v) {
            raised.push_back(v);
            // Reading the cell inside the handler proves that the value is stored before the
            // change is raised.
            seenInHandler = cell.Value();
        });
        cell.SetValue(c.written);
        EXPECT_EQ(cell.Value(), c.stored) << c.held << " <- " << c.written;
        EXPECT_EQ(cell.Modified(), c.modified) << c.held << " <- " << c.written;
        // Exactly one entry is expected in each case, even when the same value is written again.
        EXPECT_EQ(raised, std::vector<int>{c.stored}) << c.held << " <- " << c.written;
        EXPECT_EQ(seenInHandler, c.stored);
    }
}

TEST(clsCell, ModifiedIsClearedOnlyByAnExplicitWrite) {
    clsCell cell;
    int changes = 0;
    cell.SetChangeHandler([&](std::uint8_t) { ++changes; });
    cell.SetValue(4);
    cell.SetValue(0);  // back to empty: still modified
    EXPECT_TRUE(cell.Modified());
    cell.SetModified(false);
    EXPECT_FALSE(cell.Modified());
    cell.SetModified(true);
    EXPECT_TRUE(cell.Modified());
    EXPECT_EQ(changes, 2);  // writing Modified raises nothing
}

TEST(clsCell, AvailIsIndexed1To9AndNeverMarksTheCell) {
    clsCell cell;
    // Writes outside 1 to 9 are ignored without an error, and reads there give false, although a
    // new cell has all nine digits available.
    for (int d : {0, 10, -1, 100}) {
        cell.SetAvail(d, true);
        EXPECT_FALSE(cell.Avail(d)) << d;
    }
    for (int d = 1; d <= 9; ++d)
        cell.SetAvail(d, false);
    for (int d = 1; d <= 9; ++d)
        EXPECT_FALSE(cell.Avail(d)) << d;
    cell.SetAvail(4, true);
    EXPECT_TRUE(cell.Avail(4));
    EXPECT_FALSE(cell.Avail(5));
    EXPECT_FALSE(cell.Modified());
    EXPECT_EQ(cell.MaskNumber(), 0);  // candidates and inhibitions are independent
}

TEST(clsCell, InhibMarksTheCellOnlyWhenItsFlagChanges) {
    const struct {
        bool held, written;
        bool modified;
    } cases[] = {
        {false, false, false}, {false, true, true}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        for (int d : {1, 5, 9}) {
            clsCell cell;
            cell.SetInhib(d, c.held);
            cell.SetModified(false);
            cell.SetInhib(d, c.written);
            EXPECT_EQ(cell.Inhib(d), c.written) << d;
            EXPECT_EQ(cell.Modified(), c.modified) << d << ' ' << c.held << " <- " << c.written;
            // Inhibiting a digit leaves its availability as it was.
            EXPECT_TRUE(cell.Avail(d));
        }
    }
    clsCell cell;
    // An ignored write must not mark the cell either.
    for (int d : {0, 10, -3}) {
        cell.SetInhib(d, true);
        EXPECT_FALSE(cell.Inhib(d)) << d;
    }
    EXPECT_FALSE(cell.Modified());
    EXPECT_EQ(cell.MaskNumber(), 0);
}

TEST(clsCell, LockedMarksTheCellOnlyWhenItChanges) {
    const struct {
        bool held, written;
        bool modified;
    } cases[] = {
        {false, false, false}, {false, true, true}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        clsCell cell;
        cell.SetLocked(c.held);
        // Locking in the step above may have marked the cell, so the mark is cleared before the
        // write under test.
        cell.SetModified(false);
        cell.SetLocked(c.written);
        EXPECT_EQ(cell.Locked(), c.written);
        EXPECT_EQ(cell.Modified(), c.modified) << c.held << " <- " << c.written;
    }
}

TEST(clsCell, MaskNumberSumsTwoToTheInhibitedDigits) {
    clsCell cell;
    cell.SetInhib(1, true);
    cell.SetInhib(9, true);
    // Digit d adds 2 to the power d, so digits 1 and 9 give 514 and bit 0 stays clear.
    EXPECT_EQ(cell.MaskNumber(), 2 + 512);
    for (int d = 1; d <= 9; ++d)
        cell.SetInhib(d, true);
    // All nine digits give 2 + 4 + ... + 512 = 1022. Taking out digit 5 removes 32 and leaves 990.
    EXPECT_EQ(cell.MaskNumber(), 1022);
    cell.SetInhib(5, false);
    EXPECT_EQ(cell.MaskNumber(), 1022 - 32);
}

}  // namespace
