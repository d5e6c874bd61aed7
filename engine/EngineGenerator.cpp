// SPDX-License-Identifier: GPL-3.0-or-later
// Generation: the seeded blocks of a complete grid, the clue choice and the puzzle test.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/EngineState.h"
#include "engine/Search.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/Platform.h"
#include "services/Settings.h"

namespace ExcelProcs {

namespace {

using namespace internal;

int LevelSetting() {
    if (gEngine.overrides.level) return *gEngine.overrides.level;
    return Conversions::ToInteger(Settings::Read(Settings::LevelValue));
}

bool RatedLevelsSetting() {
    if (gEngine.overrides.ratedLevels) return *gEngine.overrides.ratedLevels;
    // Any value but a number other than 0 keeps the levels as clue counts.
    try {
        return Conversions::ToInteger(Settings::Read(Settings::RatedLevels)) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Squares 1..81 as bits 0..80.
struct SquareSet {
    std::uint64_t lo = 0, hi = 0;
    void Add(int s) { (s <= 64 ? lo : hi) |= std::uint64_t{1} << ((s - 1) % 64); }
    bool Has(int s) const { return ((s <= 64 ? lo : hi) >> ((s - 1) % 64)) & 1; }
    bool Meets(const SquareSet& other) const { return ((lo & other.lo) | (hi & other.hi)) != 0; }
};

// Unavoidable sets of a complete grid: take two rows of one band and follow a digit of the
// first row to the column where the second holds it, and on from there until the walk comes
// back. The squares of such a cycle on the two rows hold the same digits on each row, so
// swapping the two rows there gives another complete grid (each column and block only trades
// two squares). The same holds for two columns of one stack. A puzzle without a clue in one
// such set has two solutions at least: the exact count need not be asked. Cycles of two are
// the rectangles a, b / b, a; the smaller sets come first, as they are missed most often.
struct UnavoidableSets {
    std::array<SquareSet, 18 * 4> sets;
    int count = 0;

    explicit UnavoidableSets(const std::array<int, 82>& grid) {
        auto at = [&](int r, int c) { return grid[static_cast<std::size_t>(SquareAt(r, c))]; };
        std::array<std::pair<int, SquareSet>, 18 * 4> found{};
        int n = 0;
        for (int across = 0; across < 2; ++across)
            for (int a = 1; a <= 9; ++a)
                for (int b = a + 1; b <= (a - 1) / 3 * 3 + 3; ++b) {
                    // Line a and line b, as rows or (across) as columns.
                    auto value = [&](int line, int i) {
                        return across ? at(i, line) : at(line, i);
                    };
                    auto square = [&](int line, int i) {
                        return across ? SquareAt(i, line) : SquareAt(line, i);
                    };
                    std::array<int, 10> where{};  // [v]: the position of v on line b
                    for (int i = 1; i <= 9; ++i)
                        where[static_cast<std::size_t>(value(b, i))] = i;
                    if (where[0] != 0) return;  // an unfinished grid: no set is known
                    unsigned seen = 0;
                    for (int i = 1; i <= 9; ++i) {
                        if ((seen >> i) & 1) continue;
                        SquareSet set;
                        int length = 0;
                        for (int j = i; !((seen >> j) & 1);
                             j = where[static_cast<std::size_t>(value(a, j))]) {
                            seen |= 1u << j;
                            set.Add(square(a, j));
                            set.Add(square(b, j));
                            ++length;
                        }
                        if (length < 9) found[static_cast<std::size_t>(n++)] = {length, set};
                    }
                }
        // By length, in place: a generation allocates nothing.
        std::sort(found.begin(), found.begin() + n, [&](const auto& x, const auto& y) {
            return x.first < y.first ||
                   (x.first == y.first && std::make_pair(x.second.lo, x.second.hi) <
                                              std::make_pair(y.second.lo, y.second.hi));
        });
        for (int i = 0; i < n; ++i)
            sets[static_cast<std::size_t>(count++)] = found[static_cast<std::size_t>(i)].second;
    }

    bool EachMeets(const SquareSet& clues) const {
        for (int i = 0; i < count; ++i)
            if (!sets[static_cast<std::size_t>(i)].Meets(clues)) return false;
        return true;
    }
};

// The clues a choice names: bit h of used[g] says that the square of block g holding h in the
// answer is a clue.
struct ClueChoice {
    std::array<std::uint16_t, 10> used{};
    bool Uses(int g, int h) const { return (used[static_cast<std::size_t>(g)] >> h) & 1; }
};

// RandomBetween(1, n) from the source at hand: the draws of a clue choice are most of its work.
// floor of a value that is not negative is its truncation.
inline int DrawUpTo(RandomSource& random, int n) {
    if (n <= 1) return 1;
    return static_cast<int>(static_cast<double>(random.Next()) * static_cast<double>(n)) + 1;
}

// The draws of a clue choice, on integers: the level, the dropped share, then a block and a
// digit for each clue until every pair is chosen, starting anew after a hundred failed draws.
ClueChoice DrawClues() {
    RandomSource& random = Random();
    std::array<int, 82> blockList{};
    std::array<int, 82> digitList{};
    ClueChoice choice;
    int n = 0;
    int m = 0;
    int failures = 0;
    bool fresh = true;
    for (;;) {
        if (fresh) {
            const int level = LevelSetting();
            const long long lists = (static_cast<long long>(level) - 1) * 9;
            const int drop = static_cast<int>(std::floor(static_cast<double>(random.Next()) * 9));
            // The lists have 81 positions.
            if (lists > 81) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
            n = lists < 0 ? 0 : static_cast<int>(lists);
            m = lists < 0 ? 0 : n - drop;
            for (int i = 1; i <= n; ++i) {
                blockList[static_cast<std::size_t>(i)] = 1 + (i - 1) / (level - 1);
                digitList[static_cast<std::size_t>(i)] = 1 + (i - 1) / (level - 1);
            }
            choice = ClueChoice{};
            failures = 0;
            fresh = false;
        }
        if (m <= 0) break;
        const int p = DrawUpTo(random, m);
        const int g = blockList[static_cast<std::size_t>(p)];
        for (;;) {
            const int q = DrawUpTo(random, n);
            const int h = digitList[static_cast<std::size_t>(q)];
            if (choice.Uses(g, h)) {
                if (++failures >= 100) {
                    fresh = true;
                    break;
                }
                continue;
            }
            choice.used[static_cast<std::size_t>(g)] |= static_cast<std::uint16_t>(1u << h);
            digitList[static_cast<std::size_t>(q)] = digitList[static_cast<std::size_t>(n)];
            --n;
            blockList[static_cast<std::size_t>(p)] = blockList[static_cast<std::size_t>(m)];
            --m;
            failures = 0;
            break;
        }
    }
    return choice;
}

// The answer range's values (0 for empty text), as the clue choice reads them: a value outside
// 0..9 fails (9).
std::array<int, 82> AnswerValues() {
    std::array<int, 82> grid{};
    const Sheet& answer = AnswerCells();
    for (int s = 1; s <= 81; ++s) {
        const double value = Conversions::RoundHalfEven(NumericValue(answer[s]->Value()));
        if (!(value >= 0 && value <= 9)) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
        grid[static_cast<std::size_t>(s)] = static_cast<int>(value);
    }
    return grid;
}

// Where each digit lies in each block of the answer: [g][h], 0 when block g lacks h.
struct DigitSquares {
    std::array<std::array<std::uint8_t, 10>, 10> at{};
    explicit DigitSquares(const std::array<int, 82>& grid) {
        for (int s = 1; s <= 81; ++s)
            at[G.block[s]][static_cast<std::size_t>(grid[static_cast<std::size_t>(s)])] =
                static_cast<std::uint8_t>(s);
        for (auto& block : at)
            block[0] = 0;
    }
};

SquareSet CluesOf(const ClueChoice& choice, const DigitSquares& squares) {
    SquareSet clues;
    for (int g = 1; g <= 9; ++g)
        for (unsigned m = choice.used[static_cast<std::size_t>(g)] & 0x3FEu; m != 0; m &= m - 1) {
            const int s = squares.at[static_cast<std::size_t>(g)][std::countr_zero(m)];
            if (s != 0) clues.Add(s);
        }
    return clues;
}

// The marks of a choice in both ranges: clue squares bold in the answer range, bold and locked
// in the clue range, with their texts when withTexts (every other clue text emptied).
void MarkClues(const SquareSet& clues, bool withTexts) {
    const Sheet& keys = ProblemCells();
    const Sheet& answer = AnswerCells();
    for (int s = 1; s <= 81; ++s) {
        clsXlCellClass& a = *answer[s];
        clsXlCellClass& k = *keys[s];
        const bool clue = clues.Has(s);
        a.Font().SetBold(clue);
        k.Font().SetBold(clue);
        k.SetLocked(clue);
        if (clue)
            k.SetValue(a.Value());
        else if (withTexts)
            k.SetValue(std::string());
    }
}

// The engine's draws and its progress window, as the rated generator asks for them.
class EngineDraws final : public RatedGenerator::Draws {
public:
    int Below(int n) override { return DrawUpTo(Random(), n) - 1; }
    bool Stop() override {
        Platform::Current().YieldToUi();
        ProgressSink* sink = gEngine.sink;
        if (sink) sink->SetProgress(static_cast<float>(++mSteps % 100));
        return !sink || !sink->ProgressVisible();
    }

private:
    long long mSteps = 0;
};

}  // namespace

namespace detail {

using namespace internal;

std::optional<RatedGenerator::Band> RatedBand() {
    if (gEngine.overrides.band) return gEngine.overrides.band;
    if (!RatedLevelsSetting()) return std::nullopt;
    return RatedGenerator::BandOfLevel(LevelSetting());
}

bool MakeRatedPuzzle(RatedGenerator::Band band) {
    ClearRanges();
    EngineDraws draws;
    const auto puzzle = RatedGenerator::Generate(RatedGenerator::ForBand(band), draws);
    if (!puzzle) {
        gEngine.cancelled = true;
        return true;
    }
    gEngine.stats.rejectedCandidates += puzzle->candidates - 1;
    const Sheet& answer = AnswerCells();
    SquareSet clues;
    for (int s = 1; s <= 81; ++s) {
        const auto at = static_cast<std::size_t>(s - 1);
        answer[s]->SetValue(std::to_string(puzzle->solution[at]));
        if (puzzle->givens[at]) clues.Add(s);
    }
    MarkClues(clues, true);
    gEngine.lastRated = RatedCreation{band, puzzle->rating};
    return true;
}

void ChooseClues() {
    const ClueChoice choice = DrawClues();
    MarkClues(CluesOf(choice, DigitSquares(AnswerValues())), false);
}

bool MakePuzzle() {
    // The exact count decides: a candidate with one solution is the puzzle, any other is
    // replaced by a new clue choice. No solver run is needed, so no attempt-limit question can
    // come up during a generation. The candidates are tried on integers; the ranges are marked
    // once, for the last.
    Statistics& stats = gEngine.stats;
    Platform::IPlatform& platform = Platform::Current();
    // The bar fills over each hundred candidates, then starts again.
    constexpr long long BarLength = 100;
    // The answer stays the same for every candidate.
    const std::array<int, 82> grid = AnswerValues();
    const UnavoidableSets unavoidable(grid);
    const DigitSquares squares(grid);
    SquareSet clues;
    for (long long candidate = 1;; ++candidate) {
        clues = CluesOf(DrawClues(), squares);
        if (unavoidable.EachMeets(clues)) {
            Search::Grid givens{};
            for (int s = 1; s <= 81; ++s)
                if (clues.Has(s))
                    givens[static_cast<std::size_t>(s - 1)] =
                        static_cast<std::uint8_t>(grid[static_cast<std::size_t>(s)]);
            if (Search::Count(givens, 2) == 1) break;
        }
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
    MarkClues(clues, true);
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
