// SPDX-License-Identifier: GPL-3.0-or-later
// The technique solver on the shared puzzle sets: the time to rate a whole set (what
// `corvane-cli rate --stats` measures), and the time of one hint, FindStep on every board along
// every puzzle's path, slowest first. Run it on one core:
//     taskset -c 2 <build>/bench/corvane-bench-techniques [set.txt ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/SolutionCount.h"
#include "engine/Techniques.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lines under 81 characters and lines starting with # are skipped; in the others each character
// but 1 to 9 becomes 0, an empty square. A file that cannot be opened gives an empty set.
std::vector<Techniques::Grid> ReadSet(const std::string& path) {
    std::ifstream in(path);
    std::vector<Techniques::Grid> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 81 || line[0] == '#') continue;
        Techniques::Grid g{};
        for (int i = 0; i < 81; ++i)
            g[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
        out.push_back(g);
    }
    return out;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Makes two separate passes over the set: one timed as a whole for the rating, one that times each
// hint by itself.
void Measure(const std::string& path) {
    const auto puzzles = ReadSet(path);
    const auto start = Clock::now();
    int guesses = 0;
    for (const auto& p : puzzles)
        if (Techniques::Rate(p).hardest == Techniques::Technique::Guess) ++guesses;
    const double rating = Seconds(Clock::now() - start);

    std::vector<double> hints;
    for (const auto& p : puzzles) {
        const auto solution = Techniques::Solve(p);
        // A puzzle for which Solve gives nothing adds no hints, though the rating pass has counted
        // it.
        if (!solution) continue;
        Techniques::Board b = Techniques::FromGrid(p);
        // Set once per puzzle and outside the clock. The count goes no further than two, which is
        // enough to tell one solution from several.
        b.uniqueSolution = SolutionCount::Count(p, 2) == 1;
        for (;;) {
            const auto t0 = Clock::now();
            const auto s = Techniques::FindStep(b, &*solution);
            // Stored before the test for an end, so the last search, which finds no step, is timed
            // as well.
            hints.push_back(Seconds(Clock::now() - t0));
            if (!s) break;
            Techniques::Apply(b, *s);
        }
    }
    // Both the percentile lookup and the maximum taken from the back need ascending order.
    std::sort(hints.begin(), hints.end());
    const auto at = [&](double q) {
        // The fraction is cut off, so the lower neighbour is taken: 101 hints give index 50 for
        // the median and 99 for p99.
        return hints[static_cast<std::size_t>(q * (hints.size() - 1))];
    };
    std::printf(
        "%s: %zu puzzles, rated in %.2f s (%d at guess); %zu hints: median %.3f ms, "
        "p99 %.2f ms, max %.2f ms\n",
        path.c_str(), puzzles.size(), rating, guesses, hints.size(), at(0.5) * 1e3, at(0.99) * 1e3,
        hints.back() * 1e3);
}

}  // namespace

// Each argument is taken as the path of a set; with none, four shared sets are measured.
int main(int argc, char** argv) {
    std::vector<std::string> sets;
    for (int i = 1; i < argc; ++i)
        sets.push_back(argv[i]);
    if (sets.empty())
        for (const char* name : {"easy.txt", "expert.txt", "clue17.txt", "top1465.txt"})
            sets.push_back(std::string(CORVANE_PUZZLES) + "/" + name);
    for (const std::string& s : sets)
        Measure(s);
}
