// SPDX-License-Identifier: GPL-3.0-or-later
// The two ranges an entry borrows, their cells by square number, and the texts in them.
#include <string>

#include "engine/EngineState.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"

namespace ExcelProcs {

namespace internal {

using ErrorHandling::Raise;

namespace {
// Written in place: the engine's own tables are filled at every entry.
void FillSheet(RangeClass& range, Sheet& sheet) {
    // Squares run from 1 to 81, so slot 0 stays null. Row 2, column 3 lands in slot (2 - 1) * 9 +
    // 3 = 12.
    sheet[0] = nullptr;
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            sheet[static_cast<std::size_t>(SquareAt(r, c))] = &range.Cells(r, c);
}
}  // namespace

// Builds a separate table and leaves the engine's own untouched. It holds pointers into the range,
// so it must not outlive it.
Sheet SheetOf(RangeClass& range) {
    Sheet sheet;
    FillSheet(range, sheet);
    return sheet;
}

// Borrows both ranges without owning them. Pointer and table change together, because the getters
// below test only the pointer before handing out the table. A null range gets a table of nulls, so
// no cell of an earlier entry stays reachable.
void UseRanges(RangeClass* problem, RangeClass* answer) {
    gEngine.problem = problem;
    gEngine.answer = answer;
    if (problem)
        FillSheet(*problem, gEngine.problemCells);
    else
        gEngine.problemCells = Sheet{};
    if (answer)
        FillSheet(*answer, gEngine.answerCells);
    else
        gEngine.answerCells = Sheet{};
}

RangeClass& Problem() {
    if (!gEngine.problem) Raise(ErrorHandling::errMissingObject);
    return *gEngine.problem;
}
RangeClass& Answer() {
    if (!gEngine.answer) Raise(ErrorHandling::errMissingObject);
    return *gEngine.answer;
}
const Sheet& ProblemCells() {
    if (!gEngine.problem) Raise(ErrorHandling::errMissingObject);
    return gEngine.problemCells;
}
const Sheet& AnswerCells() {
    if (!gEngine.answer) Raise(ErrorHandling::errMissingObject);
    return gEngine.answerCells;
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    if (a.size() == 0) return true;
    // Sizes are equal here, so for one-character texts the first character already decides.
    return a[0] == b[0] && (a.size() == 1 || a == b);
}

// Zero is written as the digit 0, not as empty text; callers that want a blank must skip it, as
// WriteBoardToAnswer does.
void SetNumberText(clsXlCellClass& cell, int v) {
    if (v >= 0 && v <= 9) {
        const std::string& now = cell.Value();
        const char digit = static_cast<char>('0' + v);
        if (now.size() == 1 && now[0] == digit) return;
        cell.SetCharValue(digit);
    } else {
        cell.SetValue(std::to_string(v));
    }
}

void SetText(clsXlCellClass& cell, const std::string& text) {
    if (!SameText(cell.Value(), text)) cell.SetValue(text);
}

// A single digit skips the conversion: '7' - '0' gives 7. Empty text does go to the conversion,
// unlike in NumericValue.
int IntegerValue(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    return Conversions::ToInteger16(text);
}

double NumericValue(const std::string& text) {
    if (text.empty()) return 0;
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    return Conversions::LeadingNumber(text);
}

void WriteBoardToAnswer() {
    const Sheet& answer = AnswerCells();
    for (int s = 1; s <= 81; ++s) {
        const int v = WorkBoard().value[s];
        if (v != 0) SetNumberText(*answer[s], v);
    }
}

}  // namespace internal

namespace detail {

void SetRanges(RangeClass* problem, RangeClass* answer) {
    internal::UseRanges(problem, answer);
}

namespace {
void ClearCells(const internal::Sheet& sheet) {
    for (int s = 1; s <= 81; ++s) {
        clsXlCellClass& cell = *sheet[s];
        if (!cell.Value().empty()) cell.SetValue({});
        // LoadGivensFrom takes a bold, non-empty answer cell for a given, so leftover bold could
        // turn a later text into one.
        cell.Font().SetBold(false);
        cell.SetLocked(false);
    }
}
}  // namespace

void ClearProblemRange() {
    ClearCells(internal::ProblemCells());
}
void ClearAnswerRange() {
    ClearCells(internal::AnswerCells());
}
// CreateSheet runs this before each fill attempt. WriteBoardToAnswer skips squares with value 0,
// so old text there would otherwise remain.
void ClearRanges() {
    ClearProblemRange();
    ClearAnswerRange();
}

}  // namespace detail

}  // namespace ExcelProcs
