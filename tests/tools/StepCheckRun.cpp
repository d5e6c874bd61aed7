// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the technique solver's every step over whole puzzle sets and prints the counts.
//   corvane-stepcheck [-j N] FILE...
//   corvane-stepcheck --trace LINE FILE      every step of one puzzle, with the board before it
//   corvane-stepcheck --explain JSON FILE    the paths `corvane-cli explain --json FILE` printed
// One puzzle a line (81 characters, '.' or '0' for an empty square; '#' lines skipped). Exits 1
// when a step fails the check. Built with the tests, not run by them: a whole set takes minutes.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ExplainJson.h"
#include "Patterns.h"
#include "StepChecker.h"

namespace {

using StepCheck::Grid;

// Runs the step checker over puzzle files and reports faults and totals. ReadSet turns a file into
// givens paired with line numbers; main shares these among threads that call
// StepCheck::CheckPuzzle, and once all have joined it adds up the results and prints them in file
// order. Steps come from the solver by default, or under --explain from paths read by
// ExplainJson::ReadPath. Trace instead follows one puzzle and prints each board and step. Exit
// code 2 stands for wrong usage or input that does not match, 1 for a fault.
std::vector<std::pair<int, Grid>> ReadSet(const char* path) {
    std::ifstream in(path);
    std::vector<std::pair<int, Grid>> out;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.size() < 81 || line[0] == '#') continue;
        Grid g{};
        for (int i = 0; i < 81; ++i)
            g[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
        out.emplace_back(number, g);
    }
    return out;
}

std::string Cells(const std::vector<int>& cells) {
    std::string out;
    for (int c : cells)
        out += (out.empty() ? "" : ",") + StepCheck::SquareName(c);
    return out;
}

// The step as data, for a reader looking into a finding.
void PrintStep(int number, const Techniques::Step& s) {
    std::printf("%d. %s cells %s digits %s houses", number,
                std::string(Techniques::Key(s.technique)).c_str(), Cells(s.cells).c_str(),
                StepCheck::DigitsText(s.digits).c_str());
    for (int h : s.houses)
        std::printf(" %d", h);
    // A negative placeCell means that the step places nothing and only removes candidates.
    if (s.placeCell >= 0)
        std::printf(" places %d in %s", s.placeDigit, StepCheck::SquareName(s.placeCell).c_str());
    for (const auto& r : s.removals)
        std::printf(" -%d%s", r.digit, StepCheck::SquareName(r.cell).c_str());
    std::printf(" length %d rating %d\n", s.length, s.rating);
    for (std::size_t i = 0; i < s.nodes.size(); ++i)
        std::printf("   node %zu: %d in %s %s\n", i, s.nodes[i].digit,
                    Cells(s.nodes[i].cells).c_str(), s.nodes[i].on ? "on" : "off");
    for (const auto& l : s.links)
        std::printf("   link %d-%d %s\n", l.from, l.to,
                    l.kind == Techniques::LinkKind::Strong ? "strong" : "weak");
    for (const auto& set : s.sets)
        std::printf("   set %s\n", Cells(set).c_str());
    if (!s.fins.empty()) std::printf("   fins %s\n", Cells(s.fins).c_str());
}

void PrintBoard(const Techniques::Board& b) {
    for (int r = 0; r < 9; ++r) {
        std::printf("   ");
        for (int c = 0; c < 9; ++c) {
            const int cell = Squares::At(r, c);
            // The = sign tells a filled square from an empty one with a single candidate left.
            const std::string text = b.values[cell] ? "=" + std::to_string(b.values[cell])
                                                    : StepCheck::DigitsText(b.candidates[cell]);
            std::printf("%-10s", text.c_str());
        }
        std::printf("\n");
    }
}

// Checks the puzzle on the given line of the file. Returns 0 when all its steps hold, 1 when one
// is faulty, and 2 when no puzzle stands on that line, for instance because it is a comment.
int Trace(int line, const char* file) {
    for (const auto& [number, givens] : ReadSet(file)) {
        if (number != line) continue;
        int n = 0;
        const auto solver = StepCheck::SolverSteps();
        // Wraps the solver so that the board and the step are printed before the checker gets the
        // step; a faulty step is thus already on the screen when its fault is listed. An empty
        // result passes through unprinted.
        const StepCheck::StepSource traced = [&](const Techniques::Board& b, const Grid* sol) {
            auto s = solver(b, sol);
            if (s) {
                PrintBoard(b);
                PrintStep(++n, *s);
            }
            return s;
        };
        const auto c = StepCheck::CheckPuzzle(givens, traced);
        for (const auto& f : c.faults)
            std::printf("step %d %s: %s\n", f.step,
                        std::string(Techniques::Key(f.technique)).c_str(), f.what.c_str());
        return c.faults.empty() ? 0 : 1;
    }
    std::fprintf(stderr, "no puzzle on line %d of %s\n", line, file);
    return 2;
}

// The counts for one file; main starts a new set for each. One puzzle can add to several of them,
// but not to both unsolvable and multiple.
struct Totals {
    int puzzles = 0, unsolvable = 0, multiple = 0, finished = 0, faulty = 0, steps = 0;
    int simplerUnsearched = 0;
    std::array<long, Techniques::TechniqueCount> used{};
};

}  // namespace

int main(int argc, char** argv) {
    // Half the hardware threads, but at least one: 12 give 6, while 1, or the 0 returned when the
    // number is unknown, give 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
    std::vector<const char*> files;
    int trace = 0;
    const char* explained = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option counts only when a value follows it, which keeps argv[++i] within the
        // arguments.
        if (a == "-j" && i + 1 < argc)
            jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (a == "--trace" && i + 1 < argc)
            trace = std::atoi(argv[++i]);
        else if (a == "--explain" && i + 1 < argc)
            explained = argv[++i];
        else
            files.push_back(argv[i]);
    }
    if (files.empty()) {
        std::cerr << "usage: corvane-stepcheck [-j N] [--explain JSON] FILE... | --trace LINE "
                     "FILE\n";
        return 2;
    }
    // A trace looks at the first file only and skips the totals.
    if (trace > 0) return Trace(trace, files.front());
    bool anyFault = false;
    for (const char* file : files) {
        const auto set = ReadSet(file);
        // explain's lines, one a puzzle in the file's order; a line it cannot read stops the path.
        std::vector<std::optional<std::vector<Techniques::Step>>> paths;
        if (explained) {
            std::ifstream in(explained);
            for (std::string line; std::getline(in, line);)
                paths.push_back(ExplainJson::ReadPath(line));
            // Paths and puzzles are matched by position alone, so the counts must agree before
            // paths[i] may be used. An unreadable line still takes its place in the list and keeps
            // the later ones aligned.
            if (paths.size() != set.size()) {
                std::fprintf(stderr, "%s: %zu lines for %zu puzzles\n", explained, paths.size(),
                             set.size());
                return 2;
            }
        }
        // Sized before the threads start: each thread writes only the entries whose index it drew,
        // so the vector needs no lock.
        std::vector<StepCheck::PuzzleCheck> checks(set.size());
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned j = 0; j < jobs; ++j)
            pool.emplace_back([&] {
                // The atomic next++ hands each index to one thread. With 2 puzzles and 3 threads,
                // 0 and 1 are drawn once each, and a thread that draws 2 or more ends.
                for (std::size_t i; (i = next++) < set.size();) {
                    if (!explained) {
                        checks[i] = StepCheck::CheckPuzzle(set[i].second);
                        continue;
                    }
                    // The position in the path belongs to one puzzle, so each check starts at the
                    // first step.
                    std::size_t at = 0;
                    const auto& path = paths[i];
                    checks[i] =
                        StepCheck::CheckPuzzle(set[i].second,
                                               [&](const Techniques::Board&,
                                                   const Grid*) -> std::optional<Techniques::Step> {
                                                   // No step, either because the line could not be read
                                                   // or because the path is used up, tells the checker
                                                   // that the path ends here.
                                                   if (!path || at >= path->size())
                                                       return std::nullopt;
                                                   return (*path)[at++];
                                               });
                }
            });
        // The totals below read checks, so all threads must be done first.
        for (auto& t : pool)
            t.join();

        Totals t;
        for (std::size_t i = 0; i < set.size(); ++i) {
            const auto& c = checks[i];
            ++t.puzzles;
            if (!c.solvable) ++t.unsolvable;
            // Several solutions are counted only for a solvable puzzle; one without any is already
            // in unsolvable.
            if (c.solvable && !c.unique) ++t.multiple;
            if (c.finished) ++t.finished;
            t.steps += c.steps;
            t.simplerUnsearched += c.simplerUnsearched;
            for (int k = 0; k < Techniques::TechniqueCount; ++k)
                t.used[k] += c.used[k];
            if (c.faults.empty()) continue;
            ++t.faulty;
            // Printed after the join and in index order, so the report does not depend on which
            // thread finished first.
            for (const auto& f : c.faults)
                std::printf("%s:%d step %d %s: %s\n", file, set[i].first, f.step,
                            std::string(Techniques::Key(f.technique)).c_str(), f.what.c_str());
        }
        // Kept across files, so a fault in an early file still decides the exit code after later
        // ones pass.
        anyFault = anyFault || t.faulty > 0;
        std::printf(
            "%s: %d puzzles, %d without solution, %d with several, %d solved by the path, "
            "%d steps checked, %d puzzles with a faulty step, %d steps whose simpler-technique "
            "search was partial\n",
            file, t.puzzles, t.unsolvable, t.multiple, t.finished, t.steps, t.faulty,
            t.simplerUnsearched);
        // Techniques that no step of this file used are left out of the list.
        for (int k = 0; k < Techniques::TechniqueCount; ++k)
            if (t.used[k] > 0)
                std::printf(
                    "  %-22s %ld\n",
                    std::string(Techniques::Key(static_cast<Techniques::Technique>(k))).c_str(),
                    t.used[k]);
    }
    return anyFault ? 1 : 0;
}
