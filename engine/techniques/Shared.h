// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/techniques/Links.h"

// What several finders of one board work out once: the link graph, and the single-digit
// patterns, which one pass over the graph finds together. Internal.
namespace Techniques {

struct Shared {
    std::unique_ptr<LinkGraph> graph;
    bool fourNodesDone = false;
    // Skyscraper, 2-String Kite, Turbot Fish, Empty Rectangle: the first of each.
    std::array<std::optional<Step>, 4> fourNodes;
};

}  // namespace Techniques
