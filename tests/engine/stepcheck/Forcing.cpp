// SPDX-License-Identifier: GPL-3.0-or-later
#include "Forcing.h"

#include "Implications.h"

#include <algorithm>
#include <optional>

namespace StepCheck {
namespace {

using Squares::DigitBit;

// Finds a dead end only through missing places: an empty square without candidates, or a digit
// that a house neither holds nor has room for.
bool Broken(const Candidates& g) {
    for (int c = 0; c < 81; ++c)
        if (g.Value(c) == 0 && g.Of(c) == 0) return true;
    for (int h = 0; h < Squares::HouseCount; ++h)
        for (int d = 1; d <= 9; ++d)
            if (!g.PlacedIn(h, d) && g.CountIn(h, d) == 0) return true;
    return false;
}

// A square with one candidate left, else a digit with one place left in a house.
std::optional<Removal> NextSingle(const Candidates& g) {
    // Squares are scanned before houses, so a naked single is taken ahead of a hidden one. Follow
    // calls this only after Broken has come out false.
    for (int c = 0; c < 81; ++c)
        if (g.Value(c) == 0 && Squares::BitCount(g.Of(c)) == 1)
            return Removal{c, Squares::LowDigit(g.Of(c))};
    for (int h = 0; h < Squares::HouseCount; ++h)
        for (int d = 1; d <= 9; ++d)
            if (!g.PlacedIn(h, d) && g.CountIn(h, d) == 1) return Removal{g.CellsWith(h, d)[0], d};
    return std::nullopt;
}

// A placed digit may no longer be listed as a candidate, so the square's value is tested too.
// Without that, a branch that places the digit could count as ruling it out.
bool Gone(const Candidates& g, int cell, int digit) {
    return !g.Has(cell, digit) && g.Value(cell) != digit;
}

// The assumptions a forcing step of the kind may start from, for the square or house given.
std::vector<Removal> Roots(const Candidates& g, ForcingKind kind, int where, int digit) {
    std::vector<Removal> out;
    if (kind == ForcingKind::Cell)
        Squares::ForEachDigit(g.Of(where), [&](int d) { out.push_back({where, d}); });
    else
        for (int c : g.CellsWith(where, digit))
            out.push_back({c, digit});
    return out;
}

// Also used with the step's own branches as the list, to ask whether a root was named.
bool IsRoot(const std::vector<Removal>& roots, int cell, int digit) {
    return std::find(roots.begin(), roots.end(), Removal{cell, digit}) != roots.end();
}

std::string Said(const Removal& r) {
    return std::to_string(r.digit) + " in " + SquareName(r.cell);
}

// The step's branches: the leading nodes no link leads to. The node after them is the
// conclusion, the step's placement or its first removal.
Verdict ReadShape(const Step& s, std::vector<Removal>& branches, int& conclusion) {
    // Node and link ranges are checked before anything is indexed, so the code below can use
    // cells[0] and the link ends directly.
    const int count = static_cast<int>(s.nodes.size());
    for (const auto& n : s.nodes)
        if (n.cells.size() != 1 || n.cells[0] < 0 || n.cells[0] > 80 || n.digit < 1 || n.digit > 9)
            return "a forcing chain's nodes are single candidates";
    for (const auto& l : s.links)
        if (l.from < 0 || l.from >= count || l.to < 0 || l.to >= count || l.from == l.to)
            return "a link to no node";
    auto linkedTo = [&](int n) {
        return std::any_of(s.links.begin(), s.links.end(),
                           [&](const auto& l) { return l.to == n; });
    };
    conclusion = 0;
    // If nodes 0 and 1 have no link into them and node 2 has one, the branches are 0 and 1 and the
    // conclusion is 2. An empty node list ends with conclusion == count == 0 and is refused below.
    while (conclusion < count && !linkedTo(conclusion)) {
        if (!s.nodes[conclusion].on) return "a branch that starts from a struck candidate";
        branches.push_back({s.nodes[conclusion].cells[0], s.nodes[conclusion].digit});
        ++conclusion;
    }
    if (conclusion == count) return "no conclusion node";
    const auto& c = s.nodes[conclusion];
    const Removal said{c.cells[0], c.digit};
    const bool placement = s.placeCell >= 0;
    // A placement needs an on node that equals the placed candidate; a step without one needs an
    // off node that equals its first removal.
    if (placement ? !(c.on && said == Removal{s.placeCell, s.placeDigit})
                  : (c.on || s.removals.empty() || s.removals.front() != said))
        return "the conclusion node is not the step's placement or its first removal";
    return {};
}

// Every branch's links reach every removal and the placement, not only the conclusion node.
Verdict CheckLinks(const Candidates& g, const Step& s, int branches, int conclusion) {
    Established held;
    // The placement needs no loop of its own: ReadShape has matched it to the conclusion node, and
    // FollowLinks demands that node in each branch.
    if (Verdict v = FollowLinks(g, s, branches, conclusion, held); !v.empty()) return v;
    for (int b = 0; b < branches; ++b)
        for (const Removal& r : s.removals)
            if (!StruckIn(g, s, held[b], r))
                return "the links of the branch " + Said({s.nodes[b].cells[0], s.nodes[b].digit}) +
                       " do not strike " + Said(r);
    return {};
}

// Tests the step twice over: first by following each root with singles, then by the step's own
// links. The first part shows that the conclusion is true, the second that the links given explain
// it.
Verdict CheckBranches(const Candidates& g, const Step& s, ForcingKind kind) {
    std::vector<Removal> branches;
    int conclusion = 0;
    if (Verdict v = ReadShape(s, branches, conclusion); !v.empty()) return v;
    if (branches.size() < 2) return "forcing from a square or a house needs two branches or more";
    const Removal first = branches.front();
    int where = first.cell;
    if (kind == ForcingKind::Unit) {
        if (s.houses.size() != 1 || s.houses[0] < 0 || s.houses[0] >= Squares::HouseCount)
            return "a unit forcing names its one house";
        where = s.houses[0];
    }
    // The first branch fixes the square or the digit, and the other branches must then be among
    // its roots. A branch from another square or with another digit fails there.
    const auto roots = Roots(g, kind, where, first.digit);
    for (const Removal& b : branches)
        if (!IsRoot(roots, b.cell, b.digit))
            return "the branch " + Said(b) +
                   (kind == ForcingKind::Cell ? " is not a candidate of the square"
                                              : " is not a place of the digit in the house");
    for (std::size_t i = 0; i < branches.size(); ++i)
        for (std::size_t j = i + 1; j < branches.size(); ++j)
            if (branches[i] == branches[j]) return "the branch " + Said(branches[i]) + " twice";
    std::vector<Branch> followed;
    // The roots cover all possibilities, so one may be left out only if it is impossible. With
    // candidates 2, 5 and 8 and branches on 2 and 5, placing 8 must break the grid. A limit of 81
    // singles is no real limit on 81 squares.
    for (const Removal& r : roots) {
        Branch b = Follow(g, r.cell, r.digit, true, 81);
        const bool listed = IsRoot(branches, r.cell, r.digit);
        if (!listed && !b.broken)
            return "the branch " + Said(r) + " is left out but does not break the grid";
        // A listed branch that breaks has no say in the conclusion, since its assumption cannot be
        // true.
        if (listed && !b.broken) followed.push_back(std::move(b));
    }
    for (const Removal& r : s.removals) {
        if (IsRoot(roots, r.cell, r.digit))
            return "removes the branch candidate " + Said(r) + " itself";
        for (const Branch& b : followed)
            if (!Gone(b.grid, r.cell, r.digit))
                return "removal " + Said(r) + " does not follow from every branch";
    }
    if (s.placeCell >= 0)
        for (const Branch& b : followed)
            if (b.grid.Value(s.placeCell) != s.placeDigit)
                return "placement " + Said({s.placeCell, s.placeDigit}) +
                       " does not follow from every branch";
    return CheckLinks(g, s, static_cast<int>(branches.size()), conclusion);
}

Verdict CheckContradiction(const Candidates& g, const Step& s) {
    if (s.nodes.empty() || s.nodes[0].cells.size() != 1) return "no supposition";
    const auto& n = s.nodes[0];
    const Removal supposed{n.cells[0], n.digit};
    if (supposed.cell < 0 || supposed.cell > 80 || !g.Has(supposed.cell, supposed.digit))
        return "the supposition is not a candidate";
    // The supposition must fail by singles before the step's own links are looked at.
    if (!Follow(g, supposed.cell, supposed.digit, n.on, 81).broken)
        return "the supposition " + Said(supposed) + (n.on ? " placed" : " struck") +
               " leads to no contradiction";
    // A candidate that fails when placed is removed, and one that fails when struck is placed. The
    // step must do just that one thing.
    const bool sound = n.on ? s.placeCell < 0 && s.removals.size() == 1 && s.removals[0] == supposed
                            : s.removals.empty() && Removal{s.placeCell, s.placeDigit} == supposed;
    if (!sound) return "the step does not follow from the supposition, its opposite does";
    // With a limit of 0 Follow places no single, so the assumption alone must leave a square or a
    // house's digit without a place.
    if (s.links.empty())
        return Follow(g, supposed.cell, supposed.digit, n.on, 0).broken
                   ? Verdict{}
                   : "the supposition has no links but does not break the grid at once";
    // One branch and no conclusion node, hence the -1. The links must then empty a square or a
    // house by themselves.
    Established held;
    if (Verdict v = FollowLinks(g, s, 1, -1, held); !v.empty()) return v;
    return LeavesAHole(g, s, held[0]) ? Verdict{}
                                      : "the links leave no square and no house without a place";
}

// A witness of a forcing step from the roots, or nothing.
Witness FromRoots(const Candidates& g, const std::vector<Removal>& roots, int maxSingles,
                  const std::string& from) {
    if (roots.size() < 2) return std::nullopt;
    std::vector<Branch> kept;
    for (const Removal& r : roots) {
        Branch b = Follow(g, r.cell, r.digit, true, maxSingles);
        // A branch that breaks within the limit drops out. One that would need more singles to
        // break stays and must agree with the others.
        if (!b.broken) kept.push_back(std::move(b));
    }
    // A single survivor would be a contradiction of the other roots, not a conclusion shared by
    // branches.
    if (kept.size() < 2) return std::nullopt;
    for (int c = 0; c < 81; ++c) {
        if (g.Value(c) != 0) continue;
        // The first branch proposes the digit and the others must match it. Roots are passed over,
        // and so is a square whose only candidate is already that digit, since it needs no
        // forcing.
        const int d = kept[0].grid.Value(c);
        if (d != 0 && !IsRoot(roots, c, d) && g.Of(c) != DigitBit(d) &&
            std::all_of(kept.begin(), kept.end(),
                        [&](const Branch& b) { return b.grid.Value(c) == d; }))
            return from + " places " + Said({c, d});
        for (int x = 1; x <= 9; ++x)
            if (g.Has(c, x) && !IsRoot(roots, c, x) &&
                std::all_of(kept.begin(), kept.end(),
                            [&](const Branch& b) { return Gone(b.grid, c, x); }))
                return from + " rules out " + Said({c, x});
    }
    return std::nullopt;
}

}  // namespace

// Works on the branch's own grid and leaves `g` as it was. `placed` counts the singles and not the
// assumption.
Branch Follow(const Candidates& g, int cell, int digit, bool place, int maxSingles) {
    Branch b{g};
    if (place)
        b.grid.Place(cell, digit);
    else
        b.grid.Strike(cell, digit);
    // The grid is tested before the limit, so `broken` is also right after the last allowed
    // single. With maxSingles 2 the test runs after the assumption, after the first single and
    // after the second.
    while (!(b.broken = Broken(b.grid)) && b.placed < maxSingles) {
        const auto single = NextSingle(b.grid);
        if (!single) break;
        b.grid.Place(single->cell, single->digit);
        ++b.placed;
    }
    return b;
}

Verdict CheckForcing(const Candidates& g, const Step& s, ForcingKind kind) {
    return kind == ForcingKind::Contradiction ? CheckContradiction(g, s)
                                              : CheckBranches(g, s, kind);
}

// Goes through squares or houses in index order and returns the first witness. For a
// contradiction, each candidate is tried placed and then struck.
Witness AnyForcing(const Candidates& g, ForcingKind kind, int maxSingles) {
    if (kind == ForcingKind::Contradiction) {
        for (int c = 0; c < 81; ++c)
            for (int d = 1; d <= 9; ++d)
                for (bool place : {true, false})
                    if (g.Has(c, d) && Follow(g, c, d, place, maxSingles).broken)
                        return "contradiction from " + Said({c, d}) +
                               (place ? " placed" : " struck");
        return std::nullopt;
    }
    if (kind == ForcingKind::Cell) {
        for (int c = 0; c < 81; ++c)
            if (g.Value(c) == 0)
                if (auto w = FromRoots(g, Roots(g, kind, c, 0), maxSingles,
                                       "cell forcing from " + SquareName(c)))
                    return w;
        return std::nullopt;
    }
    // A digit with fewer than two places in the house gives too few roots, and FromRoots returns
    // nothing for it.
    for (int h = 0; h < Squares::HouseCount; ++h)
        for (int d = 1; d <= 9; ++d)
            if (auto w = FromRoots(
                    g, Roots(g, kind, h, d), maxSingles,
                    "unit forcing from " + std::to_string(d) + " in house " + std::to_string(h)))
                return w;
    return std::nullopt;
}

}  // namespace StepCheck
