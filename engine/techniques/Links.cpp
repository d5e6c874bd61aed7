// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/techniques/Links.h"

#include "engine/techniques/Shared.h"

namespace Techniques {

namespace {

// Builds the graph of strong and weak links between nodes, where a node is one candidate or a
// digit's two or three places in a segment, and works out what a chain between two nodes removes.
// The constructor fills cells, then seen, then searches for links, because FindStrong and FindWeak
// compare those sets. Links lie in flat arrays, with offsets marking the slice of each node.
// GraphOf keeps one graph in the search's cache, and SeenByBothEnds and SeesSomething read their
// sets from it.
CellSet SegmentSet(int segment) {
    CellSet set;
    for (int i = 0; i < 3; ++i)
        if (segment < 27)
            set.Add(Squares::At(segment / 3, (segment % 3) * 3 + i));
        else
            set.Add(Squares::At(((segment - 27) % 3) * 3 + i, (segment - 27) / 3));
    return set;
}

const std::array<CellSet, Segments>& SegmentSets() {
    static const auto t = [] {
        std::array<CellSet, Segments> a{};
        for (int i = 0; i < Segments; ++i)
            a[i] = SegmentSet(i);
        return a;
    }();
    return t;
}

int RowSegment(int cell) {
    return Squares::RowOf(cell) * 3 + Squares::ColOf(cell) / 3;
}
// Inverse of the column half of SegmentSet: row 4, column 7 gives 27 + 21 + 1 = 49, and
// SegmentSet(49) covers rows 3 to 5 of column 7.
int ColSegment(int cell) {
    return 27 + Squares::ColOf(cell) * 3 + Squares::RowOf(cell) / 3;
}

int CandidateNode(int cell, int digit) {
    return cell * 9 + digit - 1;
}
// CandidateNodes is a multiple of 9, so node % 9 + 1 gives the digit for groups as well as for
// candidates.
int GroupNode(int segment, int digit) {
    return CandidateNodes + segment * 9 + digit - 1;
}

bool SubsetOf(const CellSet& a, const CellSet& b) {
    return a.Minus(b).Empty();
}

}  // namespace

LinkGraph::LinkGraph(const Search& search)
    : s(search),
      cells(NodeCount),
      seen(NodeCount),
      strongAt_(NodeCount + 1, 0),
      weakAt_(NodeCount + 1, 0) {
    for (int c = 0; c < 81; ++c)
        Squares::ForEachDigit(s.Cand(c), [&](int d) { cells[CandidateNode(c, d)].Add(c); });
    // A lone place in a segment is already a candidate node, so a group needs at least two.
    for (int seg = 0; seg < Segments; ++seg)
        for (int d = 1; d <= 9; ++d)
            if (const CellSet g = SegmentSets()[seg] & s.Where(d); g.Count() >= 2) {
                cells[GroupNode(seg, d)] = g;
                groupNodes_[d - 1].push_back(GroupNode(seg, d));
            }
    for (int n = 0; n < NodeCount; ++n)
        if (Exists(n)) {
            nodes_.push_back(n);
            seen[n] = SeenByAll(cells[n]);
        }
    strong_.reserve(nodes_.size() * 3);
    weak_.reserve(nodes_.size() * 16);
    // Absent nodes are walked too: their offsets must still be set, which gives them an empty
    // slice. Ascending order matters, since the slice of n ends where that of n + 1 starts.
    for (int n = 0; n < NodeCount; ++n) {
        if (Exists(n)) {
            FindStrong(n);
            FindWeak(n);
            // Keeps strongHouse_ parallel to strong_, so that one pair of offsets serves both.
            for (std::size_t i = strongAt_[n]; i < strong_.size(); ++i)
                strongHouse_.push_back(static_cast<std::int8_t>(StrongHouse(n, strong_[i])));
        }
        strongAt_[n + 1] = static_cast<std::uint32_t>(strong_.size());
        weakAt_[n + 1] = static_cast<std::uint32_t>(weak_.size());
    }
}

namespace {

// The node made of the places `rest` of a digit inside house h, or -1 when they are not one.
int NodeOf(const LinkGraph& g, const CellSet& rest, int digit, int house) {
    const int n = rest.Count();
    if (n < 1) return -1;
    int first = -1;
    rest.ForEach([&](int c) {
        if (first < 0) first = c;
    });
    if (n == 1) return CandidateNode(first, digit);
    // Two or more places form a node only if they share a segment, which must then be one of the
    // first square's two.
    for (int seg : {RowSegment(first), ColSegment(first)}) {
        const CellSet segment = SegmentSets()[seg];
        if (!SubsetOf(segment, HouseSet(house))) continue;
        // The group must equal the rest exactly. If the node is one square of a segment holding
        // three places, the other two are no node, as the group there has all three.
        if (SubsetOf(rest, segment) && g.cells[GroupNode(seg, digit)] == rest)
            return GroupNode(seg, digit);
    }
    return -1;
}

}  // namespace

void LinkGraph::FindStrong(int node) {
    const int d = Digit(node);
    const CellSet& mine = cells[node];
    if (!IsGroup(node)) {
        const int c = node / 9;
        // With two candidates in the square, one of them holds, whatever the houses say.
        if (Squares::BitCount(s.Cand(c)) == 2)
            strong_.push_back(static_cast<std::int16_t>(
                CandidateNode(c, Squares::LowDigit(static_cast<Mask>(s.Cand(c) & ~Bit(d))))));
    }
    int first = -1;
    mine.ForEach([&](int c) {
        if (first < 0) first = c;
    });
    // In each house that contains the whole node, the digit lies either in the node or in the
    // remaining places, so these make a strong link when they form a node themselves.
    for (int h : {Squares::RowHouse(first), Squares::ColHouse(first), Squares::BlockHouse(first)}) {
        const CellSet house = HouseSet(h);
        if (!SubsetOf(mine, house)) continue;
        const CellSet rest = (house & s.Where(d)).Minus(mine);
        if (const int other = NodeOf(*this, rest, d, h); other >= 0)
            strong_.push_back(static_cast<std::int16_t>(other));
    }
}

void LinkGraph::FindWeak(int node) {
    const int d = Digit(node);
    if (!IsGroup(node)) {
        const int c = node / 9;
        Squares::ForEachDigit(static_cast<Mask>(s.Cand(c) & ~Bit(d)), [&](int e) {
            weak_.push_back(static_cast<std::int16_t>(CandidateNode(c, e)));
        });
    }
    (seen[node] & s.Where(d)).ForEach([&](int c) {
        weak_.push_back(static_cast<std::int16_t>(CandidateNode(c, d)));
    });
    // Every square of the group must see every square of this node. As seen leaves out the node's
    // own squares, an overlapping group gets no link.
    for (int other : groupNodes_[d - 1])
        if (SubsetOf(cells[other], seen[node])) weak_.push_back(static_cast<std::int16_t>(other));
}

// Answers for one pair by the same conditions FindWeak uses, without scanning the node's slice.
bool LinkGraph::WeakBetween(int a, int b) const {
    if (a == b) return false;
    if (Digit(a) == Digit(b)) return (cells[a] & cells[b]).Empty() && SubsetOf(cells[b], seen[a]);
    return !IsGroup(a) && !IsGroup(b) && a / 9 == b / 9;
}

// The two nodes must hold all the digit's places in the house, not merely lie in it. When a line
// and a block both qualify, the line is returned, as it is tried first.
int LinkGraph::StrongHouse(int a, int b) const {
    if (Digit(a) != Digit(b)) return -1;
    const CellSet both = cells[a] | cells[b];
    int first = -1;
    cells[a].ForEach([&](int c) {
        if (first < 0) first = c;
    });
    // A house holding both holds a's first square: its row, column and block, in house order.
    for (int h : {Squares::RowHouse(first), Squares::ColHouse(first), Squares::BlockHouse(first)})
        if (SubsetOf(both, HouseSet(h)) && (HouseSet(h) & s.Where(Digit(a))) == both) return h;
    return -1;
}

Node LinkGraph::ToNode(int node, bool on) const {
    return Node{Digit(node), cells[node].Cells(), on};
}

// The graph refers to s and is owned by the cache of s, so the returned reference must not outlive
// the search.
const LinkGraph& GraphOf(const Search& s) {
    Shared& shared = s.Cache();
    if (!shared.graph) shared.graph = std::make_unique<LinkGraph>(s);
    return *shared.graph;
}

std::vector<Removal> SeenByBothEnds(const LinkGraph& g, int a, int b) {
    std::vector<Removal> out;
    const int da = g.Digit(a), db = g.Digit(b);
    const CellSet ends = g.cells[a] | g.cells[b];
    if (da == db) {
        // At least one end holds the digit, so a square that sees both ends loses it.
        AddRemovals(out, g.s, (g.seen[a] & g.seen[b]).Minus(ends), da);
        return out;
    }
    if (IsGroup(a) && IsGroup(b)) return out;
    if (IsGroup(a) || IsGroup(b)) {
        // A candidate and a group of another digit whose squares all see it: the square keeps
        // its own digit or the group holds its digit, so the square loses the group's digit.
        const int single = IsGroup(a) ? b : a, group = IsGroup(a) ? a : b;
        const int c = single / 9, d = g.Digit(group);
        if (g.seen[group].Has(c) && (g.s.Cand(c) & Bit(d))) out.push_back({c, d});
        return out;
    }
    const int ca = a / 9, cb = b / 9;
    if (ca == cb) {
        AddRemovals(out, ca, static_cast<Mask>(g.s.Cand(ca) & ~Bit(da) & ~Bit(db)));
        return out;
    }
    // With 3 in ca and 5 in cb, ca cannot be 5: either it is 3, or cb is 5 and ca sees it.
    // Likewise cb cannot be 3.
    if (!Sees(ca, cb)) return out;
    if (g.s.Cand(ca) & Bit(db)) out.push_back({ca, db});
    if (g.s.Cand(cb) & Bit(da)) out.push_back({cb, da});
    SortRemovals(out);
    return out;
}

// Follows the cases of SeenByBothEnds without building a list, so a change to one must be made in
// the other.
bool SeesSomething(const LinkGraph& g, int a, int b) {
    const int da = g.Digit(a), db = g.Digit(b);
    // The ends need no subtracting here, since each seen set already leaves out its own node's
    // squares.
    if (da == db) return !(g.seen[a] & g.seen[b] & g.s.Where(da)).Empty();
    if (IsGroup(a) && IsGroup(b)) return false;
    if (IsGroup(a) || IsGroup(b)) {
        const int single = IsGroup(a) ? b : a, group = IsGroup(a) ? a : b;
        return g.seen[group].Has(single / 9) && (g.s.Cand(single / 9) & Bit(g.Digit(group)));
    }
    const int ca = a / 9, cb = b / 9;
    if (ca == cb) return (g.s.Cand(ca) & ~Bit(da) & ~Bit(db)) != 0;
    return Sees(ca, cb) && ((g.s.Cand(ca) & Bit(db)) || (g.s.Cand(cb) & Bit(da)));
}

}  // namespace Techniques
