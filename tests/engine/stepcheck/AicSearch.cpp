// SPDX-License-Identifier: GPL-3.0-or-later
#include "AicSearch.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <tuple>

namespace StepCheck {
namespace {

using Squares::ColOf;
using Squares::RowOf;

// A set of candidates: bit cell * 9 + digit - 1.
using CandidateSet = std::bitset<81 * 9>;

// Cell 10 with digit 4 gives 93. The witness text at the end undoes this with k / 9 and k % 9 + 1,
// so the two must change together.
constexpr int Index(int cell, int digit) {
    return cell * 9 + digit - 1;
}

// A node claims that the digit sits in one of its cells: a single cell, or two or three cells of a
// group. It is false only when none of them holds the digit.
struct GraphNode {
    int digit = 0;
    std::vector<int> cells;
    CandidateSet members;   // its candidates
    CandidateSet excludes;  // what it rules out when true
};

// Both lists are indexed by node. A strong link leads from a false node to one that must be true,
// a weak link from a true node to one that must be false.
struct Graph {
    std::vector<GraphNode> nodes;
    std::vector<std::vector<int>> strong, weak;
};

// 81 cells do not fit in one 64-bit word, so a key takes two calls, from 0 and from 64. Cell 70
// becomes bit 6 of the second word, and the range test keeps the shift below 64.
std::uint64_t Half(const std::vector<int>& cells, int from) {
    std::uint64_t bits = 0;
    for (int c : cells)
        if (c >= from && c < from + 64) bits |= std::uint64_t{1} << (c - from);
    return bits;
}
using NodeKey = std::tuple<int, std::uint64_t, std::uint64_t>;
NodeKey KeyOf(int digit, const std::vector<int>& cells) {
    return {digit, Half(cells, 0), Half(cells, 64)};
}

void AddNode(const Candidates& g, Graph& graph, int digit, std::vector<int> cells) {
    GraphNode n;
    n.digit = digit;
    n.cells = std::move(cells);
    for (int c : n.cells)
        n.members.set(Index(c, digit));
    // A group does not tell which of its cells holds the digit, so it excludes only places that
    // all of its cells see.
    for (int c = 0; c < 81; ++c) {
        if (!g.Has(c, digit) || n.members.test(Index(c, digit))) continue;
        if (std::all_of(n.cells.begin(), n.cells.end(), [&](int x) { return Sees(x, c); }))
            n.excludes.set(Index(c, digit));
    }
    // Only a single cell rules out its own other digits; a true group may leave any one of its
    // cells to another digit.
    if (n.cells.size() == 1)
        Squares::ForEachDigit(g.Of(n.cells[0]), [&](int d) {
            if (d != digit) n.excludes.set(Index(n.cells[0], d));
        });
    graph.nodes.push_back(std::move(n));
}

Graph Build(const Candidates& g) {
    Graph graph;
    for (int c = 0; c < 81; ++c)
        Squares::ForEachDigit(g.Of(c), [&](int d) { AddNode(g, graph, d, {c}); });
    // Groups: a digit's places in the three squares where a block meets a row or a column.
    for (int b = 0; b < 9; ++b)
        for (int line = 0; line < 3; ++line)
            for (bool rows : {true, false})
                for (int d = 1; d <= 9; ++d) {
                    std::vector<int> cells;
                    for (int k = 0; k < 3; ++k) {
                        const int r = (b / 3) * 3 + (rows ? line : k);
                        const int col = (b % 3) * 3 + (rows ? k : line);
                        if (g.Has(Squares::At(r, col), d)) cells.push_back(Squares::At(r, col));
                    }
                    // With one place left, the group would repeat the single-cell node already
                    // added and overwrite its key.
                    if (cells.size() >= 2) AddNode(g, graph, d, cells);
                }
    const int count = static_cast<int>(graph.nodes.size());
    std::map<NodeKey, int> byKey;
    // Links are stored as node indices, so this runs once the node list is complete.
    for (int i = 0; i < count; ++i)
        byKey[KeyOf(graph.nodes[i].digit, graph.nodes[i].cells)] = i;
    graph.strong.resize(count);
    graph.weak.resize(count);
    for (int i = 0; i < count; ++i) {
        const GraphNode& a = graph.nodes[i];
        // Strong: the rest of a house's places of the digit is one node.
        for (int h = 0; h < Squares::HouseCount; ++h) {
            const auto places = g.CellsWith(h, a.digit);
            // std::includes and std::set_difference need both ranges sorted, so a node's cells
            // must stay in ascending order.
            if (!std::includes(places.begin(), places.end(), a.cells.begin(), a.cells.end()))
                continue;
            // If a row has the digit at cells 0, 4 and 5, node {0} leaves {4, 5}, which is a group
            // node, so they are linked. Had it left {4, 8}, in two blocks, no node would match and
            // no link would be made.
            std::vector<int> rest;
            std::set_difference(places.begin(), places.end(), a.cells.begin(), a.cells.end(),
                                std::back_inserter(rest));
            if (rest.empty()) continue;
            const auto it = byKey.find(KeyOf(a.digit, rest));
            // Two cells can share both a line and a block, which would give the same link twice.
            if (it != byKey.end() && std::find(graph.strong[i].begin(), graph.strong[i].end(),
                                               it->second) == graph.strong[i].end())
                graph.strong[i].push_back(it->second);
        }
        if (a.cells.size() == 1 && Squares::BitCount(g.Of(a.cells[0])) == 2) {
            const int other = Squares::LowDigit(
                static_cast<Mask>(g.Of(a.cells[0]) & ~Squares::DigitBit(a.digit)));
            // Each candidate has a single-cell node, so at() finds the key.
            graph.strong[i].push_back(byKey.at(KeyOf(other, a.cells)));
        }
        // Being true must rule out every candidate of the other node; excluding part of a group
        // does not make it false.
        for (int j = 0; j < count; ++j)
            if (j != i && (graph.nodes[j].members & ~a.excludes).none()) graph.weak[i].push_back(j);
    }
    return graph;
}

// The graph of the last grid asked about: the loop and chain searches read the same grid.
const Graph& GraphOf(const Candidates& g) {
    // The returned reference is to this per-thread graph, so a later call on the same thread with
    // another grid replaces its contents.
    thread_local std::array<Mask, 81> last{};
    thread_local bool built = false;
    thread_local Graph graph;
    if (!built || last != g.All()) {
        graph = Build(g);
        last = g.All();
        built = true;
    }
    return graph;
}

std::string NodeText(const GraphNode& n) {
    std::string out = std::to_string(n.digit) + " in ";
    for (std::size_t i = 0; i < n.cells.size(); ++i)
        out += (i ? "," : "") + SquareName(n.cells[i]);
    return out;
}

// What a continuous loop rules out: along each weak link (from an on node to the next), what
// both its ends exclude, the loop's own candidates kept.
CandidateSet LoopStrikes(const Graph& graph, const std::vector<int>& path,
                         const CandidateSet& own) {
    CandidateSet out;
    const std::size_t n = path.size();
    // Paths start with a false node and alternate, so odd positions are true. With four nodes the
    // pairs are 1-2 and 3-0, the last closing the loop. One end of each pair is true, so whatever
    // both exclude must go.
    for (std::size_t i = 1; i < n; i += 2) {
        const auto& a = graph.nodes[path[i]];
        const auto& b = graph.nodes[path[(i + 1) % n]];
        out |= a.excludes & b.excludes;
    }
    return out & ~own;
}

}  // namespace

// Returns the first chain or loop that strikes something, or nullopt. If the start being false
// forces the end to be true, at least one of them is true, and what both exclude can go. maxNodes
// counts nodes, not links.
Witness AnyAic(const Candidates& g, int maxNodes, bool loop) {
    const Graph& graph = GraphOf(g);
    const int count = static_cast<int>(graph.nodes.size());
    // Breadth first from every node assumed false: state 2 * node + (1 when it comes out true).
    std::vector<int> depth(2 * count), parent(2 * count);
    for (int start = 0; start < count; ++start) {
        // Zero marks an unvisited state. parent needs no reset, as it is read only for states
        // reached from the current start.
        std::fill(depth.begin(), depth.end(), 0);
        depth[2 * start] = 1;
        std::vector<int> frontier{2 * start};
        while (!frontier.empty()) {
            std::vector<int> next;
            for (int state : frontier) {
                const int node = state / 2;
                const bool on = state % 2;
                if (depth[state] >= maxNodes) continue;
                for (int to : on ? graph.weak[node] : graph.strong[node]) {
                    const int s = 2 * to + (on ? 0 : 1);
                    // The first arrival is a shortest one, and each state keeps just that path.
                    if (depth[s]) continue;
                    depth[s] = depth[state] + 1;
                    parent[s] = state;
                    next.push_back(s);
                }
            }
            for (int end : next) {
                // True states have even depths. Depth 2 is a lone strong link, so four nodes is
                // the shortest chain taken.
                if (end % 2 == 0 || depth[end] < 4) continue;
                std::vector<int> path;
                for (int s = end; s != 2 * start; s = parent[s])
                    path.push_back(s / 2);
                path.push_back(start);
                std::reverse(path.begin(), path.end());
                // Only a chain whose nodes share no candidate is taken.
                CandidateSet own;
                bool simple = true;
                // Comparing candidates rather than node numbers also catches a single cell that
                // lies inside a group on the same path.
                for (int n : path) {
                    simple = simple && (own & graph.nodes[n].members).none();
                    own |= graph.nodes[n].members;
                }
                if (!simple) continue;
                const auto& first = graph.nodes[start];
                const auto& last = graph.nodes[end / 2];
                CandidateSet strikes;
                if (loop) {
                    // A loop must close with a weak link: the true last node has to rule out all
                    // of the first.
                    if ((first.members & ~last.excludes).any()) continue;
                    strikes = LoopStrikes(graph, path, own);
                } else {
                    strikes = first.excludes & last.excludes & ~own;
                }
                if (strikes.none()) continue;
                std::size_t k = 0;
                // strikes is not empty here, so the scan ends, at the lowest cell and then its
                // lowest digit.
                while (!strikes.test(k))
                    ++k;
                return std::string(loop ? "continuous loop" : "chain") + " of " +
                       std::to_string(path.size()) + " nodes from " + NodeText(first) + " to " +
                       NodeText(last) + " strikes " + std::to_string(k % 9 + 1) + " from " +
                       SquareName(static_cast<int>(k / 9));
            }
            frontier = std::move(next);
        }
    }
    return std::nullopt;
}

}  // namespace StepCheck
