// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/PuzzleReader.h"
#include "engine/Techniques.h"

// The ratings of corvane-cli: the techniques a puzzle needs, from the logical solver.
namespace CliRating {

// "aic 6.6" for a puzzle with a solution; "invalid" when a given repeats; "none" without one.
std::string RatingLine(const PuzzleReader::Puzzle& puzzle);

// One rating line per puzzle; with stats, the distribution as one JSON object on err:
// count, total_ms, unrated, the puzzles per rating band ("6.0-6.9", "guess"), per technique key
// the puzzles it is the hardest of, and the median and maximum rating. False when a puzzle is
// invalid or has no solution.
bool RateAll(const std::vector<PuzzleReader::Puzzle>& puzzles, bool stats, std::ostream& out,
             std::ostream& err);

// The technique a --min-rating value names (its key), or nothing.
std::optional<Techniques::Technique> ParseMinRating(const std::string& key);

// True when the puzzle needs the technique or a harder one, and no guess unless that is what
// was asked for.
bool Reaches(const PuzzleReader::Puzzle& puzzle, Techniques::Technique least);

// The keys, for messages: "naked-single, hidden-single, ...".
std::string KeyList();

}  // namespace CliRating
