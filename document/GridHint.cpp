// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridHint.h"

#include <algorithm>
#include <utility>

#include "document/GridDocument.h"
#include "engine/Search.h"
#include "engine/SolutionCount.h"
#include "services/Text.h"

namespace GridHint {

namespace {

// Squares are numbered 1..81 here, while SquareName gets the index 0..80, hence the minus one.
std::string Where(int square) {
    return "en " + Techniques::SquareName(square - 1);
}

// Copies the 1-based squares into a 0-based grid, so square 1 lands in g[0] and square 81 in
// g[80]. An empty square gives 0, which the rest of the code tests as "no value".
Techniques::Grid Values(const GridDocument& document) {
    Techniques::Grid g{};
    for (int i = 1; i <= 81; ++i)
        g[i - 1] = document.Grid().Cells(i)->Value();
    return g;
}

// "L3C3".
std::string Short(int square) {
    // Square 21 has index 20: 20 / 9 + 1 = 3 and 20 % 9 + 1 = 3, so "L3C3".
    return "L" + std::to_string((square - 1) / 9 + 1) + "C" + std::to_string((square - 1) % 9 + 1);
}

// "4", "4 et 7", "1, 4 et 7".
std::string DigitList(Techniques::Mask digits) {
    std::vector<int> list;
    for (int d = 1; d <= 9; ++d)
        if (digits & Techniques::Bit(d)) list.push_back(d);
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The separator goes before each digit but the first, and the last digit gets " et "
        // instead of a comma: for 1, 4, 7 the pieces are "1", ", 4" and " et 7".
        if (i > 0) text += i + 1 == list.size() ? " et " : ", ";
        text += std::to_string(list[i]);
    }
    return text;
}

// The squares whose marks a step reads: its pattern, what it changes, and the empty squares of
// the houses it reasons on.
std::vector<int> ReadSquares(const Techniques::Step& step, const Techniques::Board& board) {
    // One flag per square, indexed 0..80 like the step, so a square named by the pattern, a
    // removal and a house is still listed once. Reading the flags back in order gives ascending
    // squares, 1..81.
    std::vector<bool> read(81, false);
    for (int c : step.cells)
        read[static_cast<std::size_t>(c)] = true;
    // A negative placeCell means the step places no digit, so it must not be used as an index.
    if (step.placeCell >= 0) read[static_cast<std::size_t>(step.placeCell)] = true;
    for (const Techniques::Removal& r : step.removals)
        read[static_cast<std::size_t>(r.cell)] = true;
    // Filled squares of a house are left out, since StaleMarks would give 0 for them anyway.
    for (int house : step.houses)
        for (int c : Squares::Houses[static_cast<std::size_t>(house)])
            if (board.values[static_cast<std::size_t>(c)] == 0)
                read[static_cast<std::size_t>(c)] = true;
    std::vector<int> squares;
    for (int c = 0; c < 81; ++c)
        if (read[static_cast<std::size_t>(c)]) squares.push_back(c + 1);
    return squares;
}

// Builds the hint that strikes the marks in stale, which must hold at least one digit: the text
// has a form for one mark and a form for several, none for zero. FindHint calls it only with a
// non-empty mask.
Hint StaleMarksHint(int square, Techniques::Mask stale) {
    Hint h;
    h.kind = Kind::StaleMarks;
    const bool one = Squares::BitCount(stale) == 1;
    h.text = "Marques en trop\u00A0: " + Where(square) + (one ? ", la marque " : ", les marques ") +
             DigitList(stale) + (one ? " est exclue" : " sont exclues") +
             " par les chiffres de sa ligne, de sa colonne ou de son bloc\u202F; il faut " +
             (one ? "l'ôter" : "les ôter");
    h.squares = {square};
    h.targets = {square};
    // One toggle per digit, all on the same square: stale marks 4 and 7 of square 55 give {55, 4}
    // and {55, 7}.
    for (int d = 1; d <= 9; ++d)
        if (stale & Techniques::Bit(d)) h.toggles.push_back({square, d});
    return h;
}

// Turns a step, whose cells run 0..80, into a hint, whose squares run 1..81. Each index taken from
// the step needs the plus one; only the copy kept in h.step stays 0-based.
Hint StepHint(const Techniques::Step& step) {
    Hint h;
    h.kind = Kind::Step;
    // The techniques' own words, with the French spaces of a shown text.
    h.text = Text::FrenchSpacing(Techniques::Describe(step));
    for (int c : step.cells)
        h.squares.push_back(c + 1);
    if (step.placeCell >= 0) {
        h.valueSquare = step.placeCell + 1;
        h.value = step.placeDigit;
        h.targets.push_back(h.valueSquare);
    }
    for (const Techniques::Removal& r : step.removals) {
        h.toggles.push_back({r.cell + 1, r.digit});
        // Comparing with the last target is enough to list a square once when its removals follow
        // each other, or when its first removal follows a placement in that same square.
        if (h.targets.empty() || h.targets.back() != r.cell + 1) h.targets.push_back(r.cell + 1);
    }
    h.step = step;
    return h;
}

}  // namespace

// Takes the marks exactly as shown, without correcting them, so the later checks can find a digit
// that was wrongly struck. The values and the marks are passed separately to FromMarks.
Techniques::Board PlayerBoard(const GridDocument& document) {
    std::array<Techniques::Mask, 81> marks{};
    for (int i = 1; i <= 81; ++i) {
        const clsCell& cell = *document.Grid().Cells(i);
        for (int d = 1; d <= 9; ++d)
            if (cell.Avail(d) && !cell.Inhib(d)) marks[i - 1] |= Techniques::Bit(d);
    }
    return Techniques::FromMarks(Values(document), marks);
}

// Collects the digits held by the square's peers, then keeps those the square still shows. With
// marks 4 and 7 and a 7 elsewhere in the row, only the bit of 7 is returned.
Techniques::Mask StaleMarks(const GridDocument& document, int square) {
    const clsCell* cell = document.Grid().Cells(square);
    if (!cell || cell->Value()) return 0;
    Techniques::Mask excluded = 0;
    // Peers holds indexes 0..80 and is itself indexed that way, so the square loses one on the way
    // in and each peer gains one on the way out.
    for (const int peer : Squares::Peers[static_cast<std::size_t>(square - 1)])
        if (const int v = document.Grid().Cells(peer + 1)->Value()) excluded |= Techniques::Bit(v);
    Techniques::Mask stale = 0;
    for (int d = 1; d <= 9; ++d)
        if (cell->Avail(d) && !cell->Inhib(d) && (excluded & Techniques::Bit(d)))
            stale |= Techniques::Bit(d);
    return stale;
}

// Squares that are not locked stay 0, so the player's entries have no influence on what is solved,
// counted or rated from this grid.
Techniques::Grid Givens(const GridDocument& document) {
    Techniques::Grid g{};
    for (int i = 1; i <= 81; ++i) {
        const clsCell& cell = *document.Grid().Cells(i);
        if (cell.Locked()) g[i - 1] = cell.Value();
    }
    return g;
}

// Checks in a fixed order and returns the first thing found: entries, then wrongly struck marks,
// then the marks the next step reads, then the step itself. The order matters, because each later
// check relies on a solution that agrees with the entries, and the step search relies on marks
// that still contain that solution.
Hint FindHint(const GridDocument& document) {
    Hint h;
    const Techniques::Grid values = Values(document);
    // Entries that some solution keeps are right, even in a puzzle with several solutions.
    std::optional<Techniques::Grid> solution = Search::Solve(values);
    if (!solution) {
        // Reached only when the entries together lead to no solution. Solving the locked digits
        // alone tells an unsolvable puzzle from a player's mistake.
        solution = Search::Solve(Givens(document));
        if (!solution) {
            h.kind = Kind::NoSolution;
            h.text = Text::FrenchSpacing(
                "Cette grille n'a pas de solution : vérifiez les chiffres de départ");
            return h;
        }
        // The lowest-numbered square that differs is reported, one at a time. Some entry must
        // differ: if they all agreed with this solution, the first search would have succeeded.
        for (int i = 1; i <= 81; ++i)
            if (values[i - 1] && values[i - 1] != (*solution)[i - 1]) {
                h.kind = Kind::WrongEntry;
                h.text = Text::FrenchSpacing("Erreur : le " + std::to_string(values[i - 1]) + " " +
                                             Where(i) + " est faux ; il faut d'abord l'effacer");
                h.squares = {i};
                h.targets = {i};
                h.valueSquare = i;
                // A value of 0 asks for the square to be cleared, so the digit is kept in erased
                // for AppliedText to name afterwards.
                h.value = 0;
                h.erased = values[i - 1];
                return h;
            }
    }
    Techniques::Board board = PlayerBoard(document);
    const Techniques::Grid givens = Givens(document);
    // Uniqueness is judged on the locked digits, not on the entries, which could narrow several
    // solutions to one. Counting up to 2 is enough to tell one solution from more, and
    // inconsistent givens are ruled out before the count.
    board.uniqueSolution =
        SolutionCount::Consistent(givens) && SolutionCount::Count(givens, 2) == 1;
    for (int i = 1; i <= 81; ++i) {
        const int d = (*solution)[i - 1];
        // Filled squares were settled above; an empty one passes when the solution's digit is
        // among its candidates.
        if (values[i - 1] || (board.candidates[i - 1] & Techniques::Bit(d))) continue;
        h.kind = Kind::WrongMark;
        h.text = Text::FrenchSpacing("Marque fausse : " + Where(i) + ", le " + std::to_string(d) +
                                     " a été exclu à tort ; il faut le rétablir");
        h.squares = {i};
        h.targets = {i};
        // The same kind of toggle strikes a mark in the other hints; here it brings one back, and
        // AppliedText tells the two apart by the kind.
        h.toggles = {{i, d}};
        return h;
    }
    if (const auto step = Techniques::FindStep(board, &*solution)) {
        // The step must hold for the marks on screen: marks the digits exclude go first.
        for (int square : ReadSquares(*step, board))
            if (const Techniques::Mask stale = StaleMarks(document, square))
                return StaleMarksHint(square, stale);
        return StepHint(*step);
    }
    h.kind = Kind::Solved;
    h.text = "La grille est résolue";
    return h;
}

// Works from the hint alone, without the document, so it can be called once the change is made.
// The two special kinds come first: a cleared value would otherwise give no sentence, and a
// restored mark would be described as removed.
std::string AppliedText(const Hint& hint) {
    if (hint.kind == Kind::WrongEntry)
        return "Le " + std::to_string(hint.erased) + " de " + Short(hint.valueSquare) +
               " a été effacé.";
    if (hint.kind == Kind::WrongMark && hint.toggles.size() == 1)
        return "La marque " + std::to_string(hint.toggles[0].digit) + " de " +
               Short(hint.toggles[0].cell) + " a été rétablie.";
    std::string text;
    // Both must be non-zero: a square with the value 0 is a clearing, not a placement.
    if (hint.valueSquare && hint.value)
        text =
            "Le " + std::to_string(hint.value) + " a été placé en " + Short(hint.valueSquare) + ".";
    if (hint.toggles.empty()) return text;
    if (!text.empty()) text += " ";
    if (hint.toggles.size() == 1)
        return text + "La marque " + std::to_string(hint.toggles[0].digit) + " de " +
               Short(hint.toggles[0].cell) + " a été ôtée.";
    // Square by square, in the order the hint lists them.
    std::vector<std::pair<int, Techniques::Mask>> squares;
    for (const Techniques::Removal& r : hint.toggles) {
        // Groups the digits by square even when its toggles are not adjacent: {55, 4}, {56, 4},
        // {55, 7} becomes "4 et 7 en L7C1, 4 en L7C2".
        auto at = std::find_if(squares.begin(), squares.end(),
                               [&](const auto& s) { return s.first == r.cell; });
        // Inserting may move the vector's storage, so the iterator is replaced by the one insert
        // returns before it is used.
        if (at == squares.end()) at = squares.insert(squares.end(), {r.cell, 0});
        at->second |= Techniques::Bit(r.digit);
    }
    text += "Marques ôtées\u00A0: ";
    for (std::size_t i = 0; i < squares.size(); ++i) {
        if (i > 0) text += ", ";
        text += DigitList(squares[i].second) + " en " + Short(squares[i].first);
    }
    return text + ".";
}

std::string RatingText(const GridDocument& document) {
    return RatingText(Givens(document));
}

// An empty string stands for three cases: contradictory givens, a number of solutions other than
// one, and a rating that did not reach the end. The cheap tests come before Rate.
std::string RatingText(const Techniques::Grid& givens) {
    if (!SolutionCount::Consistent(givens) || SolutionCount::Count(givens, 2) != 1) return "";
    const Techniques::Rating r = Techniques::Rate(givens);
    if (!r.solved) return "";
    return Techniques::RatingPhrase(r);
}

// Joins the snapshots of squares 1 to 81 in order, each closed by ";", so a difference in one
// snapshot makes a different key.
std::string StateKey(const GridDocument& document) {
    std::string key;
    for (int i = 1; i <= 81; ++i)
        key += document.Snapshot(i) + ";";
    return key;
}

}  // namespace GridHint
