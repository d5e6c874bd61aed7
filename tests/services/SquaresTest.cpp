// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Squares.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the numbering of the 81 squares, the tables of houses and peers, and the bit helpers.
// Squares run row by row from 0, so square 30 is 3 * 9 + 3, in row 3, column 3 and block 4; the
// later tests rely on this order.
TEST(SquaresTest, PlacesSquaresInTheirRowColumnAndBlock) {
    struct Case {
        int square, row, col, block;
    };
    const Case cases[] = {{0, 0, 0, 0},  {8, 0, 8, 2},  {9, 1, 0, 0},  {30, 3, 3, 4}, {40, 4, 4, 4},
                          {53, 5, 8, 5}, {60, 6, 6, 8}, {72, 8, 0, 6}, {80, 8, 8, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(Squares::RowOf(c.square), c.row) << c.square;
        EXPECT_EQ(Squares::ColOf(c.square), c.col) << c.square;
        EXPECT_EQ(Squares::BlockOf(c.square), c.block) << c.square;
        EXPECT_EQ(Squares::At(c.row, c.col), c.square);
    }
}

TEST(SquaresTest, HousesAndPeersAreTheUnitsOfASquare) {
    EXPECT_EQ(Squares::Houses[9], (Squares::HouseSquares{0, 9, 18, 27, 36, 45, 54, 63, 72}));
    // Columns start at index 9 and blocks at 18, so 18 + 4 is the centre block.
    EXPECT_EQ(Squares::Houses[18 + 4], (Squares::HouseSquares{30, 31, 32, 39, 40, 41, 48, 49, 50}));
    // Twenty peers: 8 in the row, 8 in the column and the 4 squares of the block that are in
    // neither.
    EXPECT_EQ(Squares::Peers[0], (Squares::PeerSquares{1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                       11, 18, 19, 20, 27, 36, 45, 54, 63, 72}));
    std::set<int> seen;
    for (const auto& house : Squares::Houses) {
        std::set<int> inHouse(house.begin(), house.end());
        EXPECT_EQ(inHouse.size(), 9u);
        seen.insert(house.begin(), house.end());
    }
    EXPECT_EQ(seen.size(), 81u);
    for (int s = 0; s < 81; ++s)
        for (int p : Squares::Peers[static_cast<std::size_t>(s)])
            EXPECT_TRUE(Squares::SameUnit(s, p) && s != p) << s << " " << p;
}

TEST(SquaresTest, CountsAndWalksBits) {
    EXPECT_EQ(Squares::BitCount(0), 0);
    EXPECT_EQ(Squares::BitCount(0x1FF), 9);
    EXPECT_EQ(Squares::BitCount(0x3FF), 10);
    // The highest and lowest of 64 bits: a count cut to 32 bits would give 1.
    EXPECT_EQ(Squares::BitCount64(0x8000000000000001ull), 2);
    EXPECT_EQ(Squares::LowDigit(Squares::DigitBit(7) | Squares::DigitBit(9)), 7);
    std::vector<int> digits;
    // Digit d is bit d - 1: 0x1A2 has bits 1, 5, 7 and 8 set, hence 2, 6, 8 and 9.
    Squares::ForEachDigit(0x1A2, [&](int d) { digits.push_back(d); });
    EXPECT_EQ(digits, (std::vector<int>{2, 6, 8, 9}));
}

}  // namespace
