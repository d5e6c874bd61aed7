// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/techniques/Links.h"

namespace Techniques {

namespace {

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
int ColSegment(int cell) {
    return 27 + Squares::ColOf(cell) * 3 + Squares::RowOf(cell) / 3;
}

int CandidateNode(int cell, int digit) {
    return cell * 9 + digit - 1;
}
int GroupNode(int segment, int digit) {
    return CandidateNodes + segment * 9 + digit - 1;
}

bool SubsetOf(const CellSet& a, const CellSet& b) {
    return a.Minus(b).Empty();
}

}  // namespace

LinkGraph::LinkGraph(const Search& search, bool withGroups)
    : s(search),
      groups(withGroups),
      cells(NodeCount),
      strong_(NodeCount),
      weak_(NodeCount),
      known_(NodeCount, 0) {
    for (int c = 0; c < 81; ++c)
        Squares::ForEachDigit(s.Cand(c), [&](int d) { cells[CandidateNode(c, d)].Add(c); });
    if (!groups) return;
    for (int seg = 0; seg < Segments; ++seg)
        for (int d = 1; d <= 9; ++d)
            if (const CellSet g = SegmentSets()[seg] & s.Where(d); g.Count() >= 2) {
                cells[GroupNode(seg, d)] = g;
                groupNodes_[d - 1].push_back(GroupNode(seg, d));
            }
}

int LinkGraph::Digit(int node) const {
    return node % 9 + 1;
}

namespace {

// The node made of the places `rest` of a digit inside house h, or -1 when they are not one.
int NodeOf(const LinkGraph& g, const CellSet& rest, int digit, int house) {
    const int n = rest.Count();
    if (n == 1) return CandidateNode(rest.Cells()[0], digit);
    if (n < 2 || !g.groups) return -1;
    const int first = rest.Cells()[0];
    for (int seg : {RowSegment(first), ColSegment(first)}) {
        const CellSet segment = SegmentSets()[seg];
        if (!SubsetOf(segment, HouseSet(house))) continue;
        if (SubsetOf(rest, segment) && g.cells[GroupNode(seg, digit)] == rest)
            return GroupNode(seg, digit);
    }
    return -1;
}

}  // namespace

const std::vector<int>& LinkGraph::Strong(int node) const {
    if (!(known_[node] & 1)) {
        FindStrong(node, strong_[node]);
        known_[node] |= 1;
    }
    return strong_[node];
}

const std::vector<int>& LinkGraph::Weak(int node) const {
    if (!(known_[node] & 2)) {
        FindWeak(node, weak_[node]);
        known_[node] |= 2;
    }
    return weak_[node];
}

void LinkGraph::FindStrong(int node, std::vector<int>& out) const {
    out.clear();
    const int d = Digit(node);
    const CellSet& mine = cells[node];
    if (node < CandidateNodes) {
        const int c = node / 9;
        if (Squares::BitCount(s.Cand(c)) == 2)
            out.push_back(
                CandidateNode(c, Squares::LowDigit(static_cast<Mask>(s.Cand(c) & ~Bit(d)))));
    }
    const int first = mine.Cells()[0];
    for (int h : {Squares::RowHouse(first), Squares::ColHouse(first), Squares::BlockHouse(first)}) {
        const CellSet house = HouseSet(h);
        if (!SubsetOf(mine, house)) continue;
        const CellSet rest = (house & s.Where(d)).Minus(mine);
        if (const int other = NodeOf(*this, rest, d, h); other >= 0) out.push_back(other);
    }
}

void LinkGraph::FindWeak(int node, std::vector<int>& out) const {
    out.clear();
    const int d = Digit(node);
    const CellSet& mine = cells[node];
    if (node < CandidateNodes) {
        const int c = node / 9;
        Squares::ForEachDigit(static_cast<Mask>(s.Cand(c) & ~Bit(d)),
                              [&](int e) { out.push_back(CandidateNode(c, e)); });
    }
    const CellSet seen = SeenByAll(mine);
    (seen & s.Where(d)).ForEach([&](int c) { out.push_back(CandidateNode(c, d)); });
    if (!groups) return;
    for (int other : groupNodes_[d - 1])
        if (SubsetOf(cells[other], seen)) out.push_back(other);
}

bool LinkGraph::WeakBetween(int a, int b) const {
    if (a == b) return false;
    if (Digit(a) == Digit(b))
        return (cells[a] & cells[b]).Empty() && SubsetOf(cells[b], SeenByAll(cells[a]));
    return a < CandidateNodes && b < CandidateNodes && a / 9 == b / 9;
}

int LinkGraph::StrongHouse(int a, int b) const {
    if (Digit(a) != Digit(b)) return -1;
    const CellSet both = cells[a] | cells[b];
    for (int h = 0; h < 27; ++h)
        if (SubsetOf(both, HouseSet(h)) && (HouseSet(h) & s.Where(Digit(a))) == both) return h;
    return -1;
}

Node LinkGraph::ToNode(int node, bool on) const {
    return Node{Digit(node), cells[node].Cells(), on};
}

std::vector<Removal> SeenByBothEnds(const LinkGraph& g, int a, int b) {
    std::vector<Removal> out;
    const int da = g.Digit(a), db = g.Digit(b);
    const CellSet ends = g.cells[a] | g.cells[b];
    if (da == db) {
        const CellSet seen = SeenByAll(g.cells[a]) & SeenByAll(g.cells[b]);
        AddRemovals(out, g.s, seen.Minus(ends), da);
        return out;
    }
    if (a >= CandidateNodes || b >= CandidateNodes) return out;
    const int ca = a / 9, cb = b / 9;
    if (ca == cb) {
        AddRemovals(out, ca, static_cast<Mask>(g.s.Cand(ca) & ~Bit(da) & ~Bit(db)));
        return out;
    }
    if (!Sees(ca, cb)) return out;
    if (g.s.Cand(ca) & Bit(db)) out.push_back({ca, db});
    if (g.s.Cand(cb) & Bit(da)) out.push_back({cb, da});
    SortRemovals(out);
    return out;
}

}  // namespace Techniques
