// SPDX-License-Identifier: GPL-3.0-or-later
#include "Chains.h"

#include <algorithm>

namespace StepCheck {
namespace {

// Compares squares only and ignores the digits; the link tests call it once the digits are known
// to be equal.
bool Disjoint(const ChainNode& a, const ChainNode& b) {
    for (int c : a.cells)
        if (std::find(b.cells.begin(), b.cells.end(), c) != b.cells.end()) return false;
    return true;
}

bool OneSquare(const ChainNode& a, const ChainNode& b) {
    return a.cells.size() == 1 && b.cells.size() == 1 && a.cells[0] == b.cells[0];
}

bool InNode(int cell, int digit, const ChainNode& n) {
    return n.digit == digit && std::find(n.cells.begin(), n.cells.end(), cell) != n.cells.end();
}

// The links read from node 0 to the last, one after the other, alternating in value.
Verdict PathShape(const Chain& c) {
    if (c.nodes.size() < 2) return "a chain needs two nodes";
    // Only too few links are refused here, because a loop has one more than a chain: four nodes
    // take three links in a chain and four in a loop. The callers test the exact number.
    if (c.links.size() + 1 < c.nodes.size()) return "the chain's links do not join its nodes";
    for (std::size_t i = 0; i + 1 < c.nodes.size(); ++i)
        if (c.links[i].from != static_cast<int>(i) || c.links[i].to != static_cast<int>(i + 1))
            return "link " + std::to_string(i) + " does not join nodes " + std::to_string(i) +
                   " and " + std::to_string(i + 1);
    if (c.nodes.front().on) return "the chain's first node is not assumed false";
    if (!c.nodes.back().on) return "the chain's last node does not come out true";
    return {};
}

// Relies on at least one of the two nodes being true, so a candidate that conflicts with both is
// false either way. The nodes' own candidates are left out.
void MarkConflicts(const Candidates& g, const ChainNode& a, const ChainNode& b, Eliminations& e) {
    for (int cell = 0; cell < 81; ++cell)
        Squares::ForEachDigit(g.Of(cell), [&](int d) {
            if (!InNode(cell, d, a) && !InNode(cell, d, b) && Conflicts(cell, d, a) &&
                Conflicts(cell, d, b))
                e[cell] |= Squares::DigitBit(d);
        });
}

}  // namespace

Verdict CheckNode(const Candidates& g, const ChainNode& n) {
    if (n.digit < 1 || n.digit > 9 || n.cells.empty()) return "an empty node";
    // The range is tested before Has indexes the square, and again in the message so that
    // SquareName gets a valid square.
    for (int c : n.cells)
        if (c < 0 || c > 80 || !g.Has(c, n.digit))
            return std::to_string(n.digit) + " is not a candidate of " +
                   (c >= 0 && c <= 80 ? SquareName(c) : std::string("a square out of range"));
    if (n.cells.size() > 1 && CommonHouses(n.cells).empty())
        return "a group of " + std::to_string(n.digit) + " spread over several houses";
    return {};
}

bool StrongLink(const Candidates& g, const ChainNode& a, const ChainNode& b) {
    // Two digits are strongly linked only when the square's candidates are exactly those two; a
    // third candidate would let both be false.
    if (a.digit != b.digit)
        return OneSquare(a, b) && g.Value(a.cells[0]) == 0 &&
               g.Of(a.cells[0]) == (Squares::DigitBit(a.digit) | Squares::DigitBit(b.digit));
    if (!Disjoint(a, b)) return false;
    std::vector<int> both = a.cells;
    both.insert(both.end(), b.cells.begin(), b.cells.end());
    // CellsWith lists squares in ascending order, so the merged list must be sorted for the
    // comparison to work. Equality means the house has no other place for the digit, so one of the
    // nodes must hold it.
    std::sort(both.begin(), both.end());
    for (int h : CommonHouses(both))
        if (g.CellsWith(h, a.digit) == both) return true;
    return false;
}

// Needs no candidates: different digits exclude each other only as single nodes in one square, and
// equal digits only when every square of one node sees every square of the other.
bool WeakLink(const Candidates&, const ChainNode& a, const ChainNode& b) {
    if (a.digit != b.digit) return OneSquare(a, b);
    if (!Disjoint(a, b)) return false;
    for (int x : a.cells)
        for (int y : b.cells)
            if (!Sees(x, y)) return false;
    return true;
}

bool Conflicts(int cell, int digit, const ChainNode& n) {
    if (n.digit != digit) return n.cells.size() == 1 && n.cells[0] == cell;
    // A candidate must see the whole group, because any of its squares may be the true one. Sees
    // is false for a square and itself, so a member never conflicts with its own group.
    return std::all_of(n.cells.begin(), n.cells.end(), [&](int c) { return Sees(c, cell); });
}

Verdict CheckLinks(const Candidates& g, const Chain& c) {
    // Nodes are checked before links, so the link tests work on valid squares and real candidates.
    for (const ChainNode& n : c.nodes)
        if (Verdict v = CheckNode(g, n); !v.empty()) return v;
    const int count = static_cast<int>(c.nodes.size());
    for (const ChainLink& l : c.links) {
        if (l.from < 0 || l.from >= count || l.to < 0 || l.to >= count || l.from == l.to)
            return "a link to no node";
        const ChainNode& a = c.nodes[l.from];
        const ChainNode& b = c.nodes[l.to];
        const std::string which = std::to_string(l.from) + "-" + std::to_string(l.to);
        if (l.strong) {
            if (!StrongLink(g, a, b)) return "link " + which + " is not a strong link";
            // If the node before is false, a strong link makes the next one true; a weak link
            // carries true to false. These tests tie the on flags to the kind of link, so strong
            // and weak must alternate along the path.
            if (a.on || !b.on) return "strong link " + which + " does not go from false to true";
        } else {
            if (!WeakLink(g, a, b)) return "link " + which + " is not a weak link";
            if (!a.on || b.on) return "weak link " + which + " does not go from true to false";
        }
    }
    return {};
}

Verdict ChainEliminations(const Candidates& g, const Chain& c, Eliminations& out) {
    if (Verdict v = PathShape(c); !v.empty()) return v;
    if (c.links.size() + 1 != c.nodes.size()) return "a chain has one link less than nodes";
    if (Verdict v = CheckLinks(g, c); !v.empty()) return v;
    // `out` is written only after every check has passed. Assuming the first node false makes the
    // last one true, so one of the two ends holds.
    MarkConflicts(g, c.nodes.front(), c.nodes.back(), out);
    return {};
}

Verdict LoopEliminations(const Candidates& g, const Chain& c, Eliminations& out) {
    if (Verdict v = PathShape(c); !v.empty()) return v;
    if (c.links.size() != c.nodes.size()) return "a loop has as many links as nodes";
    const ChainLink& back = c.links.back();
    // The last node is true and the first false, so the closing link has to be weak, carrying true
    // back to false.
    if (back.from != static_cast<int>(c.nodes.size()) - 1 || back.to != 0 || back.strong)
        return "the loop does not close with a weak link back to its first node";
    if (Verdict v = CheckLinks(g, c); !v.empty()) return v;
    // Round a closed loop the nodes are alternately true and false in one of two ways, so each
    // link, weak ones included, has exactly one true end. Each link can therefore rule out
    // candidates as the two ends of a chain do.
    for (const ChainLink& l : c.links)
        MarkConflicts(g, c.nodes[l.from], c.nodes[l.to], out);
    return {};
}

bool SingleDigit(const Chain& c) {
    return std::all_of(c.nodes.begin(), c.nodes.end(),
                       [&](const ChainNode& n) { return n.digit == c.nodes.front().digit; });
}

bool PlainNodes(const Chain& c) {
    return std::all_of(c.nodes.begin(), c.nodes.end(),
                       [](const ChainNode& n) { return n.cells.size() == 1; });
}

// Weak links are passed over. The node numbers are used as indexes without a test, so the links
// must already be known to be in range.
bool BivalueStrong(const Chain& c) {
    return std::all_of(c.links.begin(), c.links.end(), [&](const ChainLink& l) {
        return !l.strong || OneSquare(c.nodes[l.from], c.nodes[l.to]);
    });
}

}  // namespace StepCheck
