// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/techniques/Search.h"

#include "engine/techniques/Shared.h"

namespace Techniques {

// Indexes a board for the technique finders and supplies the helpers that fill in their steps.
// Sets is built once from the static peers and houses, and the Search constructor derives each
// digit's places from the candidates, both as squares and as positions within a house. A step
// starts in Make with the rating for length 0, and a chain then calls SetLength to rate its real
// length.
const SetTables Sets = [] {
    SetTables s;
    for (int c = 0; c < 81; ++c)
        for (int p : Squares::Peers[c])
            s.peers[c].Add(p);
    for (int h = 0; h < 27; ++h)
        for (int c : Squares::Houses[h])
            s.houses[h].Add(c);
    return s;
}();

// Intersects from the full board, so an empty set would yield every square; callers should pass at
// least one.
CellSet SeenByAll(const CellSet& cells) {
    CellSet seen = CellSet::All();
    cells.ForEach([&](int c) { seen = seen & Sets.peers[c]; });
    return seen.Minus(cells);
}

Search::Search(const Board& board, const Grid* sol) : b(board), solution(sol) {
    for (int c = 0; c < 81; ++c) {
        const Mask m = board.candidates[c];
        if (!m) continue;
        if (Squares::BitCount(m) == 2) bivalue_.Add(c);
        Squares::ForEachDigit(m, [&](int d) { where_[d - 1].Add(c); });
    }
    for (int h = 0; h < 27; ++h)
        for (int j = 0; j < 9; ++j) {
            // Bit j stands for the j-th square of the house: digit 4 possible only at j = 2 and j
            // = 6 gives pos_[h][3] = 4 + 64 = 68.
            const Mask m = board.candidates[Squares::Houses[h][j]];
            Squares::ForEachDigit(m, [&](int d) {
                pos_[h][d - 1] = static_cast<std::uint16_t>(pos_[h][d - 1] | (1u << j));
            });
        }
}

// Defined here, where Shared is a complete type, as std::unique_ptr needs to delete it.
Search::~Search() = default;

Shared& Search::Cache() const {
    if (!shared_) shared_ = std::make_unique<Shared>();
    return *shared_;
}

Step Placement(Technique t, int cell, int digit, std::vector<int> houses) {
    Step s = Make(t);
    s.cells = {cell};
    s.digits = Bit(digit);
    s.houses = std::move(houses);
    s.placeCell = cell;
    s.placeDigit = digit;
    return s;
}

void AddRemovals(std::vector<Removal>& out, int cell, Mask digits) {
    Squares::ForEachDigit(digits, [&](int d) { out.push_back({cell, d}); });
}

void AddRemovals(std::vector<Removal>& out, const Search& s, const CellSet& targets, int digit) {
    (targets & s.Where(digit)).ForEach([&](int c) { out.push_back({c, digit}); });
}

void SortRemovals(std::vector<Removal>& r) {
    std::sort(r.begin(), r.end(), [](const Removal& x, const Removal& y) {
        return x.cell != y.cell ? x.cell < y.cell : x.digit < y.digit;
    });
    // std::unique drops only adjacent equals, so the sort has to come first.
    r.erase(std::unique(r.begin(), r.end()), r.end());
}

bool Contains(const std::vector<int>& cells, int c) {
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}

namespace {

// A longer chain is harder to find and to follow: a tenth more at each of these lengths.
constexpr int LengthSteps[] = {6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};

}  // namespace

// Ratings count in tenths. Length 14 reaches 6, 8 and 12 and so adds 3 to the technique's base
// rating, before the cap.
int RatingFor(Technique t, int length) {
    int r = EntryOf(t).rating;
    for (int step : LengthSteps)
        if (length >= step) ++r;
    // The forcing chains stop at 11.0; only a guess rates higher.
    if (t != Technique::Guess) r = std::min(r, 110);
    return r;
}

Step Make(Technique t) {
    Step s;
    s.technique = t;
    s.rating = RatingFor(t, 0);
    return s;
}

// The rating is worked out afresh from the technique, so a second call replaces the first instead
// of adding to it.
void SetLength(Step& s, int length) {
    s.length = length;
    s.rating = RatingFor(s.technique, length);
}

}  // namespace Techniques
