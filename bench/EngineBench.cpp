// SPDX-License-Identifier: GPL-3.0-or-later
// Times the engine on the shared puzzle sets and at each generation level, and counts the memory
// allocations the engine makes. Run it on one core: taskset -c 2 ./corvane-bench
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/ExcelProcs.h"
#include "engine/Search.h"
#include "model/RangeClass.h"
#include "services/Platform.h"

namespace {

// Starts at zero and is never reset, so a bench reads it before and after a region and prints the
// difference. Only requests are counted, not frees. It is atomic because operator new may be
// called from more than one thread.
std::atomic<long> allocations{0};

}  // namespace

// Every allocation of the process is counted, so a region of code can be checked for none.
void* operator new(std::size_t size) {
    // Counted before the request is met, so one that ends in bad_alloc is counted too.
    ++allocations;
    // malloc may answer a request for zero bytes with null, which would look like memory running
    // out here. Asking for one byte instead keeps null as the sign of real failure, since operator
    // new must not return null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The memory came from malloc in the operator above, so it has to go back through free. The two
// replacements belong together: dropping one would mix allocators.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form, which the compiler may call where it knows the object's size. free needs no
// size, so the argument is ignored.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

// Answers yes to every question and yields to nothing.
class YesPlatform final : public Platform::QuietPlatform {
public:
    // A yes/no box gets Yes and each other set of buttons gets OK, at once, so no timed region
    // waits for a person.
    Platform::Answer MsgBox(const std::string&, Platform::Buttons buttons, Platform::Icon, int,
                            int) override {
        return buttons == Platform::Buttons::YesNo ? Platform::Answer::Yes : Platform::Answer::OK;
    }
};

class ShownProgress final : public ExcelProcs::ProgressSink {
public:
    // Claims that a progress display is up while SetProgress drops its value, so the timings hold
    // the engine's reporting but no drawing.
    bool ProgressVisible() const override { return true; }
    void SetProgress(float) override {}
};

struct Summary {
    double median = 0, p90 = 0, max = 0, mean = 0;
};

// Takes its own copy because it sorts, so the caller's list keeps its order. An empty list gives
// all zeros, and this early return also protects the index arithmetic below.
Summary Summarize(std::vector<double> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // With an even count the median is the mean of the two middle values: four values use indexes
    // 1 and 2, five use index 2 alone.
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    // The 90th percentile by nearest rank, so it is a time that was really measured. Ten values
    // give ceil(9) - 1 = 8, the ninth smallest; one value gives ceil(0.9) - 1 = 0, so the index
    // stays in range.
    s.p90 = v[static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(n))) - 1];
    s.max = v.back();
    for (double x : v)
        s.mean += x;
    s.mean /= static_cast<double>(n);
    return s;
}

// Condenses the figures of several runs into the one that is printed, so a single disturbed run
// hardly moves a table.
double Median(std::vector<double> v) {
    return Summarize(std::move(v)).median;
}

// Each line returned has exactly 81 characters, which the callers rely on when they index it.
// Shorter lines are skipped and longer ones cut, which also drops a trailing carriage return or
// remark. A file that cannot be opened gives an empty list and no message.
std::vector<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 81) lines.push_back(line.substr(0, 81));
    return lines;
}

std::vector<std::string> ReadSet(const std::string& dir, const std::string& name) {
    return ReadFile(dir + "/" + name);
}

void Load(const std::string& puzzle, RangeClass& problem, RangeClass& answer) {
    for (int s = 0; s < 81; ++s) {
        // The text runs row by row while cells count from one: position 0 is row 1, column 1,
        // position 9 is row 2, column 1, and position 80 is row 9, column 9.
        clsXlCellClass& p = problem.Cells(s / 9 + 1, s % 9 + 1);
        const char c = puzzle[static_cast<std::size_t>(s)];
        // Only 1 to 9 are clues, and these are made bold and locked as well as filled. With any
        // other character the problem's cell stays as it was, so the sheets should come in fresh.
        if (c >= '1' && c <= '9') {
            p.SetValue(std::string(1, c));
            p.Font().SetBold(true);
            p.SetLocked(true);
        }
        // Runs for clues and blanks alike, so the answer starts with the same values as the
        // problem, but without the bold and locked marks.
        answer.Cells(s / 9 + 1, s % 9 + 1).SetValue(p.Value());
    }
}

// Looks only for blank cells. It does not test whether the digits obey the rules or match the
// clues.
bool Complete(const RangeClass& answer) {
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            if (answer.Cells(r, c).Value().empty()) return false;
    return true;
}

// Solves each set `runs` times, summarises every run by itself and prints the median of those
// summaries. With `readSettings` the resolLoop override is left unset; otherwise it is fixed at 0.
void BenchSolve(const std::string& dir, int runs, bool readSettings) {
    std::printf(
        "\nSolve, time per puzzle (median over %d runs of each figure), every question "
        "answered yes, %s\n",
        runs,
        readSettings ? "ResolLoop read from the settings file at every solve"
                     : "settings given once (as corvane-cli does)");
    ExcelProcs::Overrides overrides;
    if (!readSettings) overrides.resolLoop = 0;
    ExcelProcs::SetOverrides(overrides);
    std::printf("%-14s %6s %10s %10s %10s %10s %9s %9s %8s %6s\n", "set", "count", "median_us",
                "p90_us", "max_us", "mean_us", "attempts", "questions", "q_max", "stuck");
    const std::vector<const char*> sets =
        readSettings
            ? std::vector<const char*>{"easy.txt"}
            : std::vector<const char*>{"easy.txt", "expert.txt", "clue17.txt", "top1465.txt"};
    for (const char* set : sets) {
        const std::vector<std::string> puzzles = ReadSet(dir, set);
        std::vector<double> medians, p90s, maxes, means, attempts, questions, qmax, stuck;
        long unsolved = 0;
        for (int run = 0; run < runs; ++run) {
            // The counters start afresh with each run, so dividing them by the number of puzzles
            // below gives figures per puzzle for this run alone.
            ExcelProcs::ResetStats();
            std::vector<double> times;
            long worstQuestions = 0;
            for (const std::string& puzzle : puzzles) {
                // New sheets are built and loaded for each puzzle before the clock starts, so
                // neither that work nor an earlier answer enters the time.
                RangeClass problem, answer;
                Load(puzzle, problem, answer);
                // The counter runs on through the whole run. Its value before the solve is
                // subtracted afterwards to get this puzzle's own questions: 12 before and 15 after
                // means 3, and the largest such difference is kept.
                const long before = ExcelProcs::Stats().questions;
                const Clock::time_point start = Clock::now();
                ExcelProcs::SolveSheet(problem, answer);
                times.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                worstQuestions = std::max(
                    worstQuestions, static_cast<long>(ExcelProcs::Stats().questions - before));
                // Checked after the time is taken. The tally covers all runs of the set, and one
                // incomplete answer is enough to mark the printed row.
                if (!Complete(answer)) ++unsolved;
            }
            const Summary s = Summarize(times);
            medians.push_back(s.median);
            p90s.push_back(s.p90);
            maxes.push_back(s.max);
            means.push_back(s.mean);
            const double n = static_cast<double>(puzzles.size());
            attempts.push_back(static_cast<double>(ExcelProcs::Stats().attempts) / n);
            questions.push_back(static_cast<double>(ExcelProcs::Stats().questions) / n);
            qmax.push_back(static_cast<double>(worstQuestions));
            stuck.push_back(static_cast<double>(ExcelProcs::Stats().stuckFills) / n);
        }
        std::printf("%-14s %6zu %10.2f %10.2f %10.1f %10.2f %9.1f %9.2f %8.0f %6.2f%s\n", set,
                    puzzles.size(), Median(medians), Median(p90s), Median(maxes), Median(means),
                    Median(attempts), Median(questions), Median(qmax), Median(stuck),
                    unsolved ? "  (unsolved answers!)" : "");
    }
    // Puts the default overrides back so that the next bench does not inherit resolLoop from this
    // one.
    ExcelProcs::SetOverrides({});
}

// For each level, makes `count` puzzles per run and reports the median over the runs, as the solve
// table does.
void BenchGenerate(int count, int runs) {
    std::printf("\nGenerate, time per puzzle in ms (median over %d runs of %d generations)\n", runs,
                count);
    std::printf("%-6s %10s %10s %10s %10s %9s %11s %10s %8s %9s\n", "level", "median_ms", "p90_ms",
                "max_ms", "mean_ms", "attempts", "time_limit", "questions", "stuck", "rejected");
    for (int level : {7, 6, 5, 4}) {
        // A fresh object for each level, with all three settings given, so nothing carries over
        // from the level before.
        ExcelProcs::Overrides overrides;
        overrides.level = level;
        overrides.resolLoop = 0;
        overrides.ratedLevels = false;
        ExcelProcs::SetOverrides(overrides);
        std::vector<double> medians, p90s, maxes, means, attempts, limits, questions, stuck,
            rejected;
        for (int run = 0; run < runs; ++run) {
            ExcelProcs::ResetStats();
            std::vector<double> times;
            for (int i = 0; i < count; ++i) {
                // Both sheets are constructed before the clock starts and are new for each puzzle,
                // so only CreateSheet is timed.
                RangeClass clues, answer;
                const Clock::time_point start = Clock::now();
                ExcelProcs::CreateSheet(clues, answer);
                times.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            const Summary s = Summarize(times);
            medians.push_back(s.median);
            p90s.push_back(s.p90);
            maxes.push_back(s.max);
            means.push_back(s.mean);
            const ExcelProcs::Statistics& st = ExcelProcs::Stats();
            attempts.push_back(static_cast<double>(st.attempts) / count);
            // A total for the whole run, unlike the figures around it, which are divided by
            // `count`. With 1000 puzzles, a 3 in this column means three fills in the run and not
            // three per puzzle.
            limits.push_back(static_cast<double>(st.timeLimitFills));
            questions.push_back(static_cast<double>(st.questions) / count);
            stuck.push_back(static_cast<double>(st.stuckFills) / count);
            rejected.push_back(static_cast<double>(st.rejectedCandidates) / count);
        }
        std::printf("%-6d %10.4f %10.4f %10.3f %10.4f %9.1f %11.0f %10.3f %8.3f %9.2f\n", level,
                    Median(medians), Median(p90s), Median(maxes), Median(means), Median(attempts),
                    Median(limits), Median(questions), Median(stuck), Median(rejected));
    }
    ExcelProcs::SetOverrides({});
}

// Reads the allocation counter around loops that do nothing but call the engine. Everything the
// loops need is built beforehand, because the counter sees the whole process and would charge the
// bench's own vectors to the engine.
void BenchAllocations(const std::string& dir) {
    std::printf("\nAllocations made by the engine (settings given, no question asked)\n");
    ExcelProcs::Overrides overrides;
    overrides.level = 5;
    overrides.resolLoop = 0;
    overrides.ratedLevels = false;
    ExcelProcs::SetOverrides(overrides);
    const std::vector<std::string> puzzles = ReadSet(dir, "easy.txt");
    // All sheets exist and are loaded before the counter is read, so the loop below only solves.
    std::vector<RangeClass> problems(puzzles.size()), answers(puzzles.size());
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        Load(puzzles[i], problems[i], answers[i]);
    ExcelProcs::ResetStats();
    long before = allocations;
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        ExcelProcs::SolveSheet(problems[i], answers[i]);
    // The difference is worked out before printf is entered, so memory that printf itself may take
    // is not in the figure.
    std::printf("  solving easy.txt: %ld allocations in %lld fills\n", allocations - before,
                ExcelProcs::Stats().attempts);
    std::vector<RangeClass> clues(100), solved(100);
    ExcelProcs::ResetStats();
    before = allocations;
    for (std::size_t i = 0; i < clues.size(); ++i)
        ExcelProcs::CreateSheet(clues[i], solved[i]);
    std::printf("  100 generations at level 5: %ld allocations in %lld fills (%lld questions)\n",
                allocations - before, ExcelProcs::Stats().attempts, ExcelProcs::Stats().questions);
    // The sheets filled at level 5 are used again, so no new ones have to be built for this pass.
    overrides.level = 4;
    ExcelProcs::SetOverrides(overrides);
    ExcelProcs::ResetStats();
    before = allocations;
    for (std::size_t i = 0; i < clues.size(); ++i)
        ExcelProcs::CreateSheet(clues[i], solved[i]);
    // The 100 added stands for the choice each generation ended with, on top of those turned down:
    // 250 rejected candidates print as 350 clue choices.
    std::printf("  100 generations at level 4: %ld allocations over %lld clue choices\n",
                allocations - before, ExcelProcs::Stats().rejectedCandidates + 100);
    for (const char* set : {"top1465.txt", "two_solutions.txt", "unsolvable.txt"}) {
        // The grids are converted and stored before the counter is read, since growing this vector
        // allocates as well.
        std::vector<Search::Grid> grids;
        for (const std::string& line : ReadSet(dir, set)) {
            Search::Grid g{};
            for (std::size_t k = 0; k < 81; ++k)
                g[k] =
                    line[k] >= '1' && line[k] <= '9' ? static_cast<std::uint8_t>(line[k] - '0') : 0;
            grids.push_back(g);
        }
        before = allocations;
        long long found = 0;
        for (const Search::Grid& g : grids)
            found += Search::Count(g, 2);
        std::printf("  counting %s up to two: %ld allocations in %zu counts (%lld solutions)\n",
                    set, allocations - before, grids.size(), found);
    }
    ExcelProcs::SetOverrides({});
}

// The search alone, one call per puzzle as the reference solver's timer does: its first solution
// (limit one) and the count that proves a puzzle unique (limit two).
void BenchSearch(const std::vector<std::string>& files, int runs) {
    std::printf("\nSearch alone, time per puzzle in us (median over %d runs of each figure)\n",
                runs);
    std::printf("%-16s %6s %10s %10s %10s %10s %12s %12s\n", "set", "count", "first_us",
                "first_p90", "count2_us", "count2_p90", "guesses1", "guesses2");
    for (const std::string& file : files) {
        const std::vector<std::string> lines = ReadFile(file);
        std::vector<Search::Grid> grids;
        for (const std::string& line : lines) {
            Search::Grid g{};
            for (std::size_t k = 0; k < 81; ++k)
                g[k] =
                    line[k] >= '1' && line[k] <= '9' ? static_cast<std::uint8_t>(line[k] - '0') : 0;
            grids.push_back(g);
        }
        // Slot 0 holds the figures for limit one and slot 1 those for limit two, hence the index
        // `limit - 1` below.
        std::vector<double> medians[2], p90s[2];
        long long guesses[2] = {0, 0};
        for (int run = 0; run < runs; ++run)
            for (int limit = 1; limit <= 2; ++limit) {
                std::vector<double> times;
                // Room is taken in advance so that push_back never has to move the list between
                // two timed searches.
                times.reserve(grids.size());
                long long g = 0;
                for (const Search::Grid& grid : grids) {
                    const Clock::time_point start = Clock::now();
                    const Search::Outcome out = Search::Run(grid, limit);
                    times.push_back(
                        std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                    g += out.guesses;
                }
                const Summary s = Summarize(times);
                medians[limit - 1].push_back(s.median);
                p90s[limit - 1].push_back(s.p90);
                // Assigned and not added, so the total of the last run is what remains. It is
                // divided by the number of grids when printed.
                guesses[limit - 1] = g;
            }
        const double n = static_cast<double>(grids.size());
        // Keeps what follows the last slash. Without a slash find_last_of gives npos, and npos + 1
        // wraps to 0, so the whole name is kept.
        const std::string name = file.substr(file.find_last_of('/') + 1);
        std::printf("%-16s %6zu %10.3f %10.3f %10.3f %10.3f %12.2f %12.2f\n", name.c_str(),
                    grids.size(), Median(medians[0]), Median(p90s[0]), Median(medians[1]),
                    Median(p90s[1]), static_cast<double>(guesses[0]) / n,
                    static_cast<double>(guesses[1]) / n);
    }
}

}  // namespace

// An option that takes a value is recognised only when another argument follows it; otherwise it
// falls through to the usage text and exit code 2. File names are taken only after the word
// search, so that word must come before them.
int main(int argc, char** argv) {
    std::string dir = CORVANE_PUZZLES;
    int runs = 5;
    int count = 1000;
    std::string what = "all";
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--count" && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else if (arg == "--puzzles" && i + 1 < argc)
            dir = argv[++i];
        else if (arg == "solve" || arg == "generate" || arg == "alloc" || arg == "search")
            what = arg;
        else if (what == "search" && !arg.starts_with("--"))
            files.push_back(arg);
        else {
            std::fprintf(stderr,
                         "usage: corvane-bench [solve|generate|alloc] [--runs R] [--count N] "
                         "[--puzzles DIR]\n"
                         "       corvane-bench search [FILE...] [--runs R] [--puzzles DIR]\n");
            return 2;
        }
    }
    // Platform and sink are handed over by address, so they live in main, where they outlast every
    // bench below.
    YesPlatform platform;
    Platform::Install(&platform);
    ShownProgress progress;
    ExcelProcs::SetProgressSink(&progress);
    if (what == "all" || what == "solve") {
        BenchSolve(dir, runs, false);
        BenchSolve(dir, runs, true);
    }
    if (what == "all" || what == "generate") BenchGenerate(count, runs);
    if (what == "all" || what == "alloc") BenchAllocations(dir);
    // Runs only when asked for by name; `all` does not include it. Without file names it takes
    // four of the shared sets from `dir`.
    if (what == "search") {
        if (files.empty())
            for (const char* set : {"easy.txt", "expert.txt", "clue17.txt", "top1465.txt"})
                files.push_back(dir + "/" + set);
        BenchSearch(files, runs);
    }
    return 0;
}
