// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BookletCommand.h"

#include <QMainWindow>

#include "app/PlayFrame.h"
#include "dialogs/wBooklet.h"
#include "document/GridDocument.h"
#include "document/GridHint.h"
#include "document/wGrid.h"
#include "engine/ExcelProcs.h"
#include "engine/Search.h"
#include "engine/Techniques.h"
#include "engine/wCancel.h"
#include "services/Platform.h"

namespace BookletCommand {

namespace {

// Gathers puzzles from one of two sources and hands them to BookletPrint::Print. Run asks the
// dialog, then either calls Generate, which makes fresh grids under a temporary change of the
// engine's overrides, or takes the open grids through FromGrid. Both ways end here, where the
// givens are solved and rated; without a solution the puzzle keeps its default one. Nothing is
// printed when the dialog is cancelled, the generation falls short or there is no puzzle.
BookletPrint::Puzzle PuzzleOf(const Techniques::Grid& givens) {
    BookletPrint::Puzzle p;
    p.givens = givens;
    if (const auto solution = Search::Solve(givens)) p.solution = *solution;
    p.rating = GridHint::RatingText(givens);
    return p;
}

// The level of the program's four, or the band beyond them; puts the engine's overrides back
// as they were, whatever happens.
class LevelOverride {
public:
    // Starts from a copy of the overrides in force, so that settings other than the level or band
    // carry over.
    explicit LevelOverride(RatedGenerator::Band band) : mSaved(ExcelProcs::CurrentOverrides()) {
        ExcelProcs::Overrides o = mSaved;
        // Relies on the bands being declared from easiest to Hard first. The level falls as the
        // band rises: value 1 gives level 6.
        if (band <= RatedGenerator::Band::Hard)
            o.level = 7 - static_cast<int>(band);
        else
            o.band = band;
        ExcelProcs::SetOverrides(o);
    }
    ~LevelOverride() { ExcelProcs::SetOverrides(mSaved); }
    LevelOverride(const LevelOverride&) = delete;
    LevelOverride& operator=(const LevelOverride&) = delete;

private:
    ExcelProcs::Overrides mSaved;
};

}  // namespace

std::vector<BookletPrint::Puzzle> Generate(QWidget* owner, RatedGenerator::Band band, int count) {
    std::vector<BookletPrint::Puzzle> puzzles;
    LevelOverride override(band);
    Platform::Current().SetBusyCursor(true);
    wCancel progress(owner);
    progress.show();
    for (int i = 0; i < count; ++i) {
        GridDocument doc;
        // The window is looked at after the generation, so a grid finished once the player has
        // hidden it is thrown away.
        if (!doc.CreateGrid(false) || !progress.isVisible()) break;
        Techniques::Grid givens{};
        // Squares count from 1 and givens from 0: square 81 fills index 80. Unlocked squares stay
        // 0.
        for (int s = 1; s <= 81; ++s) {
            const clsCell& cell = *doc.Grid().Cells(s);
            if (cell.Locked()) givens[static_cast<std::size_t>(s - 1)] = cell.Value();
        }
        puzzles.push_back(PuzzleOf(givens));
    }
    progress.close();
    Platform::Current().SetBusyCursor(false);
    return puzzles;
}

BookletPrint::Puzzle FromGrid(const wGrid& grid) {
    return PuzzleOf(GridHint::Givens(grid.Document()));
}

void Run(PlayFrame& frame) {
    QWidget* owner = &frame.Window();
    const std::vector<wGrid*> grids = frame.Grids();
    int perPage = 4;
    std::vector<BookletPrint::Puzzle> puzzles;
    {
        wBooklet dialog(static_cast<int>(grids.size()), owner);
        dialog.exec();
        if (!dialog.Ok()) return;
        perPage = dialog.PerPage();
        if (dialog.FromOpenGrids()) {
            for (const wGrid* g : grids)
                puzzles.push_back(FromGrid(*g));
        } else {
            puzzles = Generate(owner, dialog.Band(), dialog.Count());
            // A partial booklet is dropped: 12 asked and 7 made prints nothing.
            if (static_cast<int>(puzzles.size()) < dialog.Count()) return;  // stopped
        }
    }
    if (puzzles.empty()) return;
    BookletPrint::Print(owner, puzzles, perPage);
}

}  // namespace BookletCommand
