// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "document/GridDocument.h"
#include "document/GridHint.h"
#include "services/Text.h"

namespace {

const PlayModes Init{true, false};
const PlayModes Play{false, false};

void LoadPuzzle(GridDocument& doc, const std::string& line) {
    for (int i = 1; i <= 81; ++i) {
        if (line[i - 1] < '1' || line[i - 1] > '9') continue;
        ASSERT_TRUE(doc.EnterValue(i, line[i - 1] - '0', Init).Applied()) << i;
    }
}

// Applies a hint as the player would: the value entry, then the inhibition toggles.
void ApplyHint(GridDocument& doc, const GridHint::Hint& h) {
    if (h.valueSquare) {
        ASSERT_TRUE(doc.EnterValue(h.valueSquare, h.value, Play).Applied());
    }
    for (const Techniques::Removal& r : h.toggles)
        doc.ToggleMask(r.cell, r.digit);
}

const char* const NakedSingle =
    "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7";
const char* const HiddenPair =
    "...9...86......5......5...1.2......47.85...9.4..36....2....3....4.69..7.67..1.4..";

TEST(GridHint, TheFirstStepOfAFreshPuzzle) {
    GridDocument doc;
    LoadPuzzle(doc, NakedSingle);
    const GridHint::Hint h = GridHint::FindHint(doc);
    EXPECT_EQ(h.kind, GridHint::Kind::Step);
    EXPECT_EQ(h.text, Text::FrenchSpacing("Seul candidat : en L3C3, seul le 8 reste possible"));
    EXPECT_EQ(h.squares, std::vector<int>{21});
    EXPECT_EQ(h.valueSquare, 21);
    EXPECT_EQ(h.value, 8);
    EXPECT_TRUE(h.toggles.empty());
    EXPECT_EQ(GridHint::RatingText(doc).empty(), false);
}

// Hint after hint, applied through the document's entries, until the grid is solved: each one is
// a step the techniques allow, and the hidden pair of this grid comes when its turn is due.
TEST(GridHint, HintsSolveAPublishedGridStepByStep) {
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        GridDocument doc(manual);
        LoadPuzzle(doc, HiddenPair);
        bool sawPair = false;
        for (int n = 0; n < 1000; ++n) {
            const GridHint::Hint h = GridHint::FindHint(doc);
            if (h.kind == GridHint::Kind::Solved) break;
            // Manual marks are the player's: the ones the digits exclude are struck first.
            if (manual && h.kind == GridHint::Kind::StaleMarks) {
                ApplyHint(doc, h);
                continue;
            }
            ASSERT_EQ(h.kind, GridHint::Kind::Step) << h.text;
            // What the step names, the player sees: no square of it shows an excluded mark.
            for (int square : h.squares) {
                if (doc.Grid().Cells(square)->Value()) continue;
                for (int peer = 1; peer <= 81; ++peer) {
                    const int v = doc.Grid().Cells(peer)->Value();
                    const bool sees =
                        peer != square &&
                        ((peer - 1) / 9 == (square - 1) / 9 || (peer - 1) % 9 == (square - 1) % 9 ||
                         ((peer - 1) / 27 == (square - 1) / 27 &&
                          (peer - 1) % 9 / 3 == (square - 1) % 9 / 3));
                    if (!sees || !v) continue;
                    EXPECT_TRUE(!doc.Grid().Cells(square)->Avail(v) ||
                                doc.Grid().Cells(square)->Inhib(v))
                        << h.text << ": square " << square << " shows " << v;
                }
            }
            if (h.step->technique == Techniques::Technique::HiddenPair && !sawPair) {
                EXPECT_EQ(h.text, Text::FrenchSpacing("Paire cachée 4–7 dans la ligne 7 : ces "
                                                      "chiffres ne peuvent aller qu'en L7C4 et "
                                                      "L7C5, dont les autres candidats sont "
                                                      "éliminés"));
                EXPECT_EQ(h.squares, (std::vector<int>{58, 59}));
                sawPair = true;
            }
            ApplyHint(doc, h);
        }
        EXPECT_TRUE(sawPair);
        EXPECT_TRUE(doc.IsComplete());
        EXPECT_EQ(GridHint::FindHint(doc).kind, GridHint::Kind::Solved);
        // Every hint went through the journal: undoing down to the givens empties the grid.
        const int givens = static_cast<int>(
            std::count_if(HiddenPair, HiddenPair + 81, [](char c) { return c != '.'; }));
        while (static_cast<int>(doc.Journal().Position()) > givens)
            doc.Undo();
        for (int i = 1; i <= 81; ++i)
            EXPECT_EQ(doc.Grid().Cells(i)->Value() != 0, HiddenPair[i - 1] != '.') << i;
    }
}

TEST(GridHint, AWrongEntryIsNamedFirstAndItsHintClearsIt) {
    GridDocument doc;
    LoadPuzzle(doc, NakedSingle);
    // Square 21 must hold 8; with the help digits hidden nothing stops a 5 there.
    ASSERT_TRUE(doc.EnterValue(21, 5, PlayModes{false, true}).Applied());
    const GridHint::Hint h = GridHint::FindHint(doc);
    EXPECT_EQ(h.kind, GridHint::Kind::WrongEntry);
    EXPECT_EQ(h.text,
              Text::FrenchSpacing("Erreur : le 5 en L3C3 est faux ; il faut d'abord l'effacer"));
    EXPECT_EQ(h.squares, std::vector<int>{21});
    ApplyHint(doc, h);
    EXPECT_EQ(doc.Grid().Cells(21)->Value(), 0);
    EXPECT_EQ(GridHint::FindHint(doc).kind, GridHint::Kind::Step);
}

TEST(GridHint, AWrongMarkIsNamedInBothModes) {
    for (const bool manual : {false, true}) {
        GridDocument doc(manual);
        LoadPuzzle(doc, NakedSingle);
        doc.ToggleMask(21, 8);  // rules out the solution's digit
        const GridHint::Hint h = GridHint::FindHint(doc);
        EXPECT_EQ(h.kind, GridHint::Kind::WrongMark) << manual;
        EXPECT_EQ(h.text, Text::FrenchSpacing("Marque fausse : en L3C3, le 8 a été exclu à tort ; "
                                              "il faut le rétablir"));
        ApplyHint(doc, h);
        EXPECT_FALSE(doc.Grid().Cells(21)->Inhib(8));
        // Manual marks the digits exclude come next, before the step that reads them.
        EXPECT_EQ(GridHint::FindHint(doc).kind,
                  manual ? GridHint::Kind::StaleMarks : GridHint::Kind::Step);
    }
}

TEST(GridHint, ManualMarksAreThePlayers) {
    GridDocument doc(true);
    LoadPuzzle(doc, NakedSingle);
    // In manual mode every digit is a candidate until the player strikes it; the digits standing
    // in a square's row, column or block count as struck.
    const Techniques::Board b = GridHint::PlayerBoard(doc);
    EXPECT_EQ(b.candidates, Techniques::FromGrid(GridHint::Givens(doc)).candidates);
    doc.ToggleMask(1, 2);
    EXPECT_FALSE(GridHint::PlayerBoard(doc).candidates[0] & Techniques::Bit(2));
}

TEST(GridHint, ManualModeFirstStrikesTheMarksTheStepReads) {
    GridDocument doc(true);
    LoadPuzzle(doc, NakedSingle);
    // Square 21 shows all nine marks; its units hold every digit but 8.
    GridHint::Hint h = GridHint::FindHint(doc);
    ASSERT_EQ(h.kind, GridHint::Kind::StaleMarks);
    EXPECT_EQ(h.text,
              "Marques en trop\u00A0: en L3C3, les marques 1, 2, 3, 4, 5, 6, 7 et 9 "
              "sont exclues par les chiffres de sa ligne, de sa colonne ou de son bloc\u202F; il "
              "faut les ôter");
    EXPECT_EQ(h.targets, std::vector<int>{21});
    EXPECT_EQ(h.toggles.size(), 8u);
    ApplyHint(doc, h);
    EXPECT_EQ(GridHint::StaleMarks(doc, 21), 0);
    h = GridHint::FindHint(doc);
    ASSERT_EQ(h.kind, GridHint::Kind::Step);
    EXPECT_EQ(h.text, "Seul candidat\u00A0: en L3C3, seul le 8 reste possible");

    // One stale mark left: said in the singular.
    GridDocument one(true);
    LoadPuzzle(one, NakedSingle);
    for (int d : {1, 2, 3, 4, 5, 6, 7})
        one.ToggleMask(21, d);
    EXPECT_EQ(GridHint::FindHint(one).text,
              "Marques en trop\u00A0: en L3C3, la marque 9 est exclue par les "
              "chiffres de sa ligne, de sa colonne ou de son bloc\u202F; il faut l'ôter");
    // Automatic candidates never carry such marks.
    GridDocument automatic;
    LoadPuzzle(automatic, NakedSingle);
    for (int i = 1; i <= 81; ++i)
        EXPECT_EQ(GridHint::StaleMarks(automatic, i), 0) << i;
}

TEST(GridHint, TheAppliedTextSaysWhatWasDone) {
    using GridHint::Hint;
    using GridHint::Kind;
    Hint erase;
    erase.kind = Kind::WrongEntry;
    erase.valueSquare = 2;
    erase.erased = 5;
    Hint place;
    place.kind = Kind::Step;
    place.valueSquare = 21;
    place.value = 8;
    Hint restore;
    restore.kind = Kind::WrongMark;
    restore.toggles = {{21, 8}};
    Hint strikeOne;
    strikeOne.kind = Kind::Step;
    strikeOne.toggles = {{61, 4}};
    Hint strike;
    strike.kind = Kind::Step;
    strike.toggles = {{55, 4}, {55, 7}, {56, 4}};
    const std::pair<Hint, const char*> cases[] = {
        {erase, "Le 5 de L1C2 a été effacé."},
        {place, "Le 8 a été placé en L3C3."},
        {restore, "La marque 8 de L3C3 a été rétablie."},
        {strikeOne, "La marque 4 de L7C7 a été ôtée."},
        {strike, "Marques ôtées\u00A0: 4 et 7 en L7C1, 4 en L7C2."},
    };
    for (const auto& [hint, text] : cases)
        EXPECT_EQ(GridHint::AppliedText(hint), text);
}

TEST(GridHint, GridsWithoutASingleSolution) {
    GridDocument empty;
    EXPECT_EQ(GridHint::RatingText(empty), "");
    // Row 1 needs its 9 in square 9, which sees the 9 of square 18.
    GridDocument none;
    LoadPuzzle(none, "12345678." + std::string(8, '.') + "9" + std::string(63, '.'));
    const GridHint::Hint h = GridHint::FindHint(none);
    EXPECT_EQ(h.kind, GridHint::Kind::NoSolution);
    EXPECT_EQ(GridHint::RatingText(none), "");
}

}  // namespace
