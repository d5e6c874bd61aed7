#include "engine/ExcelProcs.h"

#include <bit>
#include <cmath>
#include <string>

#include "engine/SolutionCount.h"
#include "model/RangeClass.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"

namespace ExcelProcs {

const char* const AttemptLimitQuestion =
    "Cette grille demande un certain temps pour être résolue. Voulez-vous continuer ?\r\r"
    "Pour plus d'informations, voir le menu Édition/Préférences, onglet Niveau\r"
    "et l'aide associée (appuyez sur F1 lorsque la boite de dialogue est affichée).";

namespace {

using detail::Clock;
using ErrorHandling::Raise;

// ---- Geometry tables (square s = 1..81, row/column/block 1..9, k = position in block 0..8).

struct Geometry {
    std::array<std::uint8_t, 82> row{}, col{}, block{}, pos{};
    std::array<std::array<std::uint8_t, 9>, 10> rowCells{}, blockCells{};

    constexpr Geometry() {
        for (int s = 1; s <= 81; ++s) {
            const int r = (s - 1) / 9 + 1;
            const int c = (s - 1) % 9 + 1;
            const int b = ((r + 2) / 3 - 1) * 3 + (c + 2) / 3;
            const int k = ((r - 1) % 3) * 3 + (c - 1) % 3;
            row[s] = static_cast<std::uint8_t>(r);
            col[s] = static_cast<std::uint8_t>(c);
            block[s] = static_cast<std::uint8_t>(b);
            pos[s] = static_cast<std::uint8_t>(k);
            rowCells[r][c - 1] = static_cast<std::uint8_t>(s);
            blockCells[b][k] = static_cast<std::uint8_t>(s);
        }
    }
};
constexpr Geometry G;

inline int SquareAt(int r, int c) {
    return (r - 1) * 9 + c;
}

// ---- The board. The table Board(s, d) is kept as the values and, for each digit d, a bit
// board of the squares whose mark d is open. Excluding a digit from a row, column or block is then
// a mask operation, and the singles are found by bit arithmetic over the nine boards.
//
// A bit board is two words. A unit of nine squares fills a 10-bit field (the spare bit keeps the
// fields apart), units 1..6 in the first word and 7..9 in the second. Each board exists twice:
// by rows (a row is a field, so the lowest bit is the lowest square number) and by blocks (a block
// is a field, for the hidden singles).

struct Bits128 {
    std::uint64_t w[2] = {0, 0};
};

constexpr int FieldWord(int unit) {
    return unit > 6 ? 1 : 0;
}
constexpr int FieldShift(int unit) {
    return 10 * ((unit - 1) % 6);
}

struct Layout {
    // Where square s sits in each arrangement.
    std::array<std::uint8_t, 82> rowWord{}, rowBit{}, blockWord{}, blockBit{};
    // The squares of each unit in each arrangement.
    std::array<Bits128, 10> rowInRows{}, colInRows{}, blockInRows{};
    std::array<Bits128, 10> rowInBlocks{}, colInBlocks{}, blockInBlocks{};
    Bits128 allInRows{}, allInBlocks{};
    // The row, column and block of each square together.
    std::array<Bits128, 82> peersInRows{}, peersInBlocks{};
    // The square at each bit of the row arrangement (0 for the spare bits).
    std::array<std::array<std::uint8_t, 64>, 2> squareAtRowBit{};

    constexpr Layout() {
        for (int s = 1; s <= 81; ++s) {
            const int r = G.row[s], c = G.col[s], b = G.block[s], k = G.pos[s];
            rowWord[s] = static_cast<std::uint8_t>(FieldWord(r));
            rowBit[s] = static_cast<std::uint8_t>(FieldShift(r) + c - 1);
            blockWord[s] = static_cast<std::uint8_t>(FieldWord(b));
            blockBit[s] = static_cast<std::uint8_t>(FieldShift(b) + k);
            const std::uint64_t inRows = std::uint64_t{1} << rowBit[s];
            const std::uint64_t inBlocks = std::uint64_t{1} << blockBit[s];
            rowInRows[r].w[rowWord[s]] |= inRows;
            colInRows[c].w[rowWord[s]] |= inRows;
            blockInRows[b].w[rowWord[s]] |= inRows;
            allInRows.w[rowWord[s]] |= inRows;
            rowInBlocks[r].w[blockWord[s]] |= inBlocks;
            colInBlocks[c].w[blockWord[s]] |= inBlocks;
            blockInBlocks[b].w[blockWord[s]] |= inBlocks;
            allInBlocks.w[blockWord[s]] |= inBlocks;
            squareAtRowBit[rowWord[s]][rowBit[s]] = static_cast<std::uint8_t>(s);
        }
        for (int s = 1; s <= 81; ++s)
            for (int w = 0; w < 2; ++w) {
                peersInRows[s].w[w] = rowInRows[G.row[s]].w[w] | colInRows[G.col[s]].w[w] |
                                      blockInRows[G.block[s]].w[w];
                peersInBlocks[s].w[w] = rowInBlocks[G.row[s]].w[w] | colInBlocks[G.col[s]].w[w] |
                                        blockInBlocks[G.block[s]].w[w];
            }
    }
};
constexpr Layout L;

struct BoardState {
    std::array<std::int16_t, 82> value{};
    // [w][d]: word w of the squares with mark d open, by rows and by blocks. The nine digits of
    // one word lie side by side, so a square's marks are read and closed in one sweep.
    std::array<std::array<std::uint64_t, 10>, 2> byRows{};
    std::array<std::array<std::uint64_t, 10>, 2> byBlocks{};
    Bits128 emptyByRows{};  // squares with value 0
    int empty = 0;
};

constexpr BoardState FreshBoard() {
    BoardState b;
    for (int d = 1; d <= 9; ++d) {
        for (int w = 0; w < 2; ++w) {
            b.byRows[w][d] = L.allInRows.w[w];
            b.byBlocks[w][d] = L.allInBlocks.w[w];
        }
    }
    b.emptyByRows = L.allInRows;
    b.empty = 81;
    return b;
}
constexpr BoardState Fresh = FreshBoard();

BoardState gBoard = Fresh;
BoardState gGivensBoard;  // the board after the givens were loaded, reused by later attempts

// Bit counts of 10-bit fields: the build targets processors without a count instruction.
struct BitCounts {
    std::array<std::uint8_t, 1024> n{};
    constexpr BitCounts() {
        for (int m = 1; m < 1024; ++m)
            n[m] = static_cast<std::uint8_t>(n[m >> 1] + (m & 1));
    }
};
constexpr BitCounts Bits;
inline int BitCount(unsigned field) {
    return Bits.n[field & 0x3FF];
}

// Calls f(d) for d = 1..9, written out: these loops run on every pass.
template <class F>
inline void ForEachDigit(F&& f) {
    f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9);
}

inline bool IsOpen(int s, int d) {
    return (gBoard.byRows[L.rowWord[s]][d] >> L.rowBit[s]) & 1;
}

inline unsigned OpenMarks(int s) {
    unsigned marks = 0;
    const auto& words = gBoard.byRows[L.rowWord[s]];
    const int bit = L.rowBit[s];
    ForEachDigit([&](int d) { marks |= static_cast<unsigned>((words[d] >> bit) & 1) << d; });
    return marks;
}

inline void SetMark(int s, int d, bool open) {
    const std::uint64_t r = std::uint64_t{1} << L.rowBit[s];
    const std::uint64_t b = std::uint64_t{1} << L.blockBit[s];
    auto& rw = gBoard.byRows[L.rowWord[s]][d];
    auto& bw = gBoard.byBlocks[L.blockWord[s]][d];
    rw = open ? (rw | r) : (rw & ~r);
    bw = open ? (bw | b) : (bw & ~b);
}

inline void CloseAllMarks(int s) {
    const std::uint64_t r = ~(std::uint64_t{1} << L.rowBit[s]);
    const std::uint64_t b = ~(std::uint64_t{1} << L.blockBit[s]);
    const int rw = L.rowWord[s], bw = L.blockWord[s];
    auto& rows = gBoard.byRows[rw];
    auto& blocks = gBoard.byBlocks[bw];
    ForEachDigit([&](int d) {
        rows[d] &= r;
        blocks[d] &= b;
    });
}

inline void SetValueOf(int s, int v) {
    gBoard.empty += (v == 0) - (gBoard.value[s] == 0);
    gBoard.value[s] = static_cast<std::int16_t>(v);
    const std::uint64_t bit = std::uint64_t{1} << L.rowBit[s];
    auto& word = gBoard.emptyByRows.w[L.rowWord[s]];
    word = v == 0 ? (word | bit) : (word & ~bit);
}

inline void Exclude(int d, const Bits128& inRows, const Bits128& inBlocks) {
    gBoard.byRows[0][d] &= ~inRows.w[0];
    gBoard.byRows[1][d] &= ~inRows.w[1];
    gBoard.byBlocks[0][d] &= ~inBlocks.w[0];
    gBoard.byBlocks[1][d] &= ~inBlocks.w[1];
}

inline unsigned RowField(int r, int d) {
    return static_cast<unsigned>(gBoard.byRows[FieldWord(r)][d] >> FieldShift(r)) & 0x1FF;
}

inline unsigned BlockField(int b, int d) {
    return static_cast<unsigned>(gBoard.byBlocks[FieldWord(b)][d] >> FieldShift(b)) & 0x1FF;
}

// Bit-sliced counts of open marks for every square at once: count bit i of square s is bit s of
// slice[i] (row arrangement). Filled squares count 0, as CandidateCount says.
struct Counts {
    Bits128 slice[4];
};

Counts CountOpenMarks() {
    Counts c;
    for (int w = 0; w < 2; ++w) {
        std::uint64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (int d = 1; d <= 9; ++d) {
            const std::uint64_t x = gBoard.byRows[w][d];
            const std::uint64_t k0 = c0 & x;
            c0 ^= x;
            const std::uint64_t k1 = c1 & k0;
            c1 ^= k0;
            const std::uint64_t k2 = c2 & k1;
            c2 ^= k1;
            c3 |= k2;
        }
        const std::uint64_t empty = gBoard.emptyByRows.w[w];
        c.slice[0].w[w] = c0 & empty;
        c.slice[1].w[w] = c1 & empty;
        c.slice[2].w[w] = c2 & empty;
        c.slice[3].w[w] = c3 & empty;
    }
    return c;
}

// The squares whose count is n.
Bits128 WithCount(const Counts& c, int n) {
    Bits128 out;
    for (int w = 0; w < 2; ++w) {
        std::uint64_t m = L.allInRows.w[w];
        for (int i = 0; i < 4; ++i)
            m &= ((n >> i) & 1) ? c.slice[i].w[w] : ~c.slice[i].w[w];
        out.w[w] = m;
    }
    return out;
}

// The squares PickGuessCell draws from: those with the fewest open marks (at least one).
Bits128 GuessSquares() {
    const Counts c = CountOpenMarks();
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

void CheckSquare(int s) {
    if (s < 1 || s > 81) Raise(ErrorHandling::errIndexOutOfRange);
}
void CheckUnit(int i) {
    if (i < 1 || i > 9) Raise(ErrorHandling::errIndexOutOfRange);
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

// ---- Randomness.

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The engine's own generator: every reseed reads the high-resolution clock.
class ClockRandom final : public StreamRandom {
public:
    ClockRandom() : StreamRandom(0) { Reseed(); }

protected:
    std::uint64_t Base() override {
        return static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
};

RandomSource& BuiltinRandom() {
    static ClockRandom random;
    return random;
}
RandomSource* gRandom = nullptr;
inline RandomSource& Random() {
    return gRandom ? *gRandom : BuiltinRandom();
}

// ---- Engine state besides the board.

// The 81 cells of a range by square number. A range holds its cells for its whole life, so the
// table stays good while the range the entry borrowed does.
using Sheet = std::array<clsXlCellClass*, 82>;

// The cells live inside their range, each at a fixed place: their offsets, taken once from the
// range itself, give any range's table without 81 calls.
Sheet SheetOf(RangeClass& range) {
    static const std::array<std::ptrdiff_t, 82> offsets = [&range] {
        std::array<std::ptrdiff_t, 82> table{};
        const char* base = reinterpret_cast<const char*>(&range);
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c)
                table[static_cast<std::size_t>((r - 1) * 9 + c)] =
                    reinterpret_cast<const char*>(&range.Cells(r, c)) - base;
        return table;
    }();
    Sheet sheet{};
    char* base = reinterpret_cast<char*>(&range);
    for (int s = 1; s <= 81; ++s)
        sheet[s] = reinterpret_cast<clsXlCellClass*>(base + offsets[static_cast<std::size_t>(s)]);
    // Should the range ever keep its cells elsewhere, ask it for each one.
    if (sheet[1] != &range.Cells(1, 1) || sheet[81] != &range.Cells(9, 9))
        for (int s = 1; s <= 81; ++s)
            sheet[s] = &range.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1);
    return sheet;
}

RangeClass* gProblem = nullptr;
RangeClass* gAnswer = nullptr;
Sheet gProblemCells{};
Sheet gAnswerCells{};
bool gCancelled = false;
ProgressSink* gSink = nullptr;
Overrides gOverrides;
Statistics gStats;

Clock::duration gFillLimit = std::chrono::minutes(1);
Clock::time_point RealNow() {
    return Clock::now();
}
Clock::time_point (*gNow)() = &RealNow;

void UseRanges(RangeClass* problem, RangeClass* answer) {
    gProblem = problem;
    gAnswer = answer;
    gProblemCells = problem ? SheetOf(*problem) : Sheet{};
    gAnswerCells = answer ? SheetOf(*answer) : Sheet{};
}

RangeClass& Problem() {
    if (!gProblem) Raise(ErrorHandling::errMissingObject);
    return *gProblem;
}
RangeClass& Answer() {
    if (!gAnswer) Raise(ErrorHandling::errMissingObject);
    return *gAnswer;
}
const Sheet& ProblemCells() {
    if (!gProblem) Raise(ErrorHandling::errMissingObject);
    return gProblemCells;
}
const Sheet& AnswerCells() {
    if (!gAnswer) Raise(ErrorHandling::errMissingObject);
    return gAnswerCells;
}

// ---- Texts of range cells.

inline bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    if (a.size() == 0) return true;
    return a[0] == b[0] && (a.size() == 1 || a == b);
}

inline void SetNumberText(clsXlCellClass& cell, int v) {
    if (v >= 0 && v <= 9) {
        const std::string& now = cell.Value();
        const char digit = static_cast<char>('0' + v);
        if (now.size() == 1 && now[0] == digit) return;
        cell.SetValue(std::string(1, digit));
    } else {
        cell.SetValue(std::to_string(v));
    }
}

inline void SetText(clsXlCellClass& cell, const std::string& text) {
    if (!SameText(cell.Value(), text)) cell.SetValue(text);
}

// The integer value of a given's text; a text that is not a number fails (13).
int IntegerValue(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    return Conversions::ToInteger16(text);
}

// The numeric value of an answer text, 0 for empty text.
double NumericValue(const std::string& text) {
    if (text.empty()) return 0;
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    return Conversions::LeadingNumber(text);
}

void WriteBoardToAnswer() {
    const Sheet& answer = AnswerCells();
    for (int s = 1; s <= 81; ++s) {
        const int v = gBoard.value[s];
        if (v != 0) SetNumberText(*answer[s], v);
    }
}

// ---- Settings.

long long MaxAttempts() {
    double setting =
        gOverrides.resolLoop
            ? *gOverrides.resolLoop
            : Conversions::LeadingNumber(IniParamProcs::ReadSetting("Options", "ResolLoop", "0"));
    // Below the first choice of the preferences counts as the first choice.
    if (!(setting >= 0)) setting = 0;
    const double attempts = Conversions::RoundHalfEven((setting + 1) * 20);
    return attempts > 2147483647.0 ? 2147483647LL : static_cast<long long>(attempts);
}

int LevelSetting() {
    if (gOverrides.level) return *gOverrides.level;
    return Conversions::ToInteger(IniParamProcs::ReadSetting("Options", "LevelValue", "5"));
}

// The candidate puzzle held bold in the spare range, for the exact count.
SolutionCount::Grid CluesOf(const Sheet& spare) {
    SolutionCount::Grid grid{};
    for (int s = 1; s <= 81; ++s) {
        const clsXlCellClass& cell = *spare[s];
        if (!cell.Font().Bold() || cell.Value().empty()) continue;
        const double v = NumericValue(cell.Value());
        grid[static_cast<std::size_t>(s - 1)] =
            v >= 1 && v <= 9 ? static_cast<std::uint8_t>(v) : std::uint8_t{10};
    }
    return grid;
}

// The clue range takes the spare range's bold texts, bold, and empty texts elsewhere.
void CopyBoldTexts(const Sheet& spare) {
    Problem().ClearContents();
    const Sheet& clues = ProblemCells();
    for (int s = 1; s <= 81; ++s) {
        const clsXlCellClass& from = *spare[s];
        if (!from.Font().Bold()) continue;
        clues[s]->SetValue(from.Value());
        clues[s]->Font().SetBold(true);
    }
}

}  // namespace

// ---- Randomness.

float StreamRandom::Next() {
    const std::uint64_t old = mState;
    mState = old * 6364136223846793005ull + mStream;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    const std::uint32_t x = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    return static_cast<float>(x >> 8) * 0x1p-24f;
}

void StreamRandom::Reseed() {
    ++mCounter;
    mStream = (mCounter << 1) | 1u;
    mState = 0;
    Next();
    mState += Mix(Base() ^ Mix(mCounter));
    Next();
}

RandomSource* SetRandomSource(RandomSource* source) {
    RandomSource* previous = gRandom;
    gRandom = source;
    return previous;
}

// ---- Public entries and state.

void SetProgressSink(ProgressSink* sink) {
    gSink = sink;
}
ProgressSink* CurrentProgressSink() {
    return gSink;
}
bool Cancelled() {
    return gCancelled;
}
void SetOverrides(const Overrides& overrides) {
    gOverrides = overrides;
}
const Overrides& CurrentOverrides() {
    return gOverrides;
}
const Statistics& Stats() {
    return gStats;
}
void ResetStats() {
    gStats = Statistics{};
}

void SolveSheet(RangeClass& problem, RangeClass& answer) {
    UseRanges(&problem, &answer);
    detail::SolveLoop();
}

bool CreateSheet(RangeClass& clues, RangeClass& answer) {
    UseRanges(&clues, &answer);
    gCancelled = false;
    do {
        detail::ClearRanges();
        detail::ResetBoard();
        detail::Reseed();
        detail::SeedBlocks();
    } while (!detail::FillBoard());
    WriteBoardToAnswer();
    return detail::MakePuzzle();
}

namespace detail {

// ---- Geometry.

int CellRow(int s) {
    return (s - 1) / 9 + 1;
}
int CellCol(int s) {
    while (s > 9)
        s -= 9;
    return s;
}
int BlockBand(int b) {
    return (b + 2) / 3;
}
int BlockStack(int b) {
    return (b - 1) % 3 + 1;
}
int CellBlock(int s) {
    return ((CellRow(s) + 2) / 3 - 1) * 3 + (CellCol(s) + 2) / 3;
}
int BlockCell(int b, int k) {
    return ((k + 2) / 3 - 1) * 9 + (BlockBand(b) - 1) * 27 + (BlockStack(b) - 1) * 3 + (k - 1) % 3 +
           1;
}

// ---- Board.

int Board(int s, int d) {
    if (s < 0 || s > 81 || d < 0 || d > 9) Raise(ErrorHandling::errIndexOutOfRange);
    if (s == 0) return 0;
    if (d == 0) return gBoard.value[s];
    return IsOpen(s, d) ? d : -d;
}

void SetBoard(int s, int d, int value) {
    CheckSquare(s);
    if (d < 0 || d > 9) Raise(ErrorHandling::errIndexOutOfRange);
    if (d == 0)
        SetValueOf(s, value);
    else
        SetMark(s, d, value > 0);
}

void ResetBoard() {
    gBoard = Fresh;
}

void PlaceValue(int s, int v) {
    CheckSquare(s);
    CloseAllMarks(s);
    SetValueOf(s, v);
}

void ExcludeInRow(int r, int d) {
    CheckUnit(r);
    CheckUnit(d);
    Exclude(d, L.rowInRows[r], L.rowInBlocks[r]);
}

void ExcludeInCol(int c, int d) {
    CheckUnit(c);
    CheckUnit(d);
    Exclude(d, L.colInRows[c], L.colInBlocks[c]);
}

void ExcludeInBlock(int b, int d) {
    CheckUnit(b);
    CheckUnit(d);
    Exclude(d, L.blockInRows[b], L.blockInBlocks[b]);
}

int CandidateCount(int s) {
    CheckSquare(s);
    return gBoard.value[s] != 0 ? 0 : BitCount(OpenMarks(s) >> 1);
}

bool HasEmptyCell() {
    return gBoard.empty > 0;
}

int CountInRow(int r, int v) {
    CheckUnit(r);
    int n = 0;
    for (int c = 1; c <= 9; ++c)
        n += gBoard.value[SquareAt(r, c)] == v;
    return n;
}

int CountInCol(int c, int v) {
    CheckUnit(c);
    int n = 0;
    for (int r = 1; r <= 9; ++r)
        n += gBoard.value[SquareAt(r, c)] == v;
    return n;
}

int RandomBetween(int lo, int hi) {
    if (hi - lo <= 0) return lo;
    const double r = Random().Next();
    return static_cast<int>(std::floor(r * static_cast<double>(hi - lo + 1))) + lo;
}

void Reseed() {
    Random().Reseed();
}

// ---- Ranges.

void SetRanges(RangeClass* problem, RangeClass* answer) {
    UseRanges(problem, answer);
}

namespace {
void ClearCells(const Sheet& sheet) {
    for (int s = 1; s <= 81; ++s) {
        clsXlCellClass& cell = *sheet[s];
        if (!cell.Value().empty()) cell.SetValue({});
        cell.Font().SetBold(false);
        cell.SetLocked(false);
    }
}
}  // namespace

void ClearProblemRange() {
    ClearCells(ProblemCells());
}
void ClearAnswerRange() {
    ClearCells(AnswerCells());
}
void ClearRanges() {
    ClearProblemRange();
    ClearAnswerRange();
}

bool CheckDuplicates() {
    // Most boards have no repeat: one pass over bit masks says so. Only a board with a repeat (or
    // a value outside 1..9) runs the scan that finds the square to report.
    bool suspect = false;
    std::array<std::uint16_t, 10> rows{}, cols{}, blocks{};
    for (int s = 1; s <= 81 && !suspect; ++s) {
        const int v = gBoard.value[s];
        if (v == 0) continue;
        if (v < 0 || v > 9) {
            suspect = v > 0;
            continue;
        }
        const auto bit = static_cast<std::uint16_t>(1u << v);
        auto& r = rows[G.row[s]];
        auto& c = cols[G.col[s]];
        auto& b = blocks[G.block[s]];
        if ((r | c | b) & bit) suspect = true;
        r |= bit;
        c |= bit;
        b |= bit;
    }
    if (!suspect) return true;

    int found = 0;
    for (int s = 1; s <= 81 && !found; ++s) {
        const int v = gBoard.value[s];
        if (v > 0 && CountInCol(CellCol(s), v) + CountInRow(CellRow(s), v) > 2) found = s;
    }
    for (int b = 1; b <= 9 && !found; ++b)
        for (int k = 1; k <= 9 && !found; ++k) {
            const int s = BlockCell(b, k);
            const int v = gBoard.value[s];
            if (v <= 0) continue;
            int same = 0;
            for (int j = 1; j <= 9; ++j)
                same += gBoard.value[BlockCell(b, j)] == v;
            if (same > 1) found = s;
        }
    if (!found) return true;
    Platform::MsgBox("Duplicate entry of Value " + std::to_string(gBoard.value[found]) +
                         " in Row " + std::to_string(CellRow(found)) + ", Column " +
                         std::to_string(CellCol(found)),
                     Platform::Buttons::OK, Platform::Icon::Exclamation, 1, 0);
    return false;
}

// ---- Fill.

bool FillBoard() {
    ++gStats.attempts;
    for (int s = 1; s <= 81; ++s) {
        const int v = gBoard.value[s];
        if (v == 0) continue;
        CheckUnit(v);
        Exclude(v, L.peersInRows[s], L.peersInBlocks[s]);
    }
    const Clock::time_point deadline = gNow() + gFillLimit;
    // A clock read costs about as much as a whole pass, and a pass takes well under a
    // microsecond: reading it on every sixteenth pass still keeps the minute to the microsecond.
    constexpr unsigned ClockStride = 16;
    Platform::IPlatform& platform = Platform::Current();
    for (unsigned pass = 0;; ++pass) {
        if (gBoard.empty == 0) return true;
        platform.YieldToUi();
        if (pass % ClockStride == 0 && gNow() > deadline) {
            ++gStats.timeLimitFills;
            return true;
        }
        if (gCancelled) return true;
        int d = 0;
        int s = FindSingle(d);
        if (s > 0) {
            // Closing marks commutes, so the three exclusions go as one mask.
            PlaceValue(s, d);
            Exclude(d, L.peersInRows[s], L.peersInBlocks[s]);
            continue;
        }
        s = PickGuessCell();
        if (s == 0) {
            ++gStats.deadEnds;
            return false;
        }
        const DigitList candidates = ShuffledCandidates(s);
        bool placed = false;
        for (int i = 0; i < candidates.count && !placed; ++i) {
            d = candidates.digits[static_cast<std::size_t>(i)];
            if (!GuessAllowed(s, d)) continue;
            PlaceValue(s, d);
            Exclude(d, L.peersInRows[s], L.peersInBlocks[s]);
            placed = true;
        }
        if (!placed && NoGuessCanPass()) {
            ++gStats.stuckFills;
            ++gStats.deadEnds;
            return false;
        }
    }
}

int FindSingle(int& digit) {
    // Naked single: the empty squares open in exactly one of the nine boards.
    std::uint64_t once0 = 0, twice0 = 0, once1 = 0, twice1 = 0;
    const auto& w0 = gBoard.byRows[0];
    const auto& w1 = gBoard.byRows[1];
    ForEachDigit([&](int d) {
        twice0 |= once0 & w0[d];
        once0 |= w0[d];
        twice1 |= once1 & w1[d];
        once1 |= w1[d];
    });
    const std::uint64_t single0 = once0 & ~twice0 & gBoard.emptyByRows.w[0];
    const std::uint64_t single1 = once1 & ~twice1 & gBoard.emptyByRows.w[1];
    if (single0 | single1) {
        const int w = single0 ? 0 : 1;
        const int bit = std::countr_zero(single0 ? single0 : single1);
        const auto& words = gBoard.byRows[w];
        int d = 1;
        while (!((words[d] >> bit) & 1))
            ++d;
        digit = d;
        return L.squareAtRowBit[w][bit];
    }
    // Hidden single in a block: a digit open in exactly one square of the block.
    for (int b = 1; b <= 9; ++b) {
        unsigned digits = 0;
        for (int d = 1; d <= 9; ++d) {
            const unsigned field = BlockField(b, d);
            digits |= static_cast<unsigned>(field != 0 && (field & (field - 1)) == 0) << d;
        }
        if (digits == 0) continue;
        const int d = std::countr_zero(digits);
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
    std::array<int, 9> remaining{};
    int n = 0;
    for (unsigned m = OpenMarks(s); m != 0; m &= m - 1)
        remaining[static_cast<std::size_t>(n++)] = std::countr_zero(m);
    DigitList result;
    result.count = n;
    for (int i = 1; i <= n; ++i) {
        const int left = n - i + 1;
        const int p = RandomBetween(1, left);
        result.digits[static_cast<std::size_t>(i - 1)] = remaining[static_cast<std::size_t>(p - 1)];
        for (int j = p; j < left; ++j)
            remaining[static_cast<std::size_t>(j - 1)] = remaining[static_cast<std::size_t>(j)];
    }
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
    return ((gBoard.byRows[0][d] & col.w[0]) | (gBoard.byRows[1][d] & col.w[1])) != 0;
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

// ---- Solver loop.

void LoadGivens() {
    // PlaceValue for each given; the marks of all of them are closed together at the end, which
    // leaves the same board as closing them one square at a time.
    const Sheet& answer = AnswerCells();
    Bits128 rows, blocks;
    for (int s = 1; s <= 81; ++s) {
        const clsXlCellClass& cell = *answer[s];
        if (cell.Value().empty() || !cell.Font().Bold()) continue;
        SetValueOf(s, IntegerValue(cell.Value()));
        rows.w[L.rowWord[s]] |= std::uint64_t{1} << L.rowBit[s];
        blocks.w[L.blockWord[s]] |= std::uint64_t{1} << L.blockBit[s];
    }
    for (int d = 1; d <= 9; ++d)
        Exclude(d, rows, blocks);
}

void CopyAnswerToProblem() {
    const Sheet& problem = ProblemCells();
    const Sheet& answer = AnswerCells();
    for (int s = 1; s <= 81; ++s)
        SetText(*problem[s], answer[s]->Value());
}

void SetCancelled(bool cancelled) {
    gCancelled = cancelled;
}

bool SolveLoop() {
    // Clearing the answer range and then marking the givens, in one pass.
    const Sheet& problem = ProblemCells();
    const Sheet& answer = AnswerCells();
    for (int s = 1; s <= 81; ++s) {
        clsXlCellClass& p = *problem[s];
        clsXlCellClass& a = *answer[s];
        const bool given = !p.Value().empty();
        p.Font().SetBold(given);
        a.Font().SetBold(given);
        a.SetLocked(false);
        SetText(a, p.Value());
    }
    gCancelled = false;
    const long long maxAttempts = MaxAttempts();
    long long counter = 0;
    // The givens never change during the loop: every attempt after the first starts from the
    // board the first one loaded and checked.
    bool loaded = false;
    for (;;) {
        ProgressSink* sink = gSink;
        if (sink)
            sink->SetProgress(static_cast<float>(counter) / static_cast<float>(maxAttempts) *
                              100.0f);
        if (!sink || !sink->ProgressVisible()) {
            gCancelled = true;
            return true;
        }
        if (++counter > maxAttempts) {
            ++gStats.questions;
            if (Platform::MsgBox(AttemptLimitQuestion, Platform::Buttons::YesNo,
                                 Platform::Icon::Exclamation, 1,
                                 AttemptLimitHelpContext) == Platform::Answer::No)
                return false;
            counter = 1;
        }
        if (loaded) {
            Reseed();
            gBoard = gGivensBoard;
        } else {
            ResetBoard();
            Reseed();
            LoadGivens();
            if (!CheckDuplicates()) return true;
            gGivensBoard = gBoard;
            loaded = true;
        }
        if (FillBoard()) {
            // The answer texts, then the problem takes them: in one pass.
            for (int s = 1; s <= 81; ++s) {
                const int v = gBoard.value[s];
                if (v != 0) SetNumberText(*answer[s], v);
                SetText(*problem[s], answer[s]->Value());
            }
            return true;
        }
    }
}

// ---- Clue choice and generation.

void ChooseClues() {
    std::array<int, 82> blockList{};
    std::array<int, 82> digitList{};
    std::array<std::array<bool, 10>, 10> used{};
    int n = 0;
    int m = 0;
    int failures = 0;
    bool fresh = true;
    for (;;) {
        if (fresh) {
            const int level = LevelSetting();
            const long long lists = (static_cast<long long>(level) - 1) * 9;
            const int drop = static_cast<int>(std::floor(static_cast<double>(Random().Next()) * 9));
            // The lists have 81 positions.
            if (lists > 81) Raise(ErrorHandling::errIndexOutOfRange);
            n = lists < 0 ? 0 : static_cast<int>(lists);
            m = lists < 0 ? 0 : n - drop;
            for (int i = 1; i <= n; ++i) {
                blockList[static_cast<std::size_t>(i)] = 1 + (i - 1) / (level - 1);
                digitList[static_cast<std::size_t>(i)] = 1 + (i - 1) / (level - 1);
            }
            used = {};
            failures = 0;
            fresh = false;
        }
        if (m <= 0) break;
        const int p = RandomBetween(1, m);
        const int g = blockList[static_cast<std::size_t>(p)];
        for (;;) {
            const int q = RandomBetween(1, n);
            const int h = digitList[static_cast<std::size_t>(q)];
            auto& mark = used[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)];
            if (mark) {
                if (++failures >= 100) {
                    fresh = true;
                    break;
                }
                continue;
            }
            mark = true;
            digitList[static_cast<std::size_t>(q)] = digitList[static_cast<std::size_t>(n)];
            --n;
            blockList[static_cast<std::size_t>(p)] = blockList[static_cast<std::size_t>(m)];
            --m;
            failures = 0;
            break;
        }
    }

    const Sheet& clues = ProblemCells();
    const Sheet& answer = AnswerCells();
    for (int g = 1; g <= 9; ++g)
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                const int r = (BlockBand(g) - 1) * 3 + i;
                const int c = (BlockStack(g) - 1) * 3 + j;
                clsXlCellClass& a = *answer[SquareAt(r, c)];
                clsXlCellClass& k = *clues[SquareAt(r, c)];
                const double value = Conversions::RoundHalfEven(NumericValue(a.Value()));
                if (!(value >= 0 && value <= 9)) Raise(ErrorHandling::errIndexOutOfRange);
                const int v = static_cast<int>(value);
                if (used[static_cast<std::size_t>(g)][static_cast<std::size_t>(v)]) {
                    a.Font().SetBold(true);
                    k.Font().SetBold(true);
                    k.SetLocked(true);
                    k.SetValue(a.Value());
                } else {
                    a.Font().SetBold(false);
                    k.Font().SetBold(false);
                    k.SetLocked(false);
                }
            }
}

bool MakePuzzle() {
    RangeClass spareRange;
    const Sheet spare = SheetOf(spareRange);
    const Sheet& clues = ProblemCells();
    bool accepted = false;
    while (!accepted) {
        accepted = true;
        ChooseClues();
        Answer().Copy(spareRange);
        for (int run = 1; run <= 25 && accepted; ++run) {
            CopyBoldTexts(spare);
            if (!SolveLoop()) return false;
            if (gCancelled) return true;
            for (int s = 1; s <= 81 && accepted; ++s)
                if (!SameText(spare[s]->Value(), clues[s]->Value())) accepted = false;
        }
        if (!accepted) {
            ++gStats.rejectedCandidates;
        } else if (SolutionCount::Count(CluesOf(spare), 2) != 1) {
            // The runs agreeing make a second solution unlikely, not impossible.
            ++gStats.rejectedNotUnique;
            accepted = false;
        }
    }
    CopyBoldTexts(spare);
    return true;
}

void SeedBlocks() {
    static constexpr const char* Triples[] = {"159", "168", "249", "267", "348", "357"};
    const char* triple = Triples[RandomBetween(1, 6) - 1];
    for (int i = 0; i < 3; ++i)
        FillBlockRandomly(triple[i] - '0');
}

void FillBlockRandomly(int b) {
    CheckUnit(b);
    std::array<int, 9> remaining = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<int, 9> digits{};
    for (int i = 1; i <= 9; ++i) {
        const int left = 10 - i;
        const int p = RandomBetween(1, left);
        digits[static_cast<std::size_t>(i - 1)] = remaining[static_cast<std::size_t>(p - 1)];
        for (int j = p; j < left; ++j)
            remaining[static_cast<std::size_t>(j - 1)] = remaining[static_cast<std::size_t>(j)];
    }
    for (int k = 1; k <= 9; ++k) {
        const int s = BlockCell(b, k);
        CloseAllMarks(s);
        PlaceValue(s, digits[static_cast<std::size_t>(k - 1)]);
    }
}

void SetFillTimeLimit(Clock::duration limit) {
    gFillLimit = limit;
}
void SetFillClock(Clock::time_point (*now)()) {
    gNow = now ? now : &RealNow;
}

}  // namespace detail

}  // namespace ExcelProcs
