// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstdint>

// The 81 squares of a grid and the bits of its candidates: the one place that says where a
// square lies and which squares see it. Squares are counted from 0 (square 1 of the sheet is
// index 0); rows, columns and blocks from 0 too. Callers that speak to the player add 1.
namespace Squares {

inline constexpr int SquareCount = 81;

// The digits of a grid, square by square: 0 empty, 1..9 a digit.
using Grid = std::array<std::uint8_t, SquareCount>;

// Candidate digits of a square: bit d - 1 for digit d.
using Mask = std::uint16_t;
inline constexpr Mask AllDigits = 0x1FF;
constexpr Mask DigitBit(int digit) {
    return static_cast<Mask>(1u << (digit - 1));
}

constexpr int RowOf(int square) {
    return square / 9;
}
constexpr int ColOf(int square) {
    return square % 9;
}
constexpr int BlockOf(int square) {
    return (square / 27) * 3 + (square % 9) / 3;
}
constexpr int At(int row, int col) {
    return row * 9 + col;
}
// The square of a block at position 0..8 inside it, read row by row.
constexpr int InBlock(int block, int position) {
    return (block / 3) * 27 + (block % 3) * 3 + (position / 3) * 9 + position % 3;
}
constexpr bool SameUnit(int a, int b) {
    return RowOf(a) == RowOf(b) || ColOf(a) == ColOf(b) || BlockOf(a) == BlockOf(b);
}

// Houses 0..8 are the rows, 9..17 the columns, 18..26 the blocks.
inline constexpr int HouseCount = 27;
enum class HouseKind : std::uint8_t { Row, Column, Block };
constexpr HouseKind KindOf(int house) {
    return house < 9 ? HouseKind::Row : house < 18 ? HouseKind::Column : HouseKind::Block;
}
constexpr int IndexInKind(int house) {
    return house % 9;
}
constexpr int RowHouse(int square) {
    return RowOf(square);
}
constexpr int ColHouse(int square) {
    return 9 + ColOf(square);
}
constexpr int BlockHouse(int square) {
    return 18 + BlockOf(square);
}

using HouseSquares = std::array<std::uint8_t, 9>;
using PeerSquares = std::array<std::uint8_t, 20>;

// The nine squares of every house, ascending.
inline constexpr std::array<HouseSquares, HouseCount> Houses = [] {
    std::array<HouseSquares, HouseCount> t{};
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            t[i][j] = static_cast<std::uint8_t>(At(i, j));
            t[9 + i][j] = static_cast<std::uint8_t>(At(j, i));
            t[18 + i][j] = static_cast<std::uint8_t>(InBlock(i, j));
        }
    return t;
}();

// The 20 squares that share a row, column or block with a square, ascending.
inline constexpr std::array<PeerSquares, SquareCount> Peers = [] {
    std::array<PeerSquares, SquareCount> t{};
    for (int s = 0; s < SquareCount; ++s) {
        int n = 0;
        for (int o = 0; o < SquareCount; ++o)
            if (o != s && SameUnit(o, s)) t[s][n++] = static_cast<std::uint8_t>(o);
    }
    return t;
}();

// Bit counts by table: the build targets processors without a popcount instruction.
inline constexpr std::array<std::uint8_t, 1024> BitCounts = [] {
    std::array<std::uint8_t, 1024> t{};
    for (unsigned i = 1; i < t.size(); ++i)
        t[i] = static_cast<std::uint8_t>(t[i >> 1] + (i & 1));
    return t;
}();
// The set bits of a field of up to ten bits.
constexpr int BitCount(unsigned field) {
    return BitCounts[field & 1023];
}
constexpr int BitCount64(std::uint64_t word) {
    int n = 0;
    for (; word != 0; word >>= 10)
        n += BitCounts[word & 1023];
    return n;
}
constexpr int LowBit(unsigned field) {
    return std::countr_zero(field);
}
// The smallest digit of a non-empty mask.
constexpr int LowDigit(Mask m) {
    return LowBit(m) + 1;
}
// Calls f(bit) for every set bit, lowest first.
template <class F>
constexpr void ForEachBit(unsigned field, F&& f) {
    for (; field != 0; field &= field - 1)
        f(LowBit(field));
}
// Calls f(digit) for every digit of a mask, smallest first.
template <class F>
constexpr void ForEachDigit(Mask m, F&& f) {
    ForEachBit(m, [&](int bit) { f(bit + 1); });
}

}  // namespace Squares
