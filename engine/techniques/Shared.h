// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/techniques/Links.h"

// What several finders of one board work out once: the link graph, the single-digit patterns
// (one pass over the graph finds them together) and the almost locked sets. Internal.
namespace Techniques {

// An almost locked set: n squares of one house holding n + 1 digits between them.
struct Als {
    CellSet cells;
    Mask digits = 0;
    int house = 0;
    std::array<CellSet, 9> where{};  // its squares holding each digit
    std::array<CellSet, 9> seen{};   // the squares that see all of those
    Mask reaching = 0;               // digits some square outside sees in all those places
};

struct Shared {
    std::unique_ptr<LinkGraph> graph;
    bool fourNodesDone = false;
    // Skyscraper, 2-String Kite, Turbot Fish, Empty Rectangle: the first of each.
    std::array<std::optional<Step>, 4> fourNodes;
    bool loopsDone = false;
    std::optional<Step> loop, aic;  // the shortest continuous loop and chain with groups
    bool alsDone = false;
    std::vector<Als> als;  // fewest squares first
};

}  // namespace Techniques
