// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/techniques/Search.h"

// The links between candidates and groups of candidates that chains walk. Internal.
namespace Techniques {

// A node: a candidate (index cell * 9 + digit - 1, below CandidateNodes) or the places of a
// digit in a segment, the three squares a line shares with a block (index CandidateNodes +
// segment * 9 + digit - 1, where it holds two places or more).
inline constexpr int CandidateNodes = 729;
inline constexpr int Segments = 54;  // 27 row segments, then 27 column segments
inline constexpr int NodeCount = CandidateNodes + Segments * 9;

inline bool IsGroup(int node) {
    return node >= CandidateNodes;
}

// Every node of a board and its links, worked out once per board: the chains, with or without
// groups, and the single-digit patterns all read the same graph. A search without groups skips
// the group nodes; what is left is the graph of the candidates alone, in the same order.
struct LinkGraph {
    explicit LinkGraph(const Search& s);
    const Search& s;
    bool Exists(int node) const { return !cells[node].Empty(); }
    static int Digit(int node) { return node % 9 + 1; }
    // The squares of a node; empty when it is absent from the board.
    std::vector<CellSet> cells;
    // The squares that see every square of a node.
    std::vector<CellSet> seen;
    // The nodes of the board, ascending.
    const std::vector<int>& Nodes() const { return nodes_; }
    // Nodes one of which holds (strong) and nodes that cannot both hold (weak).
    std::span<const std::int16_t> Strong(int node) const {
        return {strong_.data() + strongAt_[node], strongAt_[node + 1] - strongAt_[node]};
    }
    std::span<const std::int16_t> Weak(int node) const {
        return {weak_.data() + weakAt_[node], weakAt_[node + 1] - weakAt_[node]};
    }
    // The house of each strong link of Strong(node), as StrongHouse gives it.
    std::span<const std::int8_t> StrongHouses(int node) const {
        return {strongHouse_.data() + strongAt_[node], strongAt_[node + 1] - strongAt_[node]};
    }
    bool WeakBetween(int a, int b) const;
    // The house a strong link between two nodes of one digit lies in, or -1 (a square's two
    // candidates).
    int StrongHouse(int a, int b) const;
    Node ToNode(int node, bool on) const;

private:
    void FindStrong(int node);
    void FindWeak(int node);
    std::vector<int> nodes_;
    std::vector<int> groupNodes_[9];
    std::vector<std::int16_t> strong_, weak_;
    std::vector<std::int8_t> strongHouse_;
    std::vector<std::uint32_t> strongAt_, weakAt_;  // NodeCount + 1 offsets each
};

// The graph of the search's board, built at the first call.
const LinkGraph& GraphOf(const Search& s);

// The candidates that cannot hold when one of the two nodes holds: what a chain from `a` (off)
// to `b` (on) removes.
std::vector<Removal> SeenByBothEnds(const LinkGraph& g, int a, int b);
// Whether SeenByBothEnds would remove anything besides the nodes' own candidates; cheap.
bool SeesSomething(const LinkGraph& g, int a, int b);

}  // namespace Techniques
