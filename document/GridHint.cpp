// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridHint.h"

#include "document/GridDocument.h"
#include "engine/Search.h"
#include "engine/SolutionCount.h"
#include "services/Text.h"

namespace GridHint {

namespace {

std::string Where(int square) {
    return "en " + Techniques::SquareName(square - 1);
}

Techniques::Grid Values(const GridDocument& document) {
    Techniques::Grid g{};
    for (int i = 1; i <= 81; ++i)
        g[i - 1] = document.Grid().Cells(i)->Value();
    return g;
}

Hint StepHint(const Techniques::Step& step) {
    Hint h;
    h.kind = Kind::Step;
    h.text = Techniques::Describe(step);
    for (int c : step.cells)
        h.squares.push_back(c + 1);
    if (step.placeCell >= 0) {
        h.valueSquare = step.placeCell + 1;
        h.value = step.placeDigit;
        h.targets.push_back(h.valueSquare);
    }
    for (const Techniques::Removal& r : step.removals) {
        h.toggles.push_back({r.cell + 1, r.digit});
        if (h.targets.empty() || h.targets.back() != r.cell + 1) h.targets.push_back(r.cell + 1);
    }
    h.step = step;
    return h;
}

}  // namespace

Techniques::Board PlayerBoard(const GridDocument& document) {
    std::array<Techniques::Mask, 81> marks{};
    for (int i = 1; i <= 81; ++i) {
        const clsCell& cell = *document.Grid().Cells(i);
        for (int d = 1; d <= 9; ++d)
            if (cell.Avail(d) && !cell.Inhib(d)) marks[i - 1] |= Techniques::Bit(d);
    }
    return Techniques::FromMarks(Values(document), marks);
}

Techniques::Grid Givens(const GridDocument& document) {
    Techniques::Grid g{};
    for (int i = 1; i <= 81; ++i) {
        const clsCell& cell = *document.Grid().Cells(i);
        if (cell.Locked()) g[i - 1] = cell.Value();
    }
    return g;
}

Hint FindHint(const GridDocument& document) {
    Hint h;
    const Techniques::Grid values = Values(document);
    // Entries that some solution keeps are right, even in a puzzle with several solutions.
    std::optional<Techniques::Grid> solution = Search::Solve(values);
    if (!solution) {
        solution = Search::Solve(Givens(document));
        if (!solution) {
            h.kind = Kind::NoSolution;
            h.text = Text::FrenchSpacing(
                "Cette grille n'a pas de solution : vérifiez les chiffres de départ");
            return h;
        }
        for (int i = 1; i <= 81; ++i)
            if (values[i - 1] && values[i - 1] != (*solution)[i - 1]) {
                h.kind = Kind::WrongEntry;
                h.text = Text::FrenchSpacing("Erreur : le " + std::to_string(values[i - 1]) + " " +
                                             Where(i) + " est faux ; il faut d'abord l'effacer");
                h.squares = {i};
                h.targets = {i};
                h.valueSquare = i;
                h.value = 0;
                return h;
            }
    }
    Techniques::Board board = PlayerBoard(document);
    const Techniques::Grid givens = Givens(document);
    board.uniqueSolution =
        SolutionCount::Consistent(givens) && SolutionCount::Count(givens, 2) == 1;
    for (int i = 1; i <= 81; ++i) {
        const int d = (*solution)[i - 1];
        if (values[i - 1] || (board.candidates[i - 1] & Techniques::Bit(d))) continue;
        h.kind = Kind::WrongMark;
        h.text = Text::FrenchSpacing("Marque fausse : " + Where(i) + ", le " + std::to_string(d) +
                                     " a été exclu à tort ; il faut le rétablir");
        h.squares = {i};
        h.targets = {i};
        h.toggles = {{i, d}};
        return h;
    }
    if (const auto step = Techniques::FindStep(board, &*solution)) return StepHint(*step);
    h.kind = Kind::Solved;
    h.text = "La grille est résolue";
    return h;
}

std::string RatingText(const GridDocument& document) {
    return RatingText(Givens(document));
}

std::string RatingText(const Techniques::Grid& givens) {
    if (!SolutionCount::Consistent(givens) || SolutionCount::Count(givens, 2) != 1) return "";
    const Techniques::Rating r = Techniques::Rate(givens);
    if (!r.solved) return "";
    return Techniques::RatingPhrase(r);
}

std::string StateKey(const GridDocument& document) {
    std::string key;
    for (int i = 1; i <= 81; ++i)
        key += document.Snapshot(i) + ";";
    return key;
}

}  // namespace GridHint
