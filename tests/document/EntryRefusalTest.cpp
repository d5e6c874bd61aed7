// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "document/EntryRefusal.h"

using EntryRefusal::Kind;

namespace {

// Square numbers in the list are 1-based, so square 23 lands in slot 22. The values start at zero,
// which leaves each unlisted square empty. Nothing checks the numbers: a 0 would wrap to a huge
// index.
EntryRefusal::Values With(std::initializer_list<std::pair<int, int>> squares) {
    EntryRefusal::Values values{};
    for (const auto& [index, value] : squares)
        values[static_cast<std::size_t>(index - 1)] = static_cast<std::uint8_t>(value);
    return values;
}

TEST(EntryRefusal, NamesTheFirstUnitHoldingTheDigit) {
    // Square 23 is row 3, column 5, block 2.
    struct Case {
        EntryRefusal::Values values;
        int digit;
        const char* text;
    };
    const Case cases[] = {
        {With({{27, 5}}), 5, "5 est déjà dans la ligne 3"},
        {With({{77, 7}}), 7, "7 est déjà dans la colonne 5"},
        {With({{4, 4}}), 4, "4 est déjà dans le bloc 2"},
        // Row before column before block.
        {With({{4, 5}, {77, 5}, {19, 5}}), 5, "5 est déjà dans la ligne 3"},
        {With({{4, 5}, {77, 5}}), 5, "5 est déjà dans la colonne 5"},
        // Only the square itself holds it.
        {With({{23, 6}}), 6, "6 est déjà dans cette case"},
        // Elsewhere in the grid: no conflict.
        {With({{81, 5}, {1, 5}}), 5, ""},
    };
    // All cases ask about square 23, so the expected text depends only on where the other digits
    // sit.
    for (const Case& c : cases)
        EXPECT_EQ(EntryRefusal::Text(EntryRefusal::FindConflict(c.values, 23, c.digit)), c.text);
    // Square 4 is in row 1, column 4, so it shares only block 2 with square 23.
    const EntryRefusal::Reason reason = EntryRefusal::FindConflict(With({{4, 4}}), 23, 4);
    EXPECT_EQ(reason.kind, Kind::Block);
    EXPECT_EQ(reason.unit, 2);
}

TEST(EntryRefusal, OtherReasonsAndOutOfRangeInput) {
    // The locked text leaves the digit out, so the 3 passed here doesn't show.
    EXPECT_EQ(EntryRefusal::Text({Kind::Locked, 3, 0}), "case verrouillée");
    EXPECT_EQ(EntryRefusal::Text({Kind::Inhibited, 8, 0}), "8 est inhibé dans cette case");
    EXPECT_EQ(EntryRefusal::Text({}), "");
    const auto values = With({{1, 5}});
    // Squares outside 1 to 81 and the digit 0 give no conflict instead of an error.
    EXPECT_EQ(EntryRefusal::FindConflict(values, 0, 5).kind, Kind::None);
    EXPECT_EQ(EntryRefusal::FindConflict(values, 82, 5).kind, Kind::None);
    EXPECT_EQ(EntryRefusal::FindConflict(values, 2, 0).kind, Kind::None);
    // Square 10 shares both column 1 and block 1 with square 1; the column is reported first.
    // Square 21, in row 3, column 3, shares only the block.
    EXPECT_EQ(EntryRefusal::FindConflict(values, 10, 5).kind, Kind::Column);
    EXPECT_EQ(EntryRefusal::FindConflict(values, 21, 5).kind, Kind::Block);
}

}  // namespace
