// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

struct LinkGraph {
    explicit LinkGraph(const Search& s, bool groups);
    const Search& s;
    bool groups;
    bool Exists(int node) const { return !cells[node].Empty(); }
    int Digit(int node) const;
    // The squares of a node; empty when it is absent from the board.
    std::vector<CellSet> cells;
    // Nodes one of which holds (strong) and nodes that cannot both hold (weak), worked out once.
    const std::vector<int>& Strong(int node) const;
    const std::vector<int>& Weak(int node) const;
    bool WeakBetween(int a, int b) const;
    // The house a strong link between two nodes of one digit lies in, or -1 (a square's two
    // candidates).
    int StrongHouse(int a, int b) const;
    Node ToNode(int node, bool on) const;

private:
    void FindStrong(int node, std::vector<int>& out) const;
    void FindWeak(int node, std::vector<int>& out) const;
    std::vector<int> groupNodes_[9];
    mutable std::vector<std::vector<int>> strong_, weak_;
    mutable std::vector<std::uint8_t> known_;  // bit 0 strong, bit 1 weak
};

// The candidates that cannot hold when one of the two nodes holds: what a chain from `a` (off)
// to `b` (on) removes.
std::vector<Removal> SeenByBothEnds(const LinkGraph& g, int a, int b);

}  // namespace Techniques
