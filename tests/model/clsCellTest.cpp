// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clsCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

namespace {

// Exercises one cell on its own, without a grid: its initial state, then how writes to the value,
// candidates, inhibitions and lock act on the modified flag and the change handler. Value,
// inhibition and lock writes mark the cell only when they change something, while candidate writes
// never do. The table-driven tests first put the cell in a held state and clear the modified flag,
// so that only the write under test can set it again.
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
    // A written value outside 0..9 is stored as 0, and modified compares what is stored with what
    // was held: 12 over 5 stores 0 and marks the cell, 12 over 0 stores 0 and does not.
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
        cell.SetModified(false);
        std::vector<int> raised;
        int seenInHandler = -1;
        // Attached after the held value is written, so that the setup write is not recorded.
        cell.SetChangeHandler([&](std::uint8_t v) {
            raised.push_back(v);
            // Reading the cell from inside the handler shows that the new value is already stored
            // when the change is raised.
            seenInHandler = cell.Value();
        });
        cell.SetValue(c.written);
        EXPECT_EQ(cell.Value(), c.stored) << c.held << " <- " << c.written;
        EXPECT_EQ(cell.Modified(), c.modified) << c.held << " <- " << c.written;
        // Exactly one call per write, carrying the stored value and not the written one: 12 over 5
        // raises 0, and 5 over 5 still raises 5.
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
    // Writing true is what makes this check count, since an ignored write and a stored false would
    // read the same.
    for (int d : {0, 10, -1, 100}) {
        cell.SetAvail(d, true);
        EXPECT_FALSE(cell.Avail(d)) << d;
    }
    // A new cell has every digit available, so all are cleared before one is given back.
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

// An inhibition and the lock are flags alike: a write marks the cell only when it changes the
// flag, and neither touches the candidates.
TEST(clsCell, AFlagMarksTheCellOnlyWhenItChanges) {
    struct Flag {
        const char* name;
        std::function<void(clsCell&, bool)> set;
        std::function<bool(const clsCell&)> get;
    };
    const auto inhib = [](int d) {
        // The digit is captured by value because the returned functions outlive this call.
        return Flag{"inhib", [d](clsCell& c, bool on) { c.SetInhib(d, on); },
                    [d](const clsCell& c) { return c.Inhib(d); }};
    };
    const Flag flags[] = {
        inhib(1),
        inhib(5),
        inhib(9),
        {"locked", [](clsCell& c, bool on) { c.SetLocked(on); },
         [](const clsCell& c) { return c.Locked(); }},
    };
    const struct {
        bool held, written;
        bool modified;
    } cases[] = {
        {false, false, false}, {false, true, true}, {true, true, false}, {true, false, true}};
    for (std::size_t f = 0; f < std::size(flags); ++f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << flags[f].name << " #" << f << ": " << c.held << " <- " << c.written);
            clsCell cell;
            // For the case true to false, this write marks the cell, the next line clears the
            // mark, and the second write must set it again.
            flags[f].set(cell, c.held);
            cell.SetModified(false);
            flags[f].set(cell, c.written);
            EXPECT_EQ(flags[f].get(cell), c.written);
            EXPECT_EQ(cell.Modified(), c.modified);
            for (int d = 1; d <= 9; ++d)
                EXPECT_TRUE(cell.Avail(d)) << d;
        }
    }
}

TEST(clsCell, InhibIsIndexed1To9) {
    clsCell cell;
    for (int d : {0, 10, -3}) {
        cell.SetInhib(d, true);
        EXPECT_FALSE(cell.Inhib(d)) << d;
    }
    EXPECT_FALSE(cell.Modified());
    // No bit may leak in from outside 1..9: digit 0 would add 1 and digit 10 would add 1024.
    EXPECT_EQ(cell.MaskNumber(), 0);
}

TEST(clsCell, MaskNumberSumsTwoToTheInhibitedDigits) {
    clsCell cell;
    cell.SetInhib(1, true);
    cell.SetInhib(9, true);
    // Digit d adds 2 to the power d, so digit 1 gives 2 and digit 9 gives 512.
    EXPECT_EQ(cell.MaskNumber(), 2 + 512);
    for (int d = 1; d <= 9; ++d)
        cell.SetInhib(d, true);
    // All nine digits give 2 + 4 + ... + 512 = 1022. Digits 1 and 9 are set a second time here and
    // must not be counted twice.
    EXPECT_EQ(cell.MaskNumber(), 1022);
    cell.SetInhib(5, false);
    // Lifting digit 5 takes away only its own 32, leaving 990.
    EXPECT_EQ(cell.MaskNumber(), 1022 - 32);
}

}  // namespace
