// SPDX-License-Identifier: GPL-3.0-or-later
// Chains: alternating strong and weak links from a candidate that would be false to one that is
// then true; whatever sees both ends goes. The short single-digit ones have names of their own.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Links.h"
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

bool Allowed(const LinkGraph& g, const Mode& m, int from, int to, bool strong) {
    switch (m.kind) {
        case Kind::X:
            return g.Digit(to) == m.digit;
        case Kind::XY:
            // Strong inside a square of two candidates, weak between squares on one digit.
            if (to >= CandidateNodes) return false;
            if (strong) return g.Digit(to) != g.Digit(from);
            return g.Digit(to) == g.Digit(from) && g.s.Bivalue().Has(to / 9);
        default:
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

bool Simple(const LinkGraph& g, const std::vector<int>& path) {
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

// Breadth first from every start: the chain with fewest nodes that removes something.
std::optional<Step> ShortestChain(const Search& s, Technique t, const Mode& m, bool groups) {
    const LinkGraph g(s, groups);
    std::vector<int> parent(NodeCount * 2), depth(NodeCount * 2, 0);
    std::vector<int> queue;
    std::vector<int> stamp(NodeCount * 2, -1);
    std::optional<Step> best;
    int bestLength = m.most + 1;
    for (int a = 0; a < NodeCount; ++a) {
        if (!g.Exists(a) || (m.kind == Kind::X && g.Digit(a) != m.digit)) continue;
        if (m.kind == Kind::XY && (a >= CandidateNodes || !s.Bivalue().Has(a / 9))) continue;
        queue.assign(1, a * 2);
        stamp[a * 2] = a;
        depth[a * 2] = 1;
        for (std::size_t qi = 0; qi < queue.size(); ++qi) {
            const int state = queue[qi], u = state / 2;
            const bool on = state % 2;
            if (depth[state] + 1 >= bestLength) break;
            for (int v : on ? g.Weak(u) : g.Strong(u)) {
                if (!Allowed(g, m, u, v, !on)) continue;
                const int vs = v * 2 + (on ? 0 : 1);
                if (stamp[vs] == a) continue;
                stamp[vs] = a;
                parent[vs] = state;
                depth[vs] = depth[state] + 1;
                queue.push_back(vs);
                if (on || v == a || depth[vs] < 4) continue;
                const bool loop = m.kind == Kind::Loop;
                if (loop && !g.WeakBetween(v, a)) continue;
                if (m.kind == Kind::XY && g.Digit(v) != g.Digit(a)) continue;
                std::vector<int> path;
                for (int x = vs;; x = parent[x]) {
                    path.insert(path.begin(), x / 2);
                    if (x == a * 2) break;
                }
                if (!Simple(g, path)) continue;
                std::vector<Removal> removals =
                    loop ? LoopRemovals(g, path) : Outside(SeenByBothEnds(g, a, v), path);
                if (removals.empty()) continue;
                best = ChainStep(t, g, path, loop);
                best->removals = std::move(removals);
                bestLength = depth[vs];
            }
        }
    }
    return best;
}

std::optional<Step> ShortestOfDigits(const Search& s, Technique t, int most) {
    std::optional<Step> best;
    for (int d = 1; d <= 9; ++d) {
        auto step = ShortestChain(s, t, Mode{Kind::X, d, best ? best->length - 1 : most}, false);
        if (step) best = std::move(step);
    }
    return best;
}

// The four-node chains of one digit: strong, weak, strong. Named by where the links lie.
std::optional<Step> FourNodes(const Search& s, Technique t) {
    const bool groups = t == Technique::EmptyRectangle;
    const LinkGraph g(s, groups);
    for (int d = 1; d <= 9; ++d) {
        std::vector<std::pair<int, int>> links;
        for (int n = 0; n < NodeCount; ++n) {
            if (!g.Exists(n) || g.Digit(n) != d) continue;
            for (int m : g.Strong(n))
                if (g.Digit(m) == d) links.push_back({n, m});
        }
        for (const auto& [a, b] : links)
            for (const auto& [c, e] : links) {
                if (a == c || a == e || b == c || b == e || !g.WeakBetween(b, c)) continue;
                const std::vector<int> path = {a, b, c, e};
                if (!Simple(g, path)) continue;
                const int h1 = g.StrongHouse(a, b), h2 = g.StrongHouse(c, e);
                const bool grouped = a >= CandidateNodes || b >= CandidateNodes ||
                                     c >= CandidateNodes || e >= CandidateNodes;
                Technique shape = Technique::TurbotFish;
                const auto kind = [](int h) { return Squares::KindOf(h); };
                if (grouped) {
                    const bool blockLink =
                        (h1 >= 18 && (a >= CandidateNodes || b >= CandidateNodes)) ||
                        (h2 >= 18 && (c >= CandidateNodes || e >= CandidateNodes));
                    if (!blockLink) continue;
                    shape = Technique::EmptyRectangle;
                } else if (h1 < 18 && h2 < 18 && kind(h1) == kind(h2)) {
                    shape = Technique::Skyscraper;
                } else if (h1 < 18 && h2 < 18 &&
                           Squares::BlockOf(b / 9) == Squares::BlockOf(c / 9)) {
                    shape = Technique::TwoStringKite;
                }
                if (shape != t) continue;
                std::vector<Removal> removals = Outside(SeenByBothEnds(g, a, e), path);
                if (removals.empty()) continue;
                Step step = ChainStep(t, g, path, false);
                step.houses = {h1, h2};
                step.removals = std::move(removals);
                return step;
            }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindSkyscraper(const Search& s) {
    return FourNodes(s, Technique::Skyscraper);
}
std::optional<Step> FindTwoStringKite(const Search& s) {
    return FourNodes(s, Technique::TwoStringKite);
}
std::optional<Step> FindTurbotFish(const Search& s) {
    return FourNodes(s, Technique::TurbotFish);
}
std::optional<Step> FindEmptyRectangle(const Search& s) {
    return FourNodes(s, Technique::EmptyRectangle);
}
std::optional<Step> FindXChain(const Search& s) {
    return ShortestOfDigits(s, Technique::XChain, 16);
}
std::optional<Step> FindXYChain(const Search& s) {
    return ShortestChain(s, Technique::XYChain, Mode{Kind::XY, 0, 16}, false);
}
std::optional<Step> FindNiceLoop(const Search& s) {
    return ShortestChain(s, Technique::NiceLoop, Mode{Kind::Loop, 0, 16}, true);
}
std::optional<Step> FindAic(const Search& s) {
    return ShortestChain(s, Technique::Aic, Mode{Kind::Any, 0, 20}, true);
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
