// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own path against the engine alone: puzzles generated and solved through clsGrid,
// with the settings read from a real settings file at their point of use, as the program reads
// them, beside the same work done with the settings given once through the hand-over (as
// corvane-cli does) and through clsGrid.
//   taskset -c 2 ./corvane-bench-program [--runs 5] [--count 300]
// The settings file is $CORVANE_INI when set, else the one the program would use beside this
// executable (written with the defaults when absent).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ExcelProcs.h"
#include "model/EngineHandOver.h"
#include "model/clsGrid.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"
#include "services/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

class ShownProgress final : public ExcelProcs::ProgressSink {
public:
    bool ProgressVisible() const override { return true; }
    void SetProgress(float) override {}
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::vector<EngineHandOver::Squares> ReadSet(const std::string& path) {
    std::vector<EngineHandOver::Squares> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 81 || line[0] == '#') continue;
        EngineHandOver::Squares p{};
        for (std::size_t i = 0; i < 81; ++i)
            p[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
        out.push_back(p);
    }
    return out;
}

// Median time per puzzle of one run: through clsGrid reading the settings file, or through the
// hand-over with the settings given once.
// How a run goes: through the hand-over with the settings given once (the engine alone),
// through the grid with the settings given once, or through the grid reading the settings file.
enum class Path { Engine, Grid, Program };

double Generate(int level, long count, Path path, std::uint64_t seed) {
    ExcelProcs::StreamRandom random(seed);
    ExcelProcs::SetRandomSource(&random);
    ExcelProcs::Overrides overrides;
    if (path != Path::Program) {
        overrides.level = level;
        overrides.resolLoop = 0;
    }
    ExcelProcs::SetOverrides(overrides);
    Settings::Write(Settings::LevelValue, std::to_string(level));
    std::vector<double> times;
    for (long i = 0; i < count; ++i) {
        // The grid stands open before the command: its window made it.
        clsGrid grid;
        const Clock::time_point start = Clock::now();
        if (path == Path::Engine)
            EngineHandOver::Create();
        else
            grid.CreateGrid();
        times.push_back(Ms(Clock::now() - start));
    }
    ExcelProcs::SetRandomSource(nullptr);
    return Median(times);
}

double Solve(const std::vector<EngineHandOver::Squares>& set, Path path) {
    ExcelProcs::StreamRandom random(7);
    ExcelProcs::SetRandomSource(&random);
    ExcelProcs::Overrides overrides;
    if (path != Path::Program) overrides.resolLoop = 0;
    ExcelProcs::SetOverrides(overrides);
    std::vector<double> times;
    for (const EngineHandOver::Squares& givens : set) {
        // The player typed the givens into an open grid before asking for the answer.
        clsGrid grid;
        for (int i = 1; i <= 81; ++i)
            if (givens[static_cast<std::size_t>(i - 1)]) {
                grid.Cells(i)->SetValue(givens[static_cast<std::size_t>(i - 1)]);
                grid.Cells(i)->SetLocked(true);
            }
        const Clock::time_point start = Clock::now();
        if (path == Path::Engine)
            EngineHandOver::Solve(givens);
        else
            grid.SolveGrid();
        times.push_back(Ms(Clock::now() - start));
    }
    ExcelProcs::SetRandomSource(nullptr);
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    long count = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs") runs = std::atoi(argv[i + 1]);
        if (a == "--count") count = std::atol(argv[i + 1]);
    }
    Platform::QuietPlatform platform;
    Platform::Install(&platform);
    ShownProgress progress;
    ExcelProcs::SetProgressSink(&progress);
    std::printf("settings file: %s\n", IniParamProcs::SettingsFilePath().c_str());
    // The grid column is the same work through the grid with the settings given once: what the
    // program path costs beyond it is the settings file, beyond the engine the grid's own work.
    std::printf("%-22s %10s %10s %10s %8s %8s\n", "work (median per grid)", "engine ms", "grid ms",
                "program ms", "/engine", "/grid");
    auto report = [](const char* name, const std::vector<double>& engine,
                     const std::vector<double>& grid, const std::vector<double>& program) {
        std::printf("%-22s %10.5f %10.5f %10.5f %8.3f %8.3f\n", name, Median(engine), Median(grid),
                    Median(program), Median(program) / Median(engine),
                    Median(program) / Median(grid));
    };
    for (int level : {5, 4}) {
        std::vector<double> engine, grid, program;
        for (int r = 0; r < runs; ++r) {
            const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(r);
            engine.push_back(Generate(level, count, Path::Engine, seed));
            grid.push_back(Generate(level, count, Path::Grid, seed));
            program.push_back(Generate(level, count, Path::Program, seed));
        }
        const std::string name = "generate, level " + std::to_string(level);
        report(name.c_str(), engine, grid, program);
    }
    for (const char* name : {"easy.txt", "top1465.txt"}) {
        const auto set = ReadSet(std::string(CORVANE_PUZZLES) + "/" + name);
        std::vector<double> engine, grid, program;
        for (int r = 0; r < runs; ++r) {
            engine.push_back(Solve(set, Path::Engine));
            grid.push_back(Solve(set, Path::Grid));
            program.push_back(Solve(set, Path::Program));
        }
        const std::string work = std::string("solve ") + name;
        report(work.c_str(), engine, grid, program);
    }
    Platform::Install(nullptr);
    return 0;
}
