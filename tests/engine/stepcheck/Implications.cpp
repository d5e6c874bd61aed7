// SPDX-License-Identifier: GPL-3.0-or-later
#include "Implications.h"

#include <algorithm>
#include <set>
#include <string>

namespace StepCheck {
namespace {

using Techniques::Link;
using Techniques::LinkKind;

// Reads the node's first square unchecked, so Shape must have accepted the nodes before this is
// used.
Removal Of(const Step& s, int n) {
    return {s.nodes[n].cells[0], s.nodes[n].digit};
}

std::string Said(const Step& s, int n) {
    const Removal r = Of(s, n);
    return "node " + std::to_string(n) + " (" + std::to_string(r.digit) + " in " +
           SquareName(r.cell) + (s.nodes[n].on ? " on)" : " off)");
}

// A true candidate strikes the other digits of its square and the same digit in the squares it
// sees. These are the two forms a weak link may take.
bool WeakHolds(const Removal& on, const Removal& off) {
    return (on.cell == off.cell && on.digit != off.digit) ||
           (on.digit == off.digit && Sees(on.cell, off.cell));
}

// The links into each node.
using Incoming = std::vector<std::vector<const Link*>>;

// What the links make of the nodes when one branch's assumption holds.
class Branch {
public:
    // Only this branch's own assumption starts as held. The grid, step and link lists are kept by
    // reference and must outlive the object.
    Branch(const Candidates& g, const Step& s, const Incoming& in, int branch)
        : g_(g), s_(s), in_(in), held_(s.nodes.size(), false) {
        held_[branch] = true;
    }

    bool Held(int n) const { return held_[n]; }
    const std::vector<bool>& All() const { return held_; }

    // Establishes nodes until none more follows.
    void Settle() {
        // Nodes only turn from not held to held, so the loop ends. It repeats because links may
        // run against the node order: if node 5 leads to node 3, node 3 is found one pass after
        // node 5.
        for (bool changed = true; changed;) {
            changed = false;
            for (int n = 0; n < static_cast<int>(s_.nodes.size()); ++n)
                if (!held_[n] && Follows(n)) changed = held_[n] = true;
        }
    }

    // The candidates the branch's held links strike into the on node `to`.
    std::set<std::pair<int, int>> StruckInto(int to) const {
        // Gathers over all strong links into `to`, because one struck candidate is often not
        // enough. Placing 7 in a square that holds 3, 5 and 7 takes one link from 3 off and
        // another from 5 off.
        std::set<std::pair<int, int>> out;
        for (const Link* l : in_[to])
            if (l->kind == LinkKind::Strong && held_[l->from] && !s_.nodes[l->from].on)
                out.insert({Of(s_, l->from).cell, Of(s_, l->from).digit});
        return out;
    }

    // The struck candidates leave nothing else in the square (house -1) or in the house.
    bool LastOf(int to, int house) const {
        const Removal t = Of(s_, to);
        const auto struck = StruckInto(to);
        if (house < 0) {
            // Candidates are read from the starting grid, so one that the branch has struck counts
            // only if it has a strong link into `to`.
            for (int d = 1; d <= 9; ++d)
                if (d != t.digit && g_.Has(t.cell, d) && !struck.count({t.cell, d})) return false;
            return true;
        }
        for (int c : g_.CellsWith(house, t.digit))
            if (c != t.cell && !struck.count({c, t.digit})) return false;
        return true;
    }

    // The houses in which the strong link's struck candidate leaves `to` the last place.
    bool StrongHolds(const Link& l) const {
        // Two digits of one square are judged by that square; one digit in two squares by each
        // house they share. Two different digits in different squares can make no strong link.
        const Removal from = Of(s_, l.from), to = Of(s_, l.to);
        if (from.cell == to.cell) return from.digit != to.digit && LastOf(l.to, -1);
        if (from.digit != to.digit) return false;
        for (int h : CommonHouses({from.cell, to.cell}))
            if (LastOf(l.to, h)) return true;
        return false;
    }

private:
    bool Follows(int n) const {
        for (const Link* l : in_[n]) {
            if (!held_[l->from]) continue;
            // A weak link stands alone, while a strong one is judged with the other held strong
            // links into the same node. One link that holds is enough to establish the node.
            if (l->kind == LinkKind::Weak ? WeakHolds(Of(s_, l->from), Of(s_, n)) : StrongHolds(*l))
                return true;
        }
        return false;
    }

    const Candidates& g_;
    const Step& s_;
    const Incoming& in_;
    std::vector<bool> held_;
};

// Checks the form only, not whether a link is true on the grid. The nodes come first because the
// link messages read them through Said.
Verdict Shape(const Candidates& g, const Step& s, int branches, int conclusion) {
    const int count = static_cast<int>(s.nodes.size());
    // A conclusion of -1 passes, since CheckContradiction has no conclusion node.
    if (branches < 1 || branches > count || conclusion >= count) return "no branch to follow";
    for (int n = 0; n < count; ++n) {
        const auto& node = s.nodes[n];
        if (node.cells.size() != 1 || node.cells[0] < 0 || node.cells[0] > 80 || node.digit < 1 ||
            node.digit > 9)
            return "a forcing chain's nodes are single candidates";
        if (!g.Has(node.cells[0], node.digit)) return Said(s, n) + " is not a candidate";
    }
    for (const Link& l : s.links) {
        if (l.from < 0 || l.from >= count || l.to < 0 || l.to >= count || l.from == l.to)
            return "a link to no node";
        // The first `branches` nodes are assumptions. A link into one would let another branch
        // establish it and mix the cases.
        if (l.to < branches) return "a link leads back into the assumption " + Said(s, l.to);
        const bool fromOn = s.nodes[l.from].on, toOn = s.nodes[l.to].on;
        if (l.kind == LinkKind::Weak && !(fromOn && !toOn))
            return "a weak link from " + Said(s, l.from) + " to " + Said(s, l.to) +
                   " does not go from a placed candidate to a struck one";
        if (l.kind == LinkKind::Strong && !(!fromOn && toOn))
            return "a strong link from " + Said(s, l.from) + " to " + Said(s, l.to) +
                   " does not go from a struck candidate to a placed one";
    }
    return {};
}

}  // namespace

Verdict FollowLinks(const Candidates& g, const Step& s, int branches, int conclusion,
                    Established& established) {
    if (Verdict v = Shape(g, s, branches, conclusion); !v.empty()) return v;
    const int count = static_cast<int>(s.nodes.size());
    // Holds pointers into s.links, and the branches below refer to this list, so it is complete
    // before the first branch is built.
    Incoming in(count);
    for (const Link& l : s.links)
        in[l.to].push_back(&l);
    // A branch may go on from what it has established, the conclusion included; a node counts
    // in every branch whose links reach it.
    std::vector<Branch> followed;
    for (int b = 0; b < branches; ++b) {
        followed.emplace_back(g, s, in, b);
        followed.back().Settle();
    }
    // Settle needs just one good link per node, so a bad link beside it would go unseen there.
    // This loop makes each link hold by itself: its start is held in some branch, and a strong
    // link is the last place in a branch that holds its start.
    for (const Link& l : s.links) {
        const std::string what = " link from " + Said(s, l.from) + " to " + Said(s, l.to);
        if (std::none_of(followed.begin(), followed.end(),
                         [&](const Branch& b) { return b.Held(l.from); }))
            return "the" + what + " starts from what no branch gives";
        if (l.kind == LinkKind::Weak && !WeakHolds(Of(s, l.from), Of(s, l.to)))
            return "the weak" + what + ": the two candidates do not see each other";
        if (l.kind == LinkKind::Strong &&
            std::none_of(followed.begin(), followed.end(),
                         [&](const Branch& b) { return b.Held(l.from) && b.StrongHolds(l); }))
            return "the strong" + what +
                   ": the candidate is not the last of its square or of a house";
    }
    // The assumptions hold by definition, so the test starts after them. A stray node that no link
    // reaches is refused here.
    for (int n = branches; n < count; ++n)
        if (std::none_of(followed.begin(), followed.end(),
                         [&](const Branch& b) { return b.Held(n); }))
            return Said(s, n) + " follows from no branch";
    // Filled only once links and nodes have passed, with one entry per branch in branch order, so
    // held[b] belongs to node b.
    established.clear();
    for (int b = 0; b < branches; ++b) {
        if (conclusion >= 0 && !followed[b].Held(conclusion))
            return "the branch " + Said(s, b) + " does not reach the conclusion";
        established.push_back(followed[b].All());
    }
    return {};
}

bool StruckIn(const Candidates& g, const Step& s, const std::vector<bool>& established,
              const Removal& r) {
    // A candidate the grid no longer has needs no link to strike it.
    if (!g.Has(r.cell, r.digit)) return true;
    // Only an off node counts. What an on node would strike must be stated by a weak link to an
    // off node of its own.
    for (std::size_t n = 0; n < s.nodes.size(); ++n)
        if (established[n] && !s.nodes[n].on && Of(s, static_cast<int>(n)) == r) return true;
    return false;
}

bool LeavesAHole(const Candidates& g, const Step& s, const std::vector<bool>& established) {
    for (int c = 0; c < 81; ++c) {
        if (g.Value(c) != 0) continue;
        // Stays true until some candidate of the square is not struck, so a square left with none
        // counts as a hole.
        bool all = true;
        Squares::ForEachDigit(g.Of(c), [&](int d) {
            all = all && StruckIn(g, s, established, {c, d});
        });
        if (all) return true;
    }
    for (int h = 0; h < Squares::HouseCount; ++h)
        for (int d = 1; d <= 9; ++d) {
            if (g.PlacedIn(h, d)) continue;
            const auto places = g.CellsWith(h, d);
            // Also true when the digit has no places at all, which is a hole without any help from
            // the links.
            if (std::all_of(places.begin(), places.end(), [&](int c) {
                    return StruckIn(g, s, established, {c, d});
                }))
                return true;
        }
    return false;
}

}  // namespace StepCheck
