// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliExplain.h"

#include <algorithm>
#include <ostream>

#include "engine/SolutionCount.h"

namespace CliExplain {

using Techniques::Step;

// Turns each puzzle into the ordered list of solving steps and writes it as numbered text or as
// one JSON object per line. ExplainAll drives the work: it calls Path for the steps, then StepLine
// or StepJson for the output. Path checks consistency and solves the grid first, then finds and
// applies one step at a time until no technique fits. An empty path can mean a contradictory grid,
// one with no solution, one already full or one where no step was found, so ExplainAll looks at
// the grid again to tell these apart.
std::vector<Step> Path(const PuzzleReader::Puzzle& puzzle) {
    Techniques::Grid g{};
    std::copy(puzzle.begin(), puzzle.end(), g.begin());
    if (!SolutionCount::Consistent(g)) return {};
    const auto solution = Techniques::Solve(g);
    if (!solution) return {};
    Techniques::Board b = Techniques::FromGrid(g);
    // Counting up to 2 is enough to tell a single solution from several.
    b.uniqueSolution = SolutionCount::Count(g, 2) == 1;
    std::vector<Step> path;
    while (auto s = Techniques::FindStep(b, &*solution)) {
        // Apply must come before the move below, which leaves the step's lists unspecified; the
        // next search then sees the changed board.
        Techniques::Apply(b, *s);
        path.push_back(std::move(*s));
    }
    return path;
}

std::string StepLine(int number, const Step& s) {
    return std::to_string(number) + ". " + Techniques::Describe(s);
}

namespace {

// Puts a backslash before each quote and backslash, so a"b becomes "a\"b".
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Squares(const std::vector<int>& cells) {
    std::string out = "[";
    for (std::size_t i = 0; i < cells.size(); ++i)
        out += (i ? "," : "") + Quoted(Techniques::SquareName(cells[i]));
    return out + "]";
}

std::string Numbers(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
}

std::string Candidate(int cell, int digit) {
    return "{\"square\":" + Quoted(Techniques::SquareName(cell)) +
           ",\"digit\":" + std::to_string(digit) + "}";
}

}  // namespace

std::string StepJson(const Step& s) {
    std::vector<int> digits;
    // A name before :: is looked up without regard to functions, so the Squares function above
    // does not hide this one.
    Squares::ForEachDigit(s.digits, [&](int d) { digits.push_back(d); });
    std::string out =
        "{\"technique\":" + Quoted(std::string(Techniques::Key(s.technique))) +
        ",\"rating\":" + Techniques::RatingNumber(s.rating, '.') +
        ",\"text\":" + Quoted(Techniques::Describe(s)) + ",\"squares\":" + Squares(s.cells) +
        ",\"digits\":" + Numbers(digits) + ",\"houses\":" + Numbers(s.houses) +
        ",\"placement\":" + (s.placeCell >= 0 ? Candidate(s.placeCell, s.placeDigit) : "null") +
        ",\"removals\":[";
    for (std::size_t i = 0; i < s.removals.size(); ++i)
        out += (i ? "," : "") + Candidate(s.removals[i].cell, s.removals[i].digit);
    out += "],\"nodes\":[";
    // The std::string wrapper is needed because two string literals cannot be joined with +.
    for (std::size_t i = 0; i < s.nodes.size(); ++i)
        out += std::string(i ? "," : "") + "{\"digit\":" + std::to_string(s.nodes[i].digit) +
               ",\"squares\":" + Squares(s.nodes[i].cells) +
               ",\"on\":" + (s.nodes[i].on ? "true" : "false") + "}";
    out += "],\"links\":[";
    for (std::size_t i = 0; i < s.links.size(); ++i)
        out += std::string(i ? "," : "") + "{\"from\":" + std::to_string(s.links[i].from) +
               ",\"to\":" + std::to_string(s.links[i].to) + ",\"kind\":\"" +
               (s.links[i].kind == Techniques::LinkKind::Strong ? "strong" : "weak") + "\"}";
    out += "],\"colours\":[" + Squares(s.colours[0]) + "," + Squares(s.colours[1]) +
           "],\"fins\":" + Squares(s.fins) + ",\"sets\":[";
    for (std::size_t i = 0; i < s.sets.size(); ++i)
        out += (i ? "," : "") + Squares(s.sets[i]);
    return out + "]}";
}

bool ExplainAll(const std::vector<PuzzleReader::Puzzle>& puzzles, bool json, std::ostream& out) {
    bool ok = true;
    for (std::size_t p = 0; p < puzzles.size(); ++p) {
        const PuzzleReader::Puzzle& puzzle = puzzles[p];
        const std::vector<Step> path = Path(puzzle);
        if (p && !json) out << '\n';
        // A full, consistent grid falls through: JSON gives {"steps":[]} and text gives no step
        // lines.
        if (path.empty()) {
            Techniques::Grid g{};
            std::copy(puzzle.begin(), puzzle.end(), g.begin());
            // A 0 marks an empty square.
            const bool full = std::find(g.begin(), g.end(), 0) == g.end();
            const bool valid = SolutionCount::Consistent(g);
            if (!valid || !full) {
                out << (valid ? "none" : "invalid") << '\n';
                ok = false;
                // A failed puzzle only clears the result; the ones after it are still explained.
                continue;
            }
        }
        if (json) {
            out << "{\"steps\":[";
            for (std::size_t i = 0; i < path.size(); ++i)
                out << (i ? "," : "") << StepJson(path[i]);
            out << "]}\n";
            continue;
        }
        for (std::size_t i = 0; i < path.size(); ++i)
            out << StepLine(static_cast<int>(i) + 1, path[i]) << '\n';
    }
    // Flushing here lets a failed write show in the stream's state once this returns.
    out.flush();
    return ok;
}

}  // namespace CliExplain
