// SPDX-License-Identifier: GPL-3.0-or-later
// Minirows on the bit boards, in the block arrangement: a block's field holds its three rows as
// the groups of bits 3i..3i+2 and its three columns as the groups of bits j, j+3, j+6. Each group
// is read at once as one flag, both kinds in one word, and the nine digits' flags are added up
// bit-sliced, so every minirow is looked at in a few word operations.
#include "engine/Minirows.h"

#include "engine/EngineSweeps.h"

namespace ExcelProcs::internal {

namespace {

struct SquaresBoth {
    Bits128 inRows, inBlocks;

    constexpr void Add(int s) {
        inRows.w[L.rowWord[s]] |= std::uint64_t{1} << L.rowBit[s];
        inBlocks.w[L.blockWord[s]] |= std::uint64_t{1} << L.blockBit[s];
    }
};

// The flags of the minirows along columns sit this far above their group's lowest bit, in the
// bits of each field the flags along rows leave free: both are read and counted together.
inline constexpr int ColumnsAt = 7;

// Minirows 0..26 lie along rows (row r, third k at (r - 1) * 3 + k), 27..53 along columns.
struct MinirowTables {
    std::array<SquaresBoth, 54> inside{};
    std::array<SquaresBoth, 54> restOfLine{};   // its row or column outside it
    std::array<SquaresBoth, 54> restOfBlock{};  // its block outside it
    // The minirow flagged at each bit of the block arrangement (Flags): along rows at bits 0, 3,
    // 6 of a block's field, along columns at bits 7, 8, 9.
    std::array<std::array<std::uint8_t, 64>, 2> at{};

    constexpr MinirowTables() {
        for (int line = 1; line <= 9; ++line)
            for (int k = 0; k < 3; ++k) {
                const auto h = static_cast<std::size_t>((line - 1) * 3 + k), v = 27 + h;
                const int rowStart = (line - 1) * 9 + k * 3 + 1, colStart = k * 3 * 9 + line;
                at[L.blockWord[rowStart]][L.blockBit[rowStart]] = static_cast<std::uint8_t>(h);
                at[L.blockWord[colStart]][L.blockBit[colStart] + ColumnsAt] =
                    static_cast<std::uint8_t>(v);
                for (int s = 1; s <= 81; ++s) {
                    const bool inH = G.row[s] == line && (G.col[s] - 1) / 3 == k;
                    const bool inV = G.col[s] == line && (G.row[s] - 1) / 3 == k;
                    if (inH) inside[h].Add(s);
                    if (inV) inside[v].Add(s);
                    if (!inH && G.row[s] == line) restOfLine[h].Add(s);
                    if (!inH && G.block[s] == G.block[rowStart]) restOfBlock[h].Add(s);
                    if (!inV && G.col[s] == line) restOfLine[v].Add(s);
                    if (!inV && G.block[s] == G.block[colStart]) restOfBlock[v].Add(s);
                }
            }
    }
};
inline constexpr MinirowTables Minirow;

// The lowest bit of every minirow's group in a block's field: along rows bits 0, 3, 6, along
// columns bits 0, 1, 2.
inline constexpr std::uint64_t AlongRows[2] = {FieldOnes[0] * 0x49, FieldOnes[1] * 0x49};
inline constexpr std::uint64_t AlongColumns[2] = {FieldOnes[0] * 0x7, FieldOnes[1] * 0x7};
// The three blocks of a band in one word.
inline constexpr std::uint64_t Band = (std::uint64_t{1} << 30) - 1;

// A count per minirow, bit-sliced, up to three; more sets the overflow slice.
struct Counts {
    std::uint64_t c0 = 0, c1 = 0, more = 0;

    void Add(std::uint64_t x) {
        const std::uint64_t k0 = c0 & x;
        c0 ^= x;
        more |= c1 & k0;
        c1 ^= k0;
    }
    // The minirows whose count is that of their empty squares (e0, e1), these not none.
    std::uint64_t Equal(std::uint64_t e0, std::uint64_t e1) const {
        return ~(c0 ^ e0) & ~(c1 ^ e1) & ~more & (e0 | e1);
    }
};

// Closes d in the squares of the set that have it open. True when one had.
bool CloseIn(BoardState& board, int d, const SquaresBoth& set) {
    if (((board.byRows[0][d] & set.inRows.w[0]) | (board.byRows[1][d] & set.inRows.w[1])) == 0)
        return false;
    Exclude(board, d, set.inRows, set.inBlocks);
    board.hiddenDirty |= static_cast<std::uint16_t>(1u << d);
    board.lockedDirty |= static_cast<std::uint16_t>(1u << d);
    return true;
}

// For each digit, the minirows where it is open, those where it has no other place in the line,
// and those where it has no other place in the block. Left without initialization: every digit's
// entry is written before it is read, and clearing them all was a third of the step's time.
struct Flags {
    std::uint64_t open[2][10];
    std::uint64_t onlyInLine[2][10];
    std::uint64_t onlyInBlock[2][10];
    std::uint64_t e0[2], e1[2];  // the empty squares of each minirow, bit-sliced
};

// What the flags close. Every flag walked closes a mark:
// - a digit with no other place in the block is closed in the rest of the line, and one with no
//   other place in the line in the rest of the block (locked candidates);
// - a minirow with as many digits open as empty squares holds them all: they are closed in the
//   rest of its line and block;
// - a minirow with as many digits that have no other place (in the line or in the block) as
//   empty squares holds those alone: the others are closed in it.
bool CloseFlagged(BoardState& board, const Flags& f) {
    const auto& at = Minirow.at;
    bool closed = false;
    for (int w = 0; w < 2; ++w) {
        Counts opens, needs;
        ForEachDigit([&](int d) {
            opens.Add(f.open[w][d]);
            needs.Add(f.onlyInLine[w][d] | f.onlyInBlock[w][d]);
        });
        const std::uint64_t full = opens.Equal(f.e0[w], f.e1[w]);
        const std::uint64_t held = needs.Equal(f.e0[w], f.e1[w]);
        ForEachDigit([&](int d) {
            const std::uint64_t open = f.open[w][d], line = f.onlyInLine[w][d],
                                block = f.onlyInBlock[w][d];
            for (std::uint64_t x = (block | (full & open)) & ~line; x != 0; x &= x - 1)
                closed |= CloseIn(board, d, Minirow.restOfLine[at[w][std::countr_zero(x)]]);
            for (std::uint64_t x = (line | (full & open)) & ~block; x != 0; x &= x - 1)
                closed |= CloseIn(board, d, Minirow.restOfBlock[at[w][std::countr_zero(x)]]);
            for (std::uint64_t x = held & open & ~(line | block); x != 0; x &= x - 1)
                closed |= CloseIn(board, d, Minirow.inside[at[w][std::countr_zero(x)]]);
        });
    }
    return closed;
}

// Each minirow's empty squares counted, bit-sliced, from the squares at the group's three places
// brought down to its lowest bit.
void CountEmpty(std::uint64_t b0, std::uint64_t b1, std::uint64_t b2, std::uint64_t& e0,
                std::uint64_t& e1) {
    e0 = b0 ^ b1 ^ b2;
    e1 = (b0 & b1) | (b0 & b2) | (b1 & b2);
}

}  // namespace

bool CloseMinirows(BoardState& board) {
    // On a closed board every empty square has a mark open: the digits' words give the empties.
    std::uint64_t empty[2] = {0, 0};
    Flags f;
    ForEachDigit([&](int d) {
        std::uint64_t y[2];
        for (int w = 0; w < 2; ++w) {
            const std::uint64_t b = board.byBlocks[w][d];
            empty[w] |= b;
            // Along rows: a block's field holds its rows as thirds.
            const std::uint64_t x = (b | b >> 1 | b >> 2) & AlongRows[w];
            // No other row of the block flagged, and the same row in no other block of the band.
            const std::uint64_t inBlock = x & ~(x >> 3 | x >> 6 | x << 3 | x << 6);
            std::uint64_t others = 0;
            for (int shift = 0; shift < (w == 0 ? 60 : 30); shift += 30) {
                const std::uint64_t band = x & (Band << shift);
                others |= (band << 10 | band << 20 | band >> 10 | band >> 20) & (Band << shift);
            }
            y[w] = (b | b >> 3 | b >> 6) & AlongColumns[w];
            // Along columns: no other column of the block flagged.
            const std::uint64_t inColumns =
                y[w] & ~(y[w] >> 1 | y[w] >> 2 | y[w] << 1 | y[w] << 2) & AlongColumns[w];
            f.open[w][d] = x | y[w] << ColumnsAt;
            f.onlyInLine[w][d] = x & ~others;
            f.onlyInBlock[w][d] = inBlock | inColumns << ColumnsAt;
        }
        // Along columns, the same column in no other block of the stack. A stack's blocks are
        // fields k and k + 3 of the first word and field k of the second.
        const std::uint64_t a = y[0] & Band, b = (y[0] >> 30) & Band, c = y[1] & Band;
        f.onlyInLine[0][d] |= ((a & ~(b | c)) | (b & ~(a | c)) << 30) << ColumnsAt;
        f.onlyInLine[1][d] |= (c & ~(a | b)) << ColumnsAt;
    });
    for (int w = 0; w < 2; ++w) {
        const std::uint64_t e = empty[w];
        std::uint64_t he0, he1, ve0, ve1;
        CountEmpty(e & AlongRows[w], e >> 1 & AlongRows[w], e >> 2 & AlongRows[w], he0, he1);
        CountEmpty(e & AlongColumns[w], e >> 3 & AlongColumns[w], e >> 6 & AlongColumns[w], ve0,
                   ve1);
        f.e0[w] = he0 | ve0 << ColumnsAt;
        f.e1[w] = he1 | ve1 << ColumnsAt;
    }
    return CloseFlagged(board, f);
}

}  // namespace ExcelProcs::internal
