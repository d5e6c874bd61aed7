// SPDX-License-Identifier: GPL-3.0-or-later
// The deterministic search on the engine's bit boards: the board is closed (every single of
// every unit placed, locked candidates closed) at every node, and a node with no single guesses.
#include "engine/Search.h"

#include <cstring>

#include "engine/EngineState.h"
#include "engine/EngineSweeps.h"

// The branching rule counts bits: with the processor's count instruction where it has one (a few
// per cent on the hard sets; clones of the board's close for wider vector instructions gained
// nothing).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define CORVANE_WITH_POPCOUNT [[gnu::target_clones("popcnt", "default")]]
#else
#define CORVANE_WITH_POPCOUNT
#endif

namespace Search {

namespace {

using namespace ExcelProcs::internal;

// The row, column and block of each square (1..81) as bits of one word: a digit's word gathers
// the units it was seen in.
constexpr auto UnitBits = [] {
    std::array<std::uint32_t, 82> bits{};
    for (int s = 1; s <= 81; ++s)
        bits[static_cast<std::size_t>(s)] =
            1u << (G.row[s] - 1) | 1u << (G.col[s] + 8) | 1u << (G.block[s] + 17);
    return bits;
}();

// The givens on a fresh board, their digits closed in their peers. False when a digit repeats in
// a unit or a value is beyond 9. Each digit's peers are gathered first and closed once, in
// fewer word operations than closing a given at a time.
bool Load(const Grid& givens, BoardState& board) {
    board = Fresh;
    std::array<std::uint32_t, 10> seen{};
    std::array<Bits128, 10> closedInRows{}, closedInBlocks{};
    Bits128 givenInRows, givenInBlocks;
    for (int s = 1; s <= 81; ++s) {
        const int v = givens[static_cast<std::size_t>(s - 1)];
        if (v == 0) continue;
        if (v > 9) return false;
        const auto d = static_cast<std::size_t>(v);
        const std::uint32_t units = UnitBits[static_cast<std::size_t>(s)];
        if (seen[d] & units) return false;
        seen[d] |= units;
        for (int w = 0; w < 2; ++w) {
            closedInRows[d].w[w] |= L.peersInRows[s].w[w];
            closedInBlocks[d].w[w] |= L.peersInBlocks[s].w[w];
        }
        givenInRows.w[L.rowWord[s]] |= std::uint64_t{1} << L.rowBit[s];
        givenInBlocks.w[L.blockWord[s]] |= std::uint64_t{1} << L.blockBit[s];
        board.value[s] = static_cast<std::int16_t>(v);
        ++board.placed[d];
        --board.empty;
    }
    for (int w = 0; w < 2; ++w) {
        board.emptyByRows.w[w] &= ~givenInRows.w[w];
        ForEachDigit([&](int d) {
            const auto i = static_cast<std::size_t>(d);
            board.byRows[w][i] &= ~(closedInRows[i].w[w] | givenInRows.w[w]);
            board.byBlocks[w][i] &= ~(closedInBlocks[i].w[w] | givenInBlocks.w[w]);
        });
    }
    AllDigitsChanged(board);
    return true;
}

// The empty squares with the fewest open marks, from bit-sliced counts of the nine digit words.
// A closed board has no dead square and no naked single, so the fewest is two or more.
Bits128 FewestMarks(const BoardState& board) {
    const MarkCounts c = CountOpenMarks(board);
    for (int n = 2; n <= 9; ++n) {
        const Bits128 m = WithCount(c, n);
        if (m.w[0] | m.w[1]) return m;
    }
    return {};
}

inline int Popcount(std::uint64_t x) {
    return std::popcount(x);
}

// Among the squares with the fewest marks, the one whose digits close the most marks in its
// peers, every digit counting: the product of their counts (each plus one) favours a square
// where each branch closes many over one where a single digit does.
CORVANE_WITH_POPCOUNT int BranchSquare(const BoardState& board) {
    const Bits128 fewest = FewestMarks(board);
    int best = 0;
    std::uint64_t bestScore = 0;
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t x = fewest.w[w]; x != 0; x &= x - 1) {
            const int s = L.squareAtRowBit[w][std::countr_zero(x)];
            const Bits128& peers = L.peersInRows[s];
            // At most nine factors of at most 21: well within 64 bits.
            std::uint64_t score = 1;
            for (unsigned m = OpenMarks(board, s); m != 0; m &= m - 1) {
                const int d = std::countr_zero(m);
                score *= static_cast<std::uint64_t>(1 + Popcount(board.byRows[0][d] & peers.w[0]) +
                                                    Popcount(board.byRows[1][d] & peers.w[1]));
            }
            if (score > bestScore) {
                bestScore = score;
                best = s;
            }
        }
    return best;
}

// A guess with digits left to try, and the board before it. Left without construction: a
// search that guesses little should not pay for clearing the whole stack.
struct Frame {
    BoardState before;
    unsigned left;  // digits of the square not tried yet
    int square;
};
union FrameSlot {
    FrameSlot() {}
    Frame frame;
};

void Record(const BoardState& board, Grid& grid) {
    for (int s = 1; s <= 81; ++s)
        grid[static_cast<std::size_t>(s - 1)] = static_cast<std::uint8_t>(board.value[s]);
}

}  // namespace

Outcome Run(const Grid& givens, int limit) {
    Outcome out;
    if (limit <= 0) return out;
    BoardState board;
    if (!Load(givens, board)) return out;
    FrameSlot stack[81];
    int depth = 0;
    for (;;) {
        bool alive = CloseBoardFully(board);
        if (alive && board.empty == 0) {
            if (out.solutions++ == 0) Record(board, out.first);
            if (out.solutions >= limit) return out;
            alive = false;
        }
        if (alive) {
            const int s = BranchSquare(board);
            const unsigned marks = OpenMarks(board, s);
            const int d = std::countr_zero(marks);
            Frame& f = stack[depth++].frame;
            std::memcpy(static_cast<void*>(&f.before), &board, sizeof board);
            f.left = marks & (marks - 1);
            f.square = s;
            ++out.guesses;
            Place(board, s, d);
            continue;
        }
        // Back to the deepest guess with a digit left; its last digit needs no copy kept.
        if (depth == 0) return out;
        Frame& f = stack[depth - 1].frame;
        std::memcpy(static_cast<void*>(&board), &f.before, sizeof board);
        const int d = std::countr_zero(f.left);
        f.left &= f.left - 1;
        if (f.left == 0) --depth;
        ++out.guesses;
        Place(board, f.square, d);
    }
}

int Count(const Grid& givens, int limit) {
    return Run(givens, limit).solutions;
}

std::optional<Grid> Solve(const Grid& givens) {
    const Outcome out = Run(givens, 1);
    if (out.solutions == 0) return std::nullopt;
    return out.first;
}

bool Consistent(const Grid& givens) {
    BoardState board;
    return Load(givens, board);
}

}  // namespace Search
