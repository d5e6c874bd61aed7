// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Patterns.h"

// The checker's own search of alternating inference chains: nodes are candidates and groups (a
// digit's places in one row or column segment of a block, two or more), strong links are a
// house's only two nodes of a digit or a square's only two candidates, weak links join nodes that
// cannot both be true.
namespace StepCheck {

// A chain of at most `maxNodes` nodes, from a node assumed false to one that comes out true, that
// rules out a candidate outside it. With `loop`, one whose ends are weakly linked too: a
// continuous loop, which rules out along every weak link.
Witness AnyAic(const Candidates& g, int maxNodes, bool loop);

}  // namespace StepCheck
