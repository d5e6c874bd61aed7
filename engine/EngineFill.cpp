// SPDX-License-Identifier: GPL-3.0-or-later
// The fill: singles, guesses among the squares with the fewest open marks, the way back from a
// dead end, and its time limit. The shadow board that looks ahead is in EngineShadow.
#include "engine/EngineState.h"
#include "engine/EngineSweeps.h"
#include "services/Platform.h"

namespace ExcelProcs {

namespace internal {

Clock::time_point Now() {
    return gEngine.now ? gEngine.now() : Clock::now();
}

namespace {

// The squares PickGuessCell draws from: those with the fewest open marks (at least one).
Bits128 GuessSquares() {
    const MarkCounts c = CountOpenMarks(WorkBoard());
    for (int n = 1; n <= 9; ++n) {
        const Bits128 m = WithCount(c, n);
        if (m.w[0] | m.w[1]) return m;
    }
    return {};
}

inline int SquareCount(const Bits128& m) {
    int n = 0;
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t x = m.w[w]; x != 0; x &= x - 1)
            ++n;
    return n;
}

// The p-th square (1-based) of the set, in square order.
inline int NthSquare(const Bits128& m, int p) {
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t x = m.w[w]; x != 0; x &= x - 1)
            if (--p == 0) return L.squareAtRowBit[w][std::countr_zero(x)];
    return 0;
}

// True when no pass can ever place a digit again: there is no single, and no digit of any square
// that PickGuessCell can draw passes GuessAllowed. The board cannot change, so every later pass
// would draw and fail the same way.
bool NoGuessCanPass() {
    const Bits128 squares = GuessSquares();
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t x = squares.w[w]; x != 0; x &= x - 1) {
            const int s = L.squareAtRowBit[w][std::countr_zero(x)];
            for (unsigned m = OpenMarks(s); m != 0; m &= m - 1)
                if (detail::GuessAllowed(s, std::countr_zero(m))) return false;
        }
    return true;
}

// ---- Many singles per pass. A pass places every single of the board as it stood, not only
// the first FindSingle meets. Singles agree with every solution the board has, so on a board
// that has one the order cannot matter: the guesses meet the same boards as one single a pass
// would. Where singles disagree the board has no solution, and the pass says so.

// The naked singles, each placed; when there is none, the hidden singles of the blocks, looked
// for only among the digits whose marks changed since the last look. A dead square is a
// contradiction.
Singles PlaceAllSingles(BoardState& board) {
    const NakedSweep sweep(board);
    if (sweep.dead) return Singles::Contradiction;
    FoundSingles found;
    if (sweep.Any()) {
        sweep.AddTo(board, found);
    } else {
        for (unsigned digits = board.hiddenDirty; digits != 0; digits &= digits - 1) {
            const int d = std::countr_zero(digits);
            for (int w = 0; w < 2; ++w) {
                const std::uint64_t x = board.byBlocks[w][d];
                const std::uint64_t one = FieldsWithOneBit(x, w);
                for (std::uint64_t y = x & ((one >> 9) * 0x1FF); y != 0; y &= y - 1)
                    found.Add(L.squareAtBlockBit[w][std::countr_zero(y)], d);
            }
        }
        board.hiddenDirty = 0;
    }
    if (!found.PlaceOn(board, sweep.Any())) return Singles::Contradiction;
    return found.count > 0 ? Singles::Placed : Singles::None;
}

// Guesses d in s on the board, and on the shadow board while it is in use. False when the
// shadow board then shows a contradiction.
bool TryGuess(int s, int d) {
    Place(WorkBoard(), s, d);
    if (!gEngine.shadowInUse) return true;
    // The shadow board often knows the square already: then it is right or wrong at once.
    const int known = gEngine.shadow.value[s];
    if (known != 0) return known == d;
    return PlaceFound(gEngine.shadow, s, d) && CloseShadow();
}

// A dead end: from now on the shadow board looks ahead of every guess.
inline void CountDeadEnd() {
    ++gEngine.stats.deadEnds;
    gEngine.shadowInUse = true;
}

// Puts both boards back as they were before the deepest guess that has a candidate left, and
// guesses that candidate; a candidate the shadow board refuses at once is a dead end of its own.
// False when no guess has a candidate left.
bool TakeBackLastGuess() {
    while (gEngine.depth > 0) {
        Choice& choice = gEngine.choices[static_cast<std::size_t>(gEngine.depth - 1)];
        while (choice.next < choice.count) {
            WorkBoard() = choice.before;
            // A guess made before the shadow board was in use kept no copy of it: it starts
            // again from the board and closes from there.
            if (choice.shadowKept) {
                gEngine.shadow = choice.shadowBefore;
            } else {
                gEngine.shadow = choice.before;
                AllDigitsChanged(gEngine.shadow);
            }
            ++gEngine.stats.backtracks;
            if (TryGuess(choice.square, choice.order[choice.next++])) return true;
            CountDeadEnd();
        }
        --gEngine.depth;
    }
    return false;
}

}  // namespace

}  // namespace internal

namespace detail {

using namespace internal;

bool FillBoard() {
    Statistics& stats = gEngine.stats;
    ++stats.attempts;
    for (int s = 1; s <= 81; ++s) {
        const int v = WorkBoard().value[s];
        if (v == 0) continue;
        CheckUnit(v);
        Exclude(v, L.peersInRows[s], L.peersInBlocks[s]);
    }
    gEngine.depth = 0;
    AllDigitsChanged(WorkBoard());
    gEngine.shadowInUse = false;
    const Clock::time_point deadline = Now() + gEngine.fillLimit;
    // A clock read costs about as much as a whole pass, and a pass takes well under a
    // microsecond: reading it on every sixteenth pass still keeps the minute to the microsecond.
    constexpr unsigned ClockStride = 16;
    Platform::IPlatform& platform = Platform::Current();
    for (unsigned pass = 0;; ++pass) {
        if (WorkBoard().empty == 0) return true;
        platform.YieldToUi();
        if (pass % ClockStride == 0 && Now() > deadline) {
            ++stats.timeLimitFills;
            return true;
        }
        if (gEngine.cancelled) return true;
        // An attempt is short, and runs to its end after a cancel; one that runs long looks at
        // the progress window now and then, so that Annuler still stops it at once.
        if ((pass & 1023) == 1023 && gEngine.sink && !gEngine.sink->ProgressVisible()) return true;
        // Once the givens and the guesses fix the answer, the shadow board holds it: any further
        // guess could only end there or in a dead end.
        if (gEngine.shadowInUse && gEngine.shadow.empty == 0) {
            WorkBoard() = gEngine.shadow;
            continue;
        }
        Singles singles = PlaceAllSingles(WorkBoard());
        if (singles == Singles::Placed) continue;
        // Before the first guess the shadow board starts from the board the singles left, and
        // then looks ahead of every guess; until it is in use, a digit with no square left in a
        // unit is the cheap sign of a dead end.
        if (singles == Singles::None && !gEngine.shadowInUse) {
            if (gEngine.shadowFromStart && gEngine.depth == 0) {
                gEngine.shadow = WorkBoard();
                AllDigitsChanged(gEngine.shadow);
                gEngine.shadowInUse = true;
                if (!CloseShadow())
                    singles = Singles::Contradiction;
                else if (gEngine.shadow.empty == 0)
                    continue;
            } else if (DigitLost(WorkBoard())) {
                singles = Singles::Contradiction;
            }
        }
        if (singles == Singles::Contradiction) {
            CountDeadEnd();
            if (!TakeBackLastGuess()) {
                ++stats.noSolution;
                return false;
            }
            continue;
        }
        // No dead square and no single: some empty square has two open marks or more.
        const Guess guess = DrawGuess();
        if (guess.count == 0) continue;
        Choice& choice = gEngine.choices[static_cast<std::size_t>(gEngine.depth)];
        const int s = guess.square;
        choice.order = guess.order;
        choice.square = static_cast<std::uint8_t>(s);
        choice.count = static_cast<std::uint8_t>(guess.count);
        choice.next = 1;
        choice.before = WorkBoard();
        choice.shadowKept = gEngine.shadowInUse;
        if (choice.shadowKept) choice.shadowBefore = gEngine.shadow;
        ++gEngine.depth;
        if (TryGuess(s, choice.order[0])) continue;
        CountDeadEnd();
        if (!TakeBackLastGuess()) {
            ++stats.noSolution;
            return false;
        }
    }
}

Guess DrawGuess() {
    Guess guess;
    const int s = PickGuessCell();
    const DigitList candidates = ShuffledCandidates(s);
    // The first candidate that GuessAllowed passes is the guess; the others follow it on the way
    // back, those it passes first, so that every candidate of the square is tried.
    int allowed = 0;
    std::array<std::uint8_t, 9> refused{};
    int refusedCount = 0;
    for (int i = 0; i < candidates.count; ++i) {
        const auto c = static_cast<std::uint8_t>(candidates.digits[static_cast<std::size_t>(i)]);
        if (GuessAllowed(s, c))
            guess.order[static_cast<std::size_t>(allowed++)] = c;
        else
            refused[static_cast<std::size_t>(refusedCount++)] = c;
    }
    if (allowed == 0) {
        // Another draw may find a square with a guess allowed; when none has one, the board
        // could never move again, and the drawn square is guessed all the same.
        if (!NoGuessCanPass()) return guess;
        ++gEngine.stats.stuckFills;
    }
    for (int i = 0; i < refusedCount; ++i)
        guess.order[static_cast<std::size_t>(allowed + i)] = refused[static_cast<std::size_t>(i)];
    guess.square = s;
    guess.count = candidates.count;
    return guess;
}

int FindSingle(int& digit) {
    const BoardState& board = WorkBoard();
    // Naked single: the empty squares open in exactly one of the nine boards.
    std::uint64_t once0 = 0, twice0 = 0, once1 = 0, twice1 = 0;
    const auto& w0 = board.byRows[0];
    const auto& w1 = board.byRows[1];
    ForEachDigit([&](int d) {
        twice0 |= once0 & w0[d];
        once0 |= w0[d];
        twice1 |= once1 & w1[d];
        once1 |= w1[d];
    });
    const std::uint64_t single0 = once0 & ~twice0 & board.emptyByRows.w[0];
    const std::uint64_t single1 = once1 & ~twice1 & board.emptyByRows.w[1];
    if (single0 | single1) {
        const int w = single0 ? 0 : 1;
        const int bit = std::countr_zero(single0 ? single0 : single1);
        const auto& words = board.byRows[w];
        int d = 1;
        while (!((words[d] >> bit) & 1))
            ++d;
        digit = d;
        return L.squareAtRowBit[w][bit];
    }
    // Hidden single in a block: a digit open in exactly one square of the block, for the nine
    // blocks of each digit at once.
    std::uint64_t single[2][10];
    std::uint64_t any0 = 0, any1 = 0;
    ForEachDigit([&](int d) {
        for (int w = 0; w < 2; ++w)
            single[w][d] = FieldsWithOneBit(board.byBlocks[w][d], w);
        any0 |= single[0][d];
        any1 |= single[1][d];
    });
    if (any0 | any1) {
        const int w = any0 ? 0 : 1;
        const int field = std::countr_zero(any0 ? any0 : any1) / 10;
        const std::uint64_t flag = std::uint64_t{1} << (field * 10 + 9);
        int d = 1;
        while (!(single[w][d] & flag))
            ++d;
        const int b = w * 6 + field + 1;
        digit = d;
        return G.blockCells[b][std::countr_zero(BlockField(b, d))];
    }
    digit = 0;
    return 0;
}

int PickGuessCell() {
    const Bits128 squares = GuessSquares();
    const int length = SquareCount(squares);
    if (length == 0) return 0;
    return NthSquare(squares, RandomBetween(1, length));
}

DigitList ShuffledCandidates(int s) {
    CheckSquare(s);
    std::array<int, 9> open{};
    int n = 0;
    for (unsigned m = OpenMarks(s); m != 0; m &= m - 1)
        open[static_cast<std::size_t>(n++)] = std::countr_zero(m);
    DigitList result;
    result.count = n;
    DrawWithoutReplacement(open.data(), n, result.digits.data());
    return result;
}

bool RowOffers(int r, int d) {
    CheckUnit(r);
    CheckUnit(d);
    return BitCount(RowField(r, d)) >= 2;
}

bool ColOffers(int c, int d) {
    CheckUnit(c);
    CheckUnit(d);
    const Bits128& col = L.colInRows[c];
    const BoardState& board = WorkBoard();
    return ((board.byRows[0][d] & col.w[0]) | (board.byRows[1][d] & col.w[1])) != 0;
}

bool GuessAllowed(int s, int d) {
    CheckSquare(s);
    const int r = G.row[s];
    const int c = G.col[s];
    // The two other lines of the band or stack, in increasing order.
    const int rBase = (r - 1) / 3 * 3;
    const int cBase = (c - 1) / 3 * 3;
    const int rOff = (r - 1) % 3;
    const int cOff = (c - 1) % 3;
    const int r1 = rBase + (rOff == 0 ? 2 : 1);
    const int r2 = rBase + (rOff == 2 ? 2 : 3);
    const int c1 = cBase + (cOff == 0 ? 2 : 1);
    const int c2 = cBase + (cOff == 2 ? 2 : 3);
    const bool a = RowOffers(r1, d);
    const bool b = RowOffers(r2, d);
    const bool e = ColOffers(c1, d);
    const bool f = ColOffers(c2, d);
    return a || b || e || f;
}

void SetFillTimeLimit(Clock::duration limit) {
    gEngine.fillLimit = limit;
}
void SetFillClock(Clock::time_point (*now)()) {
    gEngine.now = now;
}

}  // namespace detail

}  // namespace ExcelProcs
