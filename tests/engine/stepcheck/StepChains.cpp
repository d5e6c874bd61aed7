// SPDX-License-Identifier: GPL-3.0-or-later
#include "StepChains.h"

#include <algorithm>

namespace StepCheck {
namespace {

using Squares::HouseKind;
using Squares::KindOf;

// The kinds of the houses where two squares are the digit's only places.
std::vector<HouseKind> StrongHouses(const Candidates& g, int a, int b, int d) {
    // Two squares can share a line and a block and be the digit's only places in both, so a list
    // comes back and callers ask whether the kind they need is in it.
    std::vector<HouseKind> out;
    // The pair is put in ascending order because it is compared whole with the house's list of
    // places. Equality means both squares hold the digit and no third one does.
    std::vector<int> both{std::min(a, b), std::max(a, b)};
    for (int h : CommonHouses(both))
        if (g.CellsWith(h, d) == both) out.push_back(KindOf(h));
    return out;
}

bool Has(const std::vector<HouseKind>& v, HouseKind k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}

// The common end of the chain checks. The chain's own verdict comes first, so a broken chain is
// reported as such before its removals are judged. A chain step must rule something out, place
// nothing, and list only removals found in `e`.
Verdict Conclude(const Candidates& g, const Step& s, const Chain& c, bool loop) {
    Eliminations e{};
    Verdict v = loop ? LoopEliminations(g, c, e) : ChainEliminations(g, c, e);
    if (!v.empty()) return v;
    if (s.placeCell >= 0) return "a chain that places a digit";
    if (!Any(e)) return "the chain rules nothing out";
    return RemovalsWithin(s, e);
}

}  // namespace

// Copies the step's nodes and links in order, so link indexes still point at the same nodes. Any
// link kind other than Strong becomes a weak link.
Chain ChainOf(const Step& s) {
    Chain c;
    for (const auto& n : s.nodes)
        c.nodes.push_back({n.digit, n.cells, n.on});
    for (const auto& l : s.links)
        c.links.push_back({l.from, l.to, l.kind == Techniques::LinkKind::Strong});
    return c;
}

// The nodes are read as top, base, base, top: the pairs 0-1 and 2-3 are the strong links, joined
// between 1 and 2. Conclude settles the logic, and the switch then asks only whether the houses
// fit the named shape.
Verdict CheckTwoLinks(const Candidates& g, const Step& s, TwoLinkShape shape) {
    const Chain c = ChainOf(s);
    if (c.nodes.size() != 4 || !SingleDigit(c) || !PlainNodes(c))
        return "not four squares of one digit";
    if (Verdict v = Conclude(g, s, c, false); !v.empty()) return v;
    const int d = c.nodes[0].digit;
    const auto first = StrongHouses(g, c.nodes[0].cells[0], c.nodes[1].cells[0], d);
    const auto second = StrongHouses(g, c.nodes[2].cells[0], c.nodes[3].cells[0], d);
    const int ba = c.nodes[1].cells[0], bb = c.nodes[2].cells[0];
    switch (shape) {
        case TwoLinkShape::Skyscraper: {
            // Both links must be strong in the same kind of line, with the bases on one crossing
            // line: pairs in rows 2 and 7, say, with both bases in column 1. A pair that is also
            // strong in its block still qualifies.
            const bool rows = Has(first, HouseKind::Row) && Has(second, HouseKind::Row) &&
                              Squares::ColOf(ba) == Squares::ColOf(bb);
            const bool cols = Has(first, HouseKind::Column) && Has(second, HouseKind::Column) &&
                              Squares::RowOf(ba) == Squares::RowOf(bb);
            if (!rows && !cols) return "the two strong links are not parallel lines on one base";
            break;
        }
        case TwoLinkShape::Kite: {
            // Either link may be the row, since a step can be written from either end.
            const bool rowCol = (Has(first, HouseKind::Row) && Has(second, HouseKind::Column)) ||
                                (Has(first, HouseKind::Column) && Has(second, HouseKind::Row));
            if (!rowCol || Squares::BlockOf(ba) != Squares::BlockOf(bb))
                return "not a row and a column joined in one block";
            break;
        }
        // A turbot fish asks nothing beyond four squares of one digit and a chain that concludes.
        case TwoLinkShape::Turbot:
            break;
    }
    return {};
}

Verdict CheckEmptyRectangle(const Candidates& g, const Step& s) {
    const Chain c = ChainOf(s);
    if (!SingleDigit(c)) return "an empty rectangle is about one digit";
    // Some node is a group of squares inside one block.
    const bool grouped = std::any_of(c.nodes.begin(), c.nodes.end(), [](const ChainNode& n) {
        const auto houses = CommonHouses(n.cells);
        return n.cells.size() > 1 &&
               std::any_of(houses.begin(), houses.end(), [](int h) { return h >= 18; });
    });
    if (!grouped) return "no group of the block in the chain";
    return Conclude(g, s, c, false);
}

Verdict CheckXChain(const Candidates& g, const Step& s) {
    const Chain c = ChainOf(s);
    if (!SingleDigit(c)) return "an X-chain is about one digit";
    return Conclude(g, s, c, false);
}

Verdict CheckXYChain(const Candidates& g, const Step& s) {
    const Chain c = ChainOf(s);
    if (!PlainNodes(c) || !BivalueStrong(c))
        return "an XY-chain's strong links are inside squares of two candidates";
    return Conclude(g, s, c, false);
}

// No demand on digits or node shapes here: the links and what they rule out decide.
Verdict CheckAic(const Candidates& g, const Step& s) {
    return Conclude(g, s, ChainOf(s), false);
}

Verdict CheckNiceLoop(const Candidates& g, const Step& s) {
    return Conclude(g, s, ChainOf(s), true);
}

// For steps judged by their own pattern that may carry a chain as well. A failure of the pattern
// is returned unchanged, and a step without nodes has nothing more to check. Otherwise the links
// are checked too, and the prefix tells a reader that the chain failed, not the pattern.
Verdict WithChain(const Candidates& g, const Step& s, Verdict own) {
    if (!own.empty() || s.nodes.empty()) return own;
    Verdict v = CheckLinks(g, ChainOf(s));
    return v.empty() ? v : "its chain: " + v;
}

}  // namespace StepCheck
