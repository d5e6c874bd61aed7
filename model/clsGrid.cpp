// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clsGrid.h"

#include <string>

#include "model/EngineHandOver.h"
#include "services/ErrorHandling.h"

using ErrorHandling::Guard;

namespace {

// The digits each row, column and block holds, and whether a square is empty or holds a value
// outside 1..9. A row is gathered in a register: the same mask written nine times running
// would chain every square on the one before.
struct UnitDigits {
    std::array<unsigned, 9> rows{}, cols{}, blocks{};
    bool empty = false;
    bool outside = false;
};

UnitDigits DigitsByUnit(const std::array<clsCell, 81>& cells) {
    UnitDigits u;
    for (std::size_t r = 0; r < 9; ++r) {
        unsigned row = 0;
        for (std::size_t c = 0; c < 9; ++c) {
            const int v = cells[r * 9 + c].Value();
            u.empty |= v == 0;
            u.outside |= v > 9;
            const unsigned bit = v >= 1 && v <= 9 ? 1u << v : 0u;
            row |= bit;
            u.cols[c] |= bit;
            u.blocks[r / 3 * 3 + c / 3] |= bit;
        }
        u.rows[r] = row;
    }
    return u;
}

// Every unit holds all nine digits: with every square filled, nine squares and nine digits
// repeat none.
bool AllUnitsFull(const UnitDigits& u) {
    constexpr unsigned All = 0x3FE;
    for (std::size_t i = 0; i < 9; ++i)
        if ((u.rows[i] & u.cols[i] & u.blocks[i]) != All) return false;
    return true;
}

// A digit is ruled out of a square when its row, column or block holds it.
void RuleOut(std::array<clsCell, 81>& cells, const UnitDigits& u) {
    for (std::size_t r = 0; r < 9; ++r)
        for (std::size_t c = 0; c < 9; ++c)
            cells[r * 9 + c].SetAvails(~(u.rows[r] | u.cols[c] | u.blocks[r / 3 * 3 + c / 3]));
}

}  // namespace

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

// The same test square by square, for values outside 1..9 (a grid file may hold one).
bool clsGrid::VerifiedSlowly() const {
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

bool clsGrid::Verified() const {
    const UnitDigits u = DigitsByUnit(mCells);
    if (u.empty) return false;
    if (u.outside) return VerifiedSlowly();
    return AllUnitsFull(u);
}

bool clsGrid::Solved() const {
    return mSolved;
}

void clsGrid::ManageAvails() {
    Guard("clsGrid.ManageAvails",
          [&] { RuleOut(mCells, mNoAutoMask ? UnitDigits{} : DigitsByUnit(mCells)); });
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

void clsGrid::SolveGrid() {
    Guard("clsGrid.SolveGrid", [&] {
        // A locked square without a digit is no given: handed over as "0" it could never be
        // filled and every attempt would fail.
        EngineHandOver::Squares givens{};
        // Without a branch: which squares are givens cannot be foreseen.
        for (std::size_t i = 0; i < 81; ++i)
            givens[i] = static_cast<std::uint8_t>(mCells[i].Value() * mCells[i].Locked());
        mNoSolution = false;
        const EngineHandOver::Solution solution = EngineHandOver::Solve(givens);
        for (std::size_t i = 0; i < 81; ++i)
            mCells[i].SetValue(solution.values[i]);
        mNoSolution = solution.noSolution;
        if (solution.solutions == 1) {
            // The search's one solution fills every unit with the nine digits: every digit is
            // ruled out of every square, and the grid is solved, without a look at the units.
            const unsigned avails = mNoAutoMask ? ~0u : 0u;
            for (clsCell& cell : mCells)
                cell.SetAvails(avails);
            mSolved = true;
            return;
        }
        // The candidates and the check from one look at the units.
        const UnitDigits u = DigitsByUnit(mCells);
        RuleOut(mCells, mNoAutoMask ? UnitDigits{} : u);
        mSolved = !u.empty && (u.outside ? VerifiedSlowly() : AllUnitsFull(u));
    });
}

bool clsGrid::CreateGrid() {
    bool result = false;
    Guard("clsGrid.CreateGrid", [&] {
        const EngineHandOver::Creation creation = EngineHandOver::Create();
        if (!creation.created) return;
        for (int i = 1; i <= 81; ++i) {
            clsCell& cell = *Cells(i);
            cell.SetValue(creation.values[static_cast<std::size_t>(i - 1)]);
            cell.SetLocked(creation.clues[static_cast<std::size_t>(i - 1)]);
        }
        ManageAvails();
        mSolved = true;
        result = true;
    });
    return result;
}
