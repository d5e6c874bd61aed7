// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "Patterns.h"

// Chains as the checker reads them: nodes (a candidate, or a digit's group of squares in one
// house) and links that must be real on the grid. A strong link says at least one of its two
// nodes is true, a weak link at most one.
namespace StepCheck {

struct ChainNode {
    int digit = 0;
    std::vector<int> cells;
    bool on = false;  // what the reasoning makes of the node
};

struct ChainLink {
    int from = 0, to = 0;
    bool strong = false;
};

struct Chain {
    std::vector<ChainNode> nodes;
    std::vector<ChainLink> links;
};

// The node's digit is a candidate of every square, and a group lies in one house.
Verdict CheckNode(const Candidates& g, const ChainNode& n);
// Same digit: the two nodes are all the digit's places in a house. Two digits: one bivalue square.
bool StrongLink(const Candidates& g, const ChainNode& a, const ChainNode& b);
// Same digit: every square of one sees every square of the other. Two digits: one square.
bool WeakLink(const Candidates& g, const ChainNode& a, const ChainNode& b);
// The candidate is false whenever the node is true.
bool Conflicts(int cell, int digit, const ChainNode& n);

// Every node and link is real, and the values follow the links: a strong link from a false
// node makes a true one, a weak link from a true node a false one.
Verdict CheckLinks(const Candidates& g, const Chain& c);

// An alternating chain read from node 0 (false) to its last node (true), links in order: one
// of the ends is true, so what conflicts with both is false.
Verdict ChainEliminations(const Candidates& g, const Chain& c, Eliminations& out);
// A continuous loop: the chain plus a weak link from its last node back to node 0. Each link's
// two nodes then hold exactly one truth, and what conflicts with both is false.
Verdict LoopEliminations(const Candidates& g, const Chain& c, Eliminations& out);

// The chain's technique-specific shapes.
bool SingleDigit(const Chain& c);    // every node the same digit
bool PlainNodes(const Chain& c);     // no grouped node
bool BivalueStrong(const Chain& c);  // every strong link inside one square (an XY-chain)

}  // namespace StepCheck
