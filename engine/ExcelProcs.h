#pragma once

class RangeClass;

// The solving and generation engine. It keeps one engine state for the whole program, so runs
// must never overlap. It reaches the progress window only through ProgressSink, and the
// questions and the yield to the user interface only through the platform layer.
namespace ExcelProcs {

// The progress window as the engine sees it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual bool ProgressVisible() const = 0;
    virtual void SetProgress(float percent) = 0;
};

// The progress window now shown, or nullptr (which counts as a hidden window).
void SetProgressSink(ProgressSink* sink);
ProgressSink* CurrentProgressSink();

// Solves the givens (non-empty texts) of problem into answer.
void SolveSheet(RangeClass& problem, RangeClass& answer);
// Generates a puzzle: clues bold and locked in clues, the full solution in answer. False when
// the user declined to go on at an attempt-limit question.
bool CreateSheet(RangeClass& clues, RangeClass& answer);

}  // namespace ExcelProcs
