// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/PuzzleReader.h"
#include "engine/Techniques.h"

// corvane-cli explain: the solution path of a puzzle, step by step, as the hints say it.
namespace CliExplain {

// The steps from the givens to the solution, simplest technique first; empty when the puzzle
// is invalid or has no solution.
std::vector<Techniques::Step> Path(const PuzzleReader::Puzzle& puzzle);

// "12. Chaîne XY L3C4=5 – … : on retire 5 de L5C4"
std::string StepLine(int number, const Techniques::Step& s);

// One step as a JSON object: technique, rating, text, squares, digits, houses, placement,
// removals, nodes, links, colours, fins, sets. Squares are named "L4C9".
std::string StepJson(const Techniques::Step& s);

// Every puzzle's path: lines of text with a blank line between puzzles, or one JSON object per
// puzzle and line. "invalid" and "none" stand for a puzzle with repeated givens or without
// solution; false when there was one.
bool ExplainAll(const std::vector<PuzzleReader::Puzzle>& puzzles, bool json, std::ostream& out);

}  // namespace CliExplain
