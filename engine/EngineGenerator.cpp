// SPDX-License-Identifier: GPL-3.0-or-later
// Generation: the seeded blocks of a complete grid, the clue choice and the puzzle test.
#include <cmath>

#include "engine/EngineState.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"

namespace ExcelProcs {

namespace {

using namespace internal;

int LevelSetting() {
    if (gEngine.overrides.level) return *gEngine.overrides.level;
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

// Squares 1..81 as bits 0..80.
struct SquareSet {
    std::uint64_t lo = 0, hi = 0;
    void Add(int s) { (s <= 64 ? lo : hi) |= std::uint64_t{1} << ((s - 1) % 64); }
    bool Meets(const SquareSet& other) const { return ((lo & other.lo) | (hi & other.hi)) != 0; }
};

// The smallest unavoidable sets of a complete grid: four squares on two rows of one band and two
// columns of different stacks (or the same across), holding a, b / b, a. Swapping them gives
// another complete grid, so a puzzle without a clue among them has two solutions at least: the
// exact count need not be asked.
struct Rectangles {
    std::array<SquareSet, 486> sets;
    int count = 0;

    explicit Rectangles(const std::array<int, 82>& grid) {
        auto at = [&](int r, int c) { return grid[static_cast<std::size_t>(SquareAt(r, c))]; };
        for (int r1 = 1; r1 <= 9; ++r1)
            for (int r2 = r1 + 1; r2 <= 9; ++r2)
                for (int c1 = 1; c1 <= 9; ++c1)
                    for (int c2 = c1 + 1; c2 <= 9; ++c2) {
                        const bool sameBand = (r1 - 1) / 3 == (r2 - 1) / 3;
                        const bool sameStack = (c1 - 1) / 3 == (c2 - 1) / 3;
                        if (sameBand == sameStack) continue;
                        if (at(r1, c1) != at(r2, c2) || at(r1, c2) != at(r2, c1)) continue;
                        SquareSet& set = sets[static_cast<std::size_t>(count++)];
                        set.Add(SquareAt(r1, c1));
                        set.Add(SquareAt(r1, c2));
                        set.Add(SquareAt(r2, c1));
                        set.Add(SquareAt(r2, c2));
                    }
    }

    bool EachMeets(const SquareSet& clues) const {
        for (int i = 0; i < count; ++i)
            if (!sets[static_cast<std::size_t>(i)].Meets(clues)) return false;
        return true;
    }
};

}  // namespace

namespace detail {

using namespace internal;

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
            if (lists > 81) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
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
                if (!(value >= 0 && value <= 9))
                    ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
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
    // The exact count decides: a candidate with one solution is the puzzle, any other is
    // replaced by a new clue choice. No solver run is needed, so no attempt-limit question can
    // come up during a generation.
    Statistics& stats = gEngine.stats;
    RangeClass spareRange;
    const Sheet spare = SheetOf(spareRange);
    Platform::IPlatform& platform = Platform::Current();
    // The bar fills over each hundred candidates, then starts again.
    constexpr long long BarLength = 100;
    // The answer stays the same for every candidate.
    std::array<int, 82> grid{};
    for (int s = 1; s <= 81; ++s)
        grid[static_cast<std::size_t>(s)] =
            static_cast<int>(NumericValue(AnswerCells()[static_cast<std::size_t>(s)]->Value()));
    const Rectangles rectangles(grid);
    for (long long candidate = 1;; ++candidate) {
        ChooseClues();
        Answer().Copy(spareRange);
        SquareSet clues;
        for (int s = 1; s <= 81; ++s)
            if (spare[static_cast<std::size_t>(s)]->Font().Bold()) clues.Add(s);
        if (rectangles.EachMeets(clues) && SolutionCount::Count(CluesOf(spare), 2) == 1) break;
        ++stats.rejectedCandidates;
        // Between candidates the window is live and read: Annuler stops at once, with the
        // last candidate in the ranges.
        platform.YieldToUi();
        ProgressSink* sink = gEngine.sink;
        if (sink) sink->SetProgress(static_cast<float>(candidate % BarLength));
        if (!sink || !sink->ProgressVisible()) {
            gEngine.cancelled = true;
            break;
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
    static constexpr int Digits[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<int, 9> digits{};
    DrawWithoutReplacement(Digits, 9, digits.data());
    for (int k = 1; k <= 9; ++k) {
        const int s = BlockCell(b, k);
        CloseAllMarks(s);
        PlaceValue(s, digits[static_cast<std::size_t>(k - 1)]);
    }
}

}  // namespace detail

}  // namespace ExcelProcs
