// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRating.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ostream>

#include "engine/SolutionCount.h"

namespace CliRating {

using Techniques::Technique;

namespace {

// Rates puzzles with the logical solver and words the outcome as text. A puzzle is first checked
// for repeated givens, then copied into the solver's grid type and rated; an unsolved rating is
// reported as "none". RateAll does this for a whole list and tallies the results as it goes, so
// that the statistics need no second pass. Reaches uses the same rating to filter puzzles by
// technique.
Techniques::Grid GridOf(const PuzzleReader::Puzzle& puzzle) {
    Techniques::Grid g{};
    std::copy(puzzle.begin(), puzzle.end(), g.begin());
    return g;
}

// Goes through a double of milliseconds, so fractions survive: 1234567 nanoseconds give "1.235".
std::string Milliseconds(std::chrono::steady_clock::duration d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f",
                  std::chrono::duration<double, std::milli>(d).count());
    return buffer;
}

}  // namespace

std::string RatingLine(const PuzzleReader::Puzzle& puzzle) {
    // Tested before rating, so that a repeated given is told apart from a puzzle that merely has
    // no solution.
    if (!SolutionCount::Consistent(puzzle)) return "invalid";
    const Techniques::Rating r = Techniques::Rate(GridOf(puzzle));
    if (!r.solved) return "none";
    return std::string(Techniques::Key(r.hardest)) + " " + Techniques::RatingNumber(r.value, '.');
}

namespace {

// The bands of --stats: whole points, "1" for 1.0 to 1.9 and so on; a guess has its own.
constexpr int BandCount = 13;

// Ratings count in tenths, so dividing by 10 gives the whole points: 66 goes to band 6. A guess
// takes the last index, 12, whatever its value, and a value of 120 or more is held at 11 so that
// it cannot land in the guess band or past the array.
int BandOf(const Techniques::Rating& r) {
    return r.hardest == Technique::Guess ? BandCount - 1 : std::min(r.value / 10, BandCount - 2);
}

std::string BandName(int band) {
    return band == BandCount - 1 ? "guess"
                                 : std::to_string(band) + ".0-" + std::to_string(band) + ".9";
}

}  // namespace

bool RateAll(const std::vector<PuzzleReader::Puzzle>& puzzles, bool stats, std::ostream& out,
             std::ostream& err) {
    // The clock runs until after the flush below, so total_ms covers rating and writing the lines.
    const auto start = std::chrono::steady_clock::now();
    std::array<int, Techniques::TechniqueCount> hardest{};
    std::array<int, BandCount> bands{};
    // Holds rated puzzles only; invalid and unsolved ones count in unrated and stay out of the
    // bands, the median and the maximum.
    std::vector<int> values;
    int unrated = 0;
    bool ok = true;
    for (const PuzzleReader::Puzzle& p : puzzles) {
        if (!SolutionCount::Consistent(p)) {
            out << "invalid\n";
            ok = false;
            ++unrated;
            continue;
        }
        const Techniques::Rating r = Techniques::Rate(GridOf(p));
        if (!r.solved) {
            out << "none\n";
            ok = false;
            ++unrated;
            continue;
        }
        out << Techniques::Key(r.hardest) << ' ' << Techniques::RatingNumber(r.value, '.') << '\n';
        ++hardest[static_cast<int>(r.hardest)];
        ++bands[BandOf(r)];
        values.push_back(r.value);
    }
    out.flush();
    if (stats) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        // The count covers the whole input, so the band numbers add up to count minus unrated.
        err << "{\"count\":" << puzzles.size() << ",\"total_ms\":" << Milliseconds(elapsed)
            << ",\"unrated\":" << unrated << ",\"bands\":{";
        bool first = true;
        for (int band = 0; band < BandCount; ++band) {
            // Empty bands are left out, so the comma hangs on whether an entry was already
            // written, not on the index.
            if (!bands[band]) continue;
            err << (first ? "" : ",") << '"' << BandName(band) << "\":" << bands[band];
            first = false;
        }
        err << "},\"hardest\":{";
        first = true;
        for (int t = 0; t < Techniques::TechniqueCount; ++t) {
            if (!hardest[t]) continue;
            err << (first ? "" : ",") << '"' << Techniques::Key(static_cast<Technique>(t))
                << "\":" << hardest[t];
            first = false;
        }
        // The values are sorted, so the last is the maximum. An even count takes the upper of the
        // two middle values: 12, 20, 45, 66 gives n / 2 = 2, hence 45. Without rated puzzles both
        // fields are "0.0", and the empty vector is not touched.
        err << "},\"median_rating\":" << (n ? Techniques::RatingNumber(values[n / 2], '.') : "0.0")
            << ",\"max_rating\":" << (n ? Techniques::RatingNumber(values.back(), '.') : "0.0")
            << "}\n";
    }
    return ok;
}

std::optional<Technique> ParseMinRating(const std::string& key) {
    return Techniques::FromKey(key);
}

bool Reaches(const PuzzleReader::Puzzle& puzzle, Technique least) {
    const Techniques::Rating r = Techniques::Rate(GridOf(puzzle));
    // Compares enum positions, so Technique must stay declared from easiest to hardest.
    if (!r.solved || r.hardest < least) return false;
    return r.hardest != Technique::Guess || least == Technique::Guess;
}

std::string KeyList() {
    std::string out;
    for (int t = 0; t < Techniques::TechniqueCount; ++t) {
        if (t) out += ", ";
        out += Techniques::Key(static_cast<Technique>(t));
    }
    return out;
}

}  // namespace CliRating
