// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Techniques.h"

// Reads back the steps `corvane-cli explain --json` prints for one puzzle (one line), so the
// checker can judge the path the command shows rather than one it computes again.
namespace ExplainJson {

// The steps of the line, or nothing when it is not explain's JSON.
std::optional<std::vector<Techniques::Step>> ReadPath(const std::string& line);

}  // namespace ExplainJson
