// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's entries and the one engine state they share. The work itself lives in the files
// beside this one: EngineState.h (the state and the bit-board primitives), EngineBoard (geometry,
// board operations, duplicate check), EngineSheets (the borrowed ranges and their texts),
// EngineRandom (the generator and its draws), EngineFill (the randomized fill), EngineSweeps.h
// (the sweeps the fill and the close share), EngineShadow (closing a board: the fill's shadow
// board and the search's nodes), EngineSolver (the attempt loop and its question) and
// EngineGenerator (seeded blocks, clue choice, the exact-count gate). Beside the engine and its
// state: Search (the one deterministic search: solve and count), SolutionCount (its count under
// the name its callers use), Techniques (the step-by-step solver of hints and ratings) and
// wCancel (the progress window).
#include "engine/ExcelProcs.h"

#include "engine/EngineState.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"

namespace ExcelProcs {

namespace internal {
EngineState gEngine;
}  // namespace internal

using internal::gEngine;

namespace {

// One entry call: refuses to start inside another, and tells the observer. The settings it
// reads at every clue choice come from one file for the whole run.
class RunScope {
public:
    RunScope() {
        if (gEngine.running) ErrorHandling::Raise(ErrorHandling::errInvalidArgument);
        gEngine.running = true;
        if (gEngine.runObserver) gEngine.runObserver->RunStarted();
    }
    ~RunScope() {
        gEngine.running = false;
        if (gEngine.runObserver) gEngine.runObserver->RunEnded();
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    IniParamProcs::ReadBurst mSettings;
};

}  // namespace

RunObserver* SetRunObserver(RunObserver* observer) {
    RunObserver* previous = gEngine.runObserver;
    gEngine.runObserver = observer;
    return previous;
}
bool Running() {
    return gEngine.running;
}

void SetProgressSink(ProgressSink* sink) {
    gEngine.sink = sink;
}
ProgressSink* CurrentProgressSink() {
    return gEngine.sink;
}
bool Cancelled() {
    return gEngine.cancelled;
}
bool NoSolution() {
    return gEngine.noSolution;
}
void SetOverrides(const Overrides& overrides) {
    gEngine.overrides = overrides;
}
const Overrides& CurrentOverrides() {
    return gEngine.overrides;
}
const Statistics& Stats() {
    return gEngine.stats;
}
void ResetStats() {
    gEngine.stats = Statistics{};
}

bool SolveSheet(RangeClass& problem, RangeClass& answer) {
    RunScope run;
    internal::UseRanges(&problem, &answer);
    return detail::SolveLoop();
}

bool CreateSheet(RangeClass& clues, RangeClass& answer) {
    RunScope run;
    internal::UseRanges(&clues, &answer);
    gEngine.cancelled = false;
    gEngine.lastRated.reset();
    if (const auto band = detail::RatedBand()) return detail::MakeRatedPuzzle(*band);
    {
        struct GridFill {
            GridFill() { gEngine.shadowFromStart = false; }
            ~GridFill() { gEngine.shadowFromStart = true; }
        } gridFill;
        do {
            detail::ClearRanges();
            detail::ResetBoard();
            detail::Reseed();
            detail::SeedBlocks();
        } while (!detail::FillBoard());
    }
    internal::WriteBoardToAnswer();
    return detail::MakePuzzle();
}

std::optional<RatedCreation> LastRatedCreation() {
    return gEngine.lastRated;
}

}  // namespace ExcelProcs
