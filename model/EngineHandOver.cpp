// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EngineHandOver.h"

#include <string>

#include "engine/ExcelProcs.h"
#include "engine/Search.h"
#include "model/RangeClass.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"

namespace EngineHandOver {

namespace {

// The numeric value of an answer text; empty text is 0.
std::uint8_t NumericValue(const std::string& text) {
    if (text.empty()) return 0;
    const double v = Conversions::LeadingNumber(text);
    if (v < 0 || v > 255) ErrorHandling::Raise(ErrorHandling::errOverflow);
    return static_cast<std::uint8_t>(Conversions::RoundHalfEven(v));
}

Squares ValuesOf(const RangeClass& range) {
    Squares values{};
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            // The engine writes one digit or nothing; other texts take the general reading.
            const std::string& text = range.Cells(r, c).Value();
            values[static_cast<std::size_t>((r - 1) * 9 + c - 1)] =
                text.size() == 1 && text[0] >= '0' && text[0] <= '9'
                    ? static_cast<std::uint8_t>(text[0] - '0')
                    : NumericValue(text);
        }
    return values;
}

// The engine's randomized solver, through the two ranges.
Solution SolveThroughRanges(const Squares& givens) {
    RangeClass problem;
    RangeClass answer;
    // Only the givens are written. The answer range is left empty: the engine's first pass
    // gives it the problem's texts and marks before anything reads it.
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            const int v = givens[static_cast<std::size_t>((r - 1) * 9 + c - 1)];
            if (v == 0) continue;
            clsXlCellClass& p = problem.Cells(r, c);
            if (v <= 9)
                p.SetCharValue(static_cast<char>('0' + v));
            else
                p.SetValue(std::to_string(v));
            p.Font().SetBold(true);
            p.SetLocked(true);
        }
    Solution result;
    result.declined = !ExcelProcs::SolveSheet(problem, answer);
    result.values = ValuesOf(answer);
    result.noSolution = ExcelProcs::NoSolution();
    result.cancelled = ExcelProcs::Cancelled();
    return result;
}

}  // namespace

Solution Solve(const Squares& givens) {
    // Runs never overlap, the search's included: it would answer for a grid the engine is
    // working on.
    if (ExcelProcs::Running()) ErrorHandling::Raise(ErrorHandling::errInvalidArgument);
    const Search::Outcome found = Search::Run(givens, 2);
    Solution result;
    if (found.solutions == 1) {
        result.values = found.first;
    } else if (found.solutions == 0 && Search::Consistent(givens)) {
        result.values = givens;
        result.noSolution = true;
    } else {
        result = SolveThroughRanges(givens);
    }
    result.solutions = found.solutions;
    result.guesses = found.guesses;
    return result;
}

Creation Create() {
    RangeClass clues;
    RangeClass answer;
    Creation result;
    if (!ExcelProcs::CreateSheet(clues, answer)) return result;
    result.created = true;
    result.cancelled = ExcelProcs::Cancelled();
    result.values = ValuesOf(answer);
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            result.clues[static_cast<std::size_t>((r - 1) * 9 + c - 1)] =
                clues.Cells(r, c).Locked();
    return result;
}

}  // namespace EngineHandOver
