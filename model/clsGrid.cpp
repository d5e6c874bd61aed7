#include "model/clsGrid.h"

#include <string>

#include "engine/ExcelProcs.h"
#include "model/RangeClass.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"

using ErrorHandling::Guard;

clsGrid::clsGrid() {
    Guard("clsGrid.Class_Initialize", [&] {
        for (int i = 1; i <= 81; ++i) {
            clsCell& cell = mCells[static_cast<std::size_t>(i - 1)];
            const int row = (i - 1) / 9 + 1;
            const int col = (i - 1) % 9 + 1;
            cell.SetGridIndex(static_cast<std::uint8_t>(i));
            cell.SetRow(static_cast<std::uint8_t>(row));
            cell.SetCol(static_cast<std::uint8_t>(col));
            cell.SetSubGrid(static_cast<std::uint8_t>(3 * ((row - 1) / 3) + (col - 1) / 3 + 1));
        }
    });
}

bool clsGrid::NoAutoMask() const {
    return mNoAutoMask;
}

void clsGrid::SetNoAutoMask(bool on) {
    Guard("clsGrid.NoAutoMask", [&] {
        mNoAutoMask = on;
        ManageAvails();
    });
}

clsCell* clsGrid::Cells(int index) {
    if (index < 1 || index > 81) return nullptr;
    return &mCells[static_cast<std::size_t>(index - 1)];
}

const clsCell* clsGrid::Cells(int index) const {
    if (index < 1 || index > 81) return nullptr;
    return &mCells[static_cast<std::size_t>(index - 1)];
}

bool clsGrid::Modified() const {
    for (const clsCell& cell : mCells)
        if (cell.Modified()) return true;
    return false;
}

void clsGrid::SetModified(bool modified) {
    Guard("clsGrid.Modified", [&] {
        for (clsCell& cell : mCells)
            cell.SetModified(modified);
    });
}

bool clsGrid::Complete() const {
    if (mSolved) return true;
    for (const clsCell& cell : mCells)
        if (cell.Value() == 0) return false;
    return true;
}

bool clsGrid::Verified() const {
    for (const clsCell& a : mCells) {
        if (a.Value() == 0) return false;
        for (const clsCell& b : mCells) {
            if (b.Value() == 0) return false;
            if (&a != &b && a.Value() == b.Value() &&
                (a.Row() == b.Row() || a.Col() == b.Col() || a.SubGrid() == b.SubGrid()))
                return false;
        }
    }
    return true;
}

bool clsGrid::Solved() const {
    return mSolved;
}

void clsGrid::ManageAvails() {
    Guard("clsGrid.ManageAvails", [&] {
        for (clsCell& cell : mCells)
            for (int d = 1; d <= 9; ++d)
                cell.SetAvail(d, true);
        if (mNoAutoMask) return;
        for (const clsCell& given : mCells) {
            const int v = given.Value();
            if (v == 0) continue;
            for (clsCell& other : mCells) {
                if (other.Row() == given.Row() || other.Col() == given.Col() ||
                    other.SubGrid() == given.SubGrid())
                    other.SetAvail(v, false);
            }
        }
    });
}

void clsGrid::CopyFrom(const clsGrid& source) {
    Guard("clsGrid.CopyFrom", [&] {
        for (int i = 1; i <= 81; ++i) {
            const clsCell& from = *source.Cells(i);
            clsCell& to = *Cells(i);
            to.SetValue(from.Value());
            to.SetLocked(from.Locked());
            to.SetModified(from.Modified());
            for (int d = 1; d <= 9; ++d)
                to.SetInhib(d, from.Inhib(d));
        }
        ManageAvails();
    });
}

namespace {

// The numeric value of an answer text; empty text is 0.
int NumericValue(const std::string& text) {
    const double v = Conversions::LeadingNumber(text);
    if (v < 0 || v > 255) ErrorHandling::Raise(ErrorHandling::errOverflow);
    return static_cast<int>(Conversions::RoundHalfEven(v));
}

}  // namespace

void clsGrid::SolveGrid() {
    Guard("clsGrid.SolveGrid", [&] {
        RangeClass problem;
        RangeClass answer;
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 9; ++c) {
                const clsCell& cell = *Cells((r - 1) * 9 + c);
                clsXlCellClass& p = problem.Cells(r, c);
                // A locked square without a digit is no given: handed over as "0" it could
                // never be filled and every attempt would fail.
                if (cell.Locked() && cell.Value() != 0) {
                    p.SetValue(std::to_string(cell.Value()));
                    p.Font().SetBold(true);
                    p.SetLocked(true);
                } else {
                    p.Font().SetBold(false);
                    p.SetLocked(false);
                }
                answer.Cells(r, c).SetValue(p.Value());
            }
        }
        ExcelProcs::SolveSheet(problem, answer);
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c)
                Cells((r - 1) * 9 + c)->SetValue(NumericValue(answer.Cells(r, c).Value()));
        ManageAvails();
        mSolved = Verified();
    });
}

bool clsGrid::CreateGrid() {
    bool result = false;
    Guard("clsGrid.CreateGrid", [&] {
        RangeClass clues;
        RangeClass answer;
        if (!ExcelProcs::CreateSheet(clues, answer)) return;
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 9; ++c) {
                clsCell& cell = *Cells((r - 1) * 9 + c);
                cell.SetValue(NumericValue(answer.Cells(r, c).Value()));
                cell.SetLocked(clues.Cells(r, c).Locked());
            }
        }
        ManageAvails();
        mSolved = true;
        result = true;
    });
    return result;
}
