// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Techniques.h"
#include "services/Squares.h"

// What the finders share: a set of squares, the board with its positions cached, and the small
// pieces of a step. Internal to the techniques.
namespace Techniques {

// Calls f(bit) for every set bit of a 64-bit word, lowest first.
template <class F>
void ForEachBit64(std::uint64_t word, F&& f) {
    for (; word != 0; word &= word - 1)
        f(std::countr_zero(word));
}

// A set of the 81 squares.
struct CellSet {
    std::uint64_t lo = 0, hi = 0;
    static CellSet All() { return {~std::uint64_t{0}, (std::uint64_t{1} << 17) - 1}; }
    void Add(int c) {
        if (c < 64)
            lo |= std::uint64_t{1} << c;
        else
            hi |= std::uint64_t{1} << (c - 64);
    }
    void Remove(int c) {
        if (c < 64)
            lo &= ~(std::uint64_t{1} << c);
        else
            hi &= ~(std::uint64_t{1} << (c - 64));
    }
    bool Has(int c) const { return c < 64 ? (lo >> c) & 1 : (hi >> (c - 64)) & 1; }
    bool Empty() const { return !lo && !hi; }
    int Count() const { return Squares::BitCount64(lo) + Squares::BitCount64(hi); }
    CellSet operator&(const CellSet& o) const { return {lo & o.lo, hi & o.hi}; }
    CellSet operator|(const CellSet& o) const { return {lo | o.lo, hi | o.hi}; }
    CellSet Minus(const CellSet& o) const { return {lo & ~o.lo, hi & ~o.hi}; }
    bool operator==(const CellSet&) const = default;
    template <class F>
    void ForEach(F&& f) const {
        ForEachBit64(lo, [&](int b) { f(b); });
        ForEachBit64(hi, [&](int b) { f(64 + b); });
    }
    std::vector<int> Cells() const {
        std::vector<int> out;
        ForEach([&](int c) { out.push_back(c); });
        return out;
    }
};

// The peers of each square and the squares of each house.
struct SetTables {
    std::array<CellSet, 81> peers{};
    std::array<CellSet, 27> houses{};
};
extern const SetTables Sets;
inline const CellSet& PeerSet(int cell) {
    return Sets.peers[cell];
}
inline const CellSet& HouseSet(int house) {
    return Sets.houses[house];
}
inline bool Sees(int a, int b) {
    return a != b && Squares::SameUnit(a, b);
}
// The squares that see every square of the set (the set's own squares excluded).
CellSet SeenByAll(const CellSet& cells);

struct Shared;

// The board of one search for a step, with the positions of every digit cached.
class Search {
public:
    explicit Search(const Board& board, const Grid* solution = nullptr);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    const Board& b;
    const Grid* solution;  // for the guess only
    Mask Cand(int c) const { return b.candidates[c]; }
    // Positions 0..8 in the house where the digit can go.
    unsigned Pos(int house, int digit) const { return pos_[house][digit - 1]; }
    // The squares where the digit can go.
    const CellSet& Where(int digit) const { return where_[digit - 1]; }
    // The squares that hold exactly two candidates.
    const CellSet& Bivalue() const { return bivalue_; }
    // What the finders of this board share, made at the first call.
    Shared& Cache() const;

private:
    mutable std::unique_ptr<Shared> shared_;
    std::array<std::array<std::uint16_t, 9>, 27> pos_{};
    std::array<CellSet, 9> where_{};
    CellSet bivalue_;
};

// Calls f(indexes) for every k-subset of 0..n-1 in lexicographic order until f returns true.
template <class F>
bool ForEachCombination(int n, int k, F&& f) {
    if (k > n || k < 1) return false;
    std::array<int, 8> idx{};
    for (int i = 0; i < k; ++i)
        idx[i] = i;
    while (true) {
        if (f(idx)) return true;
        int i = k - 1;
        while (i >= 0 && idx[i] == n - k + i)
            --i;
        if (i < 0) return false;
        ++idx[i];
        for (int j = i + 1; j < k; ++j)
            idx[j] = idx[j - 1] + 1;
    }
}

// The one k-subset search of subsets and fish: among items with a 9-bit mask each (candidates
// of a square, positions of a digit, positions in a line), k items whose masks together cover
// k bits or fewer. Items with no bit or more than `most` bits are left out. Calls f(items, union)
// with the chosen item indexes until it returns true.
template <class F>
bool ForEachLockedSet(const std::array<unsigned, 9>& masks, int k, int most, F&& f) {
    std::array<int, 9> pool{};
    int n = 0;
    for (int i = 0; i < 9; ++i)
        if (const int bits = Squares::BitCount(masks[i]); bits >= 1 && bits <= most) pool[n++] = i;
    std::array<int, 8> chosen{};
    return ForEachCombination(n, k, [&](const std::array<int, 8>& idx) {
        unsigned u = 0;
        for (int i = 0; i < k; ++i) {
            chosen[i] = pool[idx[i]];
            u |= masks[chosen[i]];
        }
        if (Squares::BitCount(u) > k) return false;
        return f(std::span<const int>(chosen.data(), static_cast<std::size_t>(k)), u);
    });
}

Step Placement(Technique t, int cell, int digit, std::vector<int> houses);
void AddRemovals(std::vector<Removal>& out, int cell, Mask digits);
// The digit's removals from the squares of `targets` that hold it.
void AddRemovals(std::vector<Removal>& out, const Search& s, const CellSet& targets, int digit);
void SortRemovals(std::vector<Removal>& r);
bool Contains(const std::vector<int>& cells, int c);
// The rating of a step of the technique with the given length.
int RatingFor(Technique t, int length);
// A step of the technique, its rating filled in.
Step Make(Technique t);
// Sets the length a step's rating counts, and the rating with it.
void SetLength(Step& s, int length);

}  // namespace Techniques
