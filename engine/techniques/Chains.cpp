// SPDX-License-Identifier: GPL-3.0-or-later
// Chains: alternating strong and weak links from a candidate that would be false to one that is
// then true; whatever sees both ends goes. The short single-digit ones have names of their own.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Links.h"
#include "engine/techniques/Shared.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;

namespace {

enum class Kind { X, XY, Loop, Any };

struct Mode {
    Kind kind;
    int digit = 0;  // X-chains: the one digit
    int most = 0;   // nodes at most
};

template <Kind K>
bool Allowed(const LinkGraph& g, const Mode& m, int from, int to, bool strong) {
    if constexpr (K == Kind::X) {
        return g.Digit(to) == m.digit;
    } else if constexpr (K == Kind::XY) {
        // Strong inside a square of two candidates, weak between squares on one digit.
        if (IsGroup(to)) return false;
        if (strong) return g.Digit(to) != g.Digit(from);
        return g.Digit(to) == g.Digit(from) && g.s.Bivalue().Has(to / 9);
    } else {
        return true;
    }
}

// The chain as a step: nodes alternately false and true from the first, links strong then weak.
Step ChainStep(Technique t, const LinkGraph& g, const std::vector<int>& path, bool loop) {
    Step step = Make(t);
    CellSet cells;
    for (std::size_t i = 0; i < path.size(); ++i) {
        step.nodes.push_back(g.ToNode(path[i], i % 2 == 1));
        cells = cells | g.cells[path[i]];
        step.digits = static_cast<Mask>(step.digits | Bit(g.Digit(path[i])));
        if (i)
            step.links.push_back({static_cast<int>(i) - 1, static_cast<int>(i),
                                  i % 2 == 1 ? LinkKind::Strong : LinkKind::Weak});
    }
    if (loop) step.links.push_back({static_cast<int>(path.size()) - 1, 0, LinkKind::Weak});
    step.cells = cells.Cells();
    SetLength(step, static_cast<int>(path.size()));
    return step;
}

bool Simple(const LinkGraph& g, std::span<const int> path) {
    for (std::size_t i = 0; i < path.size(); ++i)
        for (std::size_t j = i + 1; j < path.size(); ++j)
            if (path[i] == path[j] || (g.Digit(path[i]) == g.Digit(path[j]) &&
                                       !(g.cells[path[i]] & g.cells[path[j]]).Empty()))
                return false;
    return true;
}

std::vector<Removal> Outside(std::vector<Removal> removals, const std::vector<int>& path) {
    std::erase_if(removals, [&](const Removal& r) {
        for (int n : path)
            if (n < CandidateNodes && n == r.cell * 9 + r.digit - 1) return true;
        return false;
    });
    return removals;
}

// What a continuous loop removes: each weak link holds exactly one true end.
std::vector<Removal> LoopRemovals(const LinkGraph& g, const std::vector<int>& path) {
    std::vector<Removal> out;
    for (std::size_t i = 1; i < path.size(); i += 2) {
        const int u = path[i], v = path[(i + 1) % path.size()];
        for (const Removal& r : SeenByBothEnds(g, u, v))
            out.push_back(r);
    }
    SortRemovals(out);
    return Outside(out, path);
}

// What one breadth-first search looks for: the shortest chain of a kind, at most `most` nodes.
struct Goal {
    Technique technique;
    Kind kind;
    int most;
    std::optional<Step> best = std::nullopt;
    int bestLength = most + 1;
};

// Breadth first from every start: for each goal, the chain with fewest nodes that removes
// something. Goals on the same links (loops and chains with groups) share one search: a state
// counts for a goal while the goal's own search, alone, would have reached it.
template <Kind K>
void ShortestChains(const Search& s, std::span<Goal> goals, const Mode& m) {
    // Chains of one digit and XY-chains walk candidates only.
    constexpr bool groups = K == Kind::Any || K == Kind::Loop;
    const LinkGraph& g = GraphOf(s);
    std::vector<int> parent(NodeCount * 2), depth(NodeCount * 2, 0);
    std::vector<int> queue(NodeCount * 2);
    std::vector<int> stamp(NodeCount * 2, -1);
    std::vector<int> path;
    std::array<bool, 2> active{};
    for (int a : g.Nodes()) {
        if (!groups && IsGroup(a)) continue;
        if (K == Kind::X && g.Digit(a) != m.digit) continue;
        if (K == Kind::XY && (IsGroup(a) || !s.Bivalue().Has(a / 9))) continue;
        std::size_t queued = 0;
        queue[queued++] = a * 2;
        stamp[a * 2] = a;
        depth[a * 2] = 1;
        for (std::size_t qi = 0; qi < queued; ++qi) {
            const int state = queue[qi], u = state / 2;
            const bool on = state % 2;
            bool any = false;
            for (std::size_t i = 0; i < goals.size(); ++i)
                any |= active[i] = depth[state] + 1 < goals[i].bestLength;
            if (!any) break;
            for (int v : on ? g.Weak(u) : g.Strong(u)) {
                if (!groups && IsGroup(v)) continue;
                if (!Allowed<K>(g, m, u, v, !on)) continue;
                const int vs = v * 2 + (on ? 0 : 1);
                if (stamp[vs] == a) continue;
                stamp[vs] = a;
                parent[vs] = state;
                depth[vs] = depth[state] + 1;
                queue[queued++] = vs;
                if (on || v == a || depth[vs] < 4) continue;
                if (K == Kind::XY && g.Digit(v) != g.Digit(a)) continue;
                path.clear();
                for (std::size_t i = 0; i < goals.size(); ++i) {
                    if (!active[i]) continue;
                    Goal& goal = goals[i];
                    const bool loop = goal.kind == Kind::Loop;
                    if (loop && !g.WeakBetween(v, a)) continue;
                    // Cheap first: nothing seen by both ends, nothing removed.
                    if (!loop && !SeesSomething(g, a, v)) continue;
                    if (path.empty()) {
                        for (int x = vs;; x = parent[x]) {
                            path.push_back(x / 2);
                            if (x == a * 2) break;
                        }
                        std::reverse(path.begin(), path.end());
                    }
                    if (!Simple(g, path)) continue;
                    std::vector<Removal> removals =
                        loop ? LoopRemovals(g, path) : Outside(SeenByBothEnds(g, a, v), path);
                    if (removals.empty()) continue;
                    goal.best = ChainStep(goal.technique, g, path, loop);
                    goal.best->removals = std::move(removals);
                    goal.bestLength = depth[vs];
                }
            }
        }
    }
}

std::optional<Step> ShortestChain(const Search& s, Technique t, const Mode& m) {
    std::array<Goal, 1> goal = {Goal{t, m.kind, m.most}};
    if (m.kind == Kind::X)
        ShortestChains<Kind::X>(s, goal, m);
    else
        ShortestChains<Kind::XY>(s, goal, m);
    return std::move(goal[0].best);
}

// Continuous loops and chains with groups walk the same links: one search finds both.
const std::optional<Step>& LoopOrChain(const Search& s, Technique t) {
    Shared& shared = s.Cache();
    if (!shared.loopsDone) {
        std::array<Goal, 2> goals = {Goal{Technique::NiceLoop, Kind::Loop, 16},
                                     Goal{Technique::Aic, Kind::Any, 20}};
        ShortestChains<Kind::Any>(s, goals, Mode{Kind::Any, 0, 20});
        shared.loop = std::move(goals[0].best);
        shared.aic = std::move(goals[1].best);
        shared.loopsDone = true;
    }
    return t == Technique::NiceLoop ? shared.loop : shared.aic;
}

std::optional<Step> ShortestOfDigits(const Search& s, Technique t, int most) {
    std::optional<Step> best;
    for (int d = 1; d <= 9; ++d) {
        auto step = ShortestChain(s, t, Mode{Kind::X, d, best ? best->length - 1 : most});
        if (step) best = std::move(step);
    }
    return best;
}

constexpr std::array<Technique, 4> Shapes = {Technique::Skyscraper, Technique::TwoStringKite,
                                             Technique::TurbotFish, Technique::EmptyRectangle};

// The shape a four-node chain of one digit has, by where its strong links lie; Guess for none.
Technique ShapeOf(int a, int b, int c, int e, int h1, int h2) {
    const bool grouped = IsGroup(a) || IsGroup(b) || IsGroup(c) || IsGroup(e);
    const auto kind = [](int h) { return Squares::KindOf(h); };
    if (grouped) {
        const bool blockLink =
            (h1 >= 18 && (IsGroup(a) || IsGroup(b))) || (h2 >= 18 && (IsGroup(c) || IsGroup(e)));
        return blockLink ? Technique::EmptyRectangle : Technique::Guess;
    }
    if (h1 < 18 && h2 < 18 && kind(h1) == kind(h2)) return Technique::Skyscraper;
    if (h1 < 18 && h2 < 18 && Squares::BlockOf(b / 9) == Squares::BlockOf(c / 9))
        return Technique::TwoStringKite;
    return Technique::TurbotFish;
}

// The four-node chains of one digit: strong, weak, strong, named by where the links lie. One
// pass over the graph finds the first chain of each shape that removes something.
void FourNodes(const Search& s, std::array<std::optional<Step>, 4>& found) {
    const LinkGraph& g = GraphOf(s);
    int missing = 4;
    for (int d = 1; d <= 9 && missing; ++d)
        for (int a : g.Nodes()) {
            if (g.Digit(a) != d) continue;
            const auto aLinks = g.Strong(a);
            for (std::size_t i = 0; i < aLinks.size(); ++i) {
                const int b = aLinks[i];
                if (g.Digit(b) != d) continue;
                // The weak links of b on its digit, ascending, as the starts of links are.
                for (int c : g.Weak(b)) {
                    if (g.Digit(c) != d || c == a) continue;
                    const auto cLinks = g.Strong(c);
                    for (std::size_t j = 0; j < cLinks.size(); ++j) {
                        const int e = cLinks[j];
                        if (g.Digit(e) != d || e == a || e == b) continue;
                        // Cheap first: nothing seen by both ends, nothing removed.
                        if (!SeesSomething(g, a, e)) continue;
                        const std::array<int, 4> path = {a, b, c, e};
                        if (!Simple(g, path)) continue;
                        const int h1 = g.StrongHouses(a)[i], h2 = g.StrongHouses(c)[j];
                        const Technique shape = ShapeOf(a, b, c, e, h1, h2);
                        const auto at = std::find(Shapes.begin(), Shapes.end(), shape);
                        if (at == Shapes.end()) continue;
                        std::optional<Step>& slot = found[at - Shapes.begin()];
                        if (slot) continue;
                        const std::vector<int> nodes(path.begin(), path.end());
                        std::vector<Removal> removals = Outside(SeenByBothEnds(g, a, e), nodes);
                        if (removals.empty()) continue;
                        Step step = ChainStep(shape, g, nodes, false);
                        step.houses = {h1, h2};
                        step.removals = std::move(removals);
                        slot = std::move(step);
                        if (!--missing) return;
                    }
                }
            }
        }
}

// The empty rectangle whose arm ends in `end` (the block's other places): far (off), near (on),
// the near arm (off), the end arm (on); what sees far and the whole end arm loses the digit.
std::optional<Step> CrossingChain(const Search& s, int d, int far, int near, const CellSet& arm,
                                  const CellSet& end, int pairHouse, int block) {
    CellSet pattern = arm | end;
    pattern.Add(far);
    pattern.Add(near);
    std::vector<Removal> removals;
    AddRemovals(removals, s, (PeerSet(far) & SeenByAll(end)).Minus(pattern), d);
    if (removals.empty()) return std::nullopt;
    Step step = Make(Technique::EmptyRectangle);
    step.digits = Bit(d);
    step.nodes = {
        {d, {far}, false}, {d, {near}, true}, {d, arm.Cells(), false}, {d, end.Cells(), true}};
    step.links = {{0, 1, LinkKind::Strong}, {1, 2, LinkKind::Weak}, {2, 3, LinkKind::Strong}};
    step.cells = pattern.Cells();
    step.houses = {pairHouse, block};
    step.removals = std::move(removals);
    SetLength(step, 4);
    return step;
}

// Empty rectangles whose block holds the digit where its row and column cross. The block's
// places off the near arm are then part of a segment only, no node of the graph, so the
// four-node pass cannot reach them.
std::optional<Step> CrossingRectangle(const Search& s) {
    for (int d = 1; d <= 9; ++d) {
        const CellSet where = s.Where(d);
        for (int b = 18; b < 27; ++b) {
            const CellSet places = HouseSet(b) & where;
            if (places.Count() < 3) continue;
            for (int centre : places.Cells()) {
                const CellSet row = places & HouseSet(Squares::RowHouse(centre));
                const CellSet col = places & HouseSet(Squares::ColHouse(centre));
                if ((row | col) != places || row.Count() < 2 || col.Count() < 2) continue;
                // The near end of the pair sees one arm, crossing square included; the pair
                // runs across that arm's line.
                for (const bool alongRow : {true, false}) {
                    const CellSet& arm = alongRow ? row : col;
                    const CellSet end = (alongRow ? col : row).Minus(arm);
                    const int line =
                        alongRow ? Squares::RowHouse(centre) : Squares::ColHouse(centre);
                    for (int near : (HouseSet(line) & where).Minus(HouseSet(b)).Cells()) {
                        const int across =
                            alongRow ? Squares::ColHouse(near) : Squares::RowHouse(near);
                        const CellSet pair = HouseSet(across) & where;
                        if (pair.Count() != 2) continue;
                        CellSet other = pair;
                        other.Remove(near);
                        const int far = other.Cells().front();
                        if (auto step = CrossingChain(s, d, far, near, arm, end, across, b))
                            return step;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<Step> FourNodesOf(const Search& s, Technique t) {
    Shared& shared = s.Cache();
    if (!shared.fourNodesDone) {
        FourNodes(s, shared.fourNodes);
        const auto at = std::find(Shapes.begin(), Shapes.end(), Technique::EmptyRectangle);
        std::optional<Step>& er = shared.fourNodes[at - Shapes.begin()];
        if (!er) er = CrossingRectangle(s);
        shared.fourNodesDone = true;
    }
    return shared.fourNodes[std::find(Shapes.begin(), Shapes.end(), t) - Shapes.begin()];
}

}  // namespace

std::optional<Step> FindSkyscraper(const Search& s) {
    return FourNodesOf(s, Technique::Skyscraper);
}
std::optional<Step> FindTwoStringKite(const Search& s) {
    return FourNodesOf(s, Technique::TwoStringKite);
}
std::optional<Step> FindTurbotFish(const Search& s) {
    return FourNodesOf(s, Technique::TurbotFish);
}
std::optional<Step> FindEmptyRectangle(const Search& s) {
    return FourNodesOf(s, Technique::EmptyRectangle);
}
std::optional<Step> FindXChain(const Search& s) {
    return ShortestOfDigits(s, Technique::XChain, 16);
}
std::optional<Step> FindXYChain(const Search& s) {
    return ShortestChain(s, Technique::XYChain, Mode{Kind::XY, 0, 16});
}
std::optional<Step> FindNiceLoop(const Search& s) {
    return LoopOrChain(s, Technique::NiceLoop);
}
std::optional<Step> FindAic(const Search& s) {
    return LoopOrChain(s, Technique::Aic);
}

std::string DescribeSingleDigit(const Step& s) {
    const int d = s.nodes[0].digit;
    return std::string(Name(s.technique)) + " sur " + TheDigit(d) + " : " +
           Group(s.nodes[0].cells) + " ou " + Group(s.nodes[1].cells) + " " + InHouse(s.houses[0]) +
           ", " + Group(s.nodes[2].cells) + " ou " + Group(s.nodes[3].cells) + " " +
           InHouse(s.houses[1]) + " ; " + Group(s.nodes[1].cells) + " et " +
           Group(s.nodes[2].cells) + " se voient, donc " + Group(s.nodes[0].cells) + " ou " +
           Group(s.nodes[3].cells) + " porte " + TheDigit(d) + RemovalText(s.removals);
}

std::string DescribeChain(const Step& s) {
    std::string out = std::string(Name(s.technique)) + " " + ChainText(s);
    if (s.technique == Technique::NiceLoop)
        out += " – " + NodeText(s.nodes[0], true) +
               " : chaque lien faible de la boucle est vrai d'un côté";
    return out + RemovalText(s.removals);
}

}  // namespace Techniques
