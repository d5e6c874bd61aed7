// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Patterns.h"

// The implications a forcing step hands over, read one link at a time. Nodes [0, branches) are
// the assumptions; node `conclusion` (or none, -1) must be reached by every branch; every other
// node must follow from at least one, and a branch may go on from what it reached. A weak link goes
// from a placed candidate to one it strikes (its square's other digits, its digit in the squares it
// sees); strong links go from the struck candidates of a square, or the struck places of a digit in
// a house, to the single they leave. Nothing is taken on trust: a node holds in a branch only
// through links that hold.
namespace StepCheck {

// For each branch, which nodes its links establish.
using Established = std::vector<std::vector<bool>>;

Verdict FollowLinks(const Candidates& g, const Step& s, int branches, int conclusion,
                    Established& established);

// The branch holds the candidate as struck: an established node that is off (or a candidate the
// grid did not have).
bool StruckIn(const Candidates& g, const Step& s, const std::vector<bool>& established,
              const Removal& r);

// A square whose every candidate, or a house whose every place of a digit, the branch strikes.
bool LeavesAHole(const Candidates& g, const Step& s, const std::vector<bool>& established);

}  // namespace StepCheck
