// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ExcelProcs.h"
#include "model/RangeClass.h"
#include "services/Squares.h"

// Draws for the engine: queued numbers first, then (when given) a seeded generator; without one,
// an empty queue is a test failure reported through `overrun`.
class ScriptedRandom final : public ExcelProcs::RandomSource {
public:
    explicit ScriptedRandom(std::optional<std::uint64_t> fallbackSeed = std::nullopt) {
        if (fallbackSeed) fallback.emplace(*fallbackSeed);
    }
    float Next() override {
        ++draws;
        if (onDraw) onDraw(draws);
        if (!queue.empty()) {
            const float r = queue.front();
            queue.pop_front();
            return r;
        }
        if (fallback) return fallback->Next();
        ++overrun;
        return 0.0f;
    }
    void Reseed() override {
        ++reseeds;
        if (fallback) fallback->Reseed();
    }
    // R that makes RandomBetween(1, n) give k.
    static float Pick(int k, int n) {
        return (static_cast<float>(k) - 0.5f) / static_cast<float>(n);
    }

    std::deque<float> queue;
    std::optional<ExcelProcs::StreamRandom> fallback;
    std::function<void(long)> onDraw;  // called with the draw's number, before it is made
    long draws = 0;
    long reseeds = 0;
    long overrun = 0;
};

// Installs a random source for the life of the object.
class UseRandom {
public:
    explicit UseRandom(ExcelProcs::RandomSource& source)
        : mPrevious(ExcelProcs::SetRandomSource(&source)) {}
    ~UseRandom() { ExcelProcs::SetRandomSource(mPrevious); }
    UseRandom(const UseRandom&) = delete;
    UseRandom& operator=(const UseRandom&) = delete;

private:
    ExcelProcs::RandomSource* mPrevious;
};

// A progress window for the engine: shown unless told otherwise, recording every progress value.
class FakeProgress final : public ExcelProcs::ProgressSink {
public:
    FakeProgress() : mPrevious(ExcelProcs::CurrentProgressSink()) {
        ExcelProcs::SetProgressSink(this);
    }
    ~FakeProgress() override { ExcelProcs::SetProgressSink(mPrevious); }
    FakeProgress(const FakeProgress&) = delete;
    FakeProgress& operator=(const FakeProgress&) = delete;

    bool ProgressVisible() const override { return visibleIf ? visibleIf() : visible; }
    void SetProgress(float percent) override { values.push_back(percent); }

    bool visible = true;
    std::function<bool()> visibleIf;  // when set, answers instead of visible
    std::vector<float> values;

private:
    ExcelProcs::ProgressSink* mPrevious;
};

// Settings overrides for the life of the object; the engine reads the settings file without.
class UseOverrides {
public:
    explicit UseOverrides(const ExcelProcs::Overrides& overrides)
        : mPrevious(ExcelProcs::CurrentOverrides()) {
        ExcelProcs::SetOverrides(overrides);
    }
    ~UseOverrides() { ExcelProcs::SetOverrides(mPrevious); }
    UseOverrides(const UseOverrides&) = delete;
    UseOverrides& operator=(const UseOverrides&) = delete;

private:
    ExcelProcs::Overrides mPrevious;
};

// A puzzle line ('.' or '0' empty) as a problem range: givens bold and locked, as the grid model
// hands them over, and their texts in the answer range.
void LoadPuzzle(const std::string& line, RangeClass& problem, RangeClass& answer);
// The texts of a range as one line: the digit, or '.' for an empty text.
std::string RangeLine(const RangeClass& range);
// The board's values as one line.
std::string BoardLine();
// True when every unit holds the nine digits: checked here, apart from the engine's own code.
bool CompleteAndValid(const Squares::Grid& grid);
// True when the line is complete, repeats no digit and keeps the givens of puzzle.
bool SolvesPuzzle(const std::string& answer, const std::string& puzzle);
// Line n (1-based) of a puzzle file of the shared sets.
std::string PuzzleFromSet(const std::string& file, int n);
