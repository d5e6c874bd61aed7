// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Techniques.h"
#include "services/Text.h"

using namespace Techniques;

namespace {

Grid GridOf(const std::string& line) {
    Grid grid{};
    for (std::size_t i = 0; i < 81; ++i)
        grid[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
    return grid;
}

// The texts as the player sees them, with the French blanks before their signs.
std::string Fr(const std::string& text) {
    return Text::FrenchSpacing(text);
}

Mask MaskOf(const std::string& digits) {
    Mask m = 0;
    for (char c : digits)
        m |= Bit(c - '0');
    return m;
}

struct Expected {
    std::vector<int> cells;
    std::string digits;
    std::vector<int> houses;
    int placeCell;
    int placeDigit;
    std::vector<Removal> removals;
    std::vector<int> fins = {};
    std::array<std::vector<int>, 2> colours = {};
};

struct Example {
    const char* technique;  // its key
    const char* puzzle;
    Expected step;
    const char* description;
};

// For each technique a grid on which, once the simpler techniques have done all they can, it is
// the first to apply; the steps were checked by hand against the candidates.
const Example Examples[] = {
    {"naked-single",
     "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7",
     {{20}, "8", {}, 20, 8, {}},
     "Seul candidat : en L3C3, seul le 8 reste possible"},
    {"hidden-single",
     "4..9...351...23..9...8......6.....9.98..5.41.3.41.8..6...5.6..1.......5.6...4....",
     {{29}, "1", {3}, 29, 1, {}},
     "Seule place : dans la ligne 4, le 1 ne peut aller qu'en L4C3"},
    {"pointing",
     "...7.61.3............38.67........51..34.78.......8.2.....425..8..1.....62......4",
     {{40, 49}, "1", {22, 13}, -1, 0, {{13, 1}}},
     "Candidats pointants : dans le bloc 5, le 1 n'est possible qu'en colonne 5 (L5C5 et L6C5) "
     ": on retire 1 de L2C5"},
    {"claiming",
     "..6..3....97..513..2..91.8........7.6.........41.....9...5..8.....3.47....4.16..5",
     {{32, 41, 50}, "8", {14, 22}, -1, 0, {{30, 8}, {31, 8}, {39, 8}, {40, 8}, {48, 8}, {49, 8}}},
     "Candidats revendiqués : dans la colonne 6, le 8 n'est possible que dans le bloc 5 (L4C6, "
     "L5C6 et L6C6) : on retire 8 de L4C4, L4C5, L5C4, L5C5, L6C4 et L6C5"},
    {"naked-pair",
     "8.2.....4.9......7..5..139..8..17......5.2..1.....8.36..71.....4...7....32...5...",
     {{48, 49}, "49", {5}, -1, 0, {{45, 9}, {46, 4}, {47, 4}, {47, 9}, {51, 4}, {51, 9}}},
     "Paire nue 4–9 dans la ligne 6 : L6C4 et L6C5 se partagent ces chiffres, qui quittent les "
     "autres cases de la ligne ; on retire 9 de L6C1, L6C3 et L6C7, 4 de L6C2, L6C3 et L6C7"},
    {"x-wing",
     "9..7..3...5..2..1...7.....93..6..7...6..5..3...2..8..61..4..6...4..6..8...6..3..4",
     {{36, 41, 63, 68}, "7", {4, 7, 9, 14}, -1, 0, {{45, 7}, {59, 7}, {72, 7}}},
     "X-Wing sur le 7 : en lignes 5 et 8, le 7 n'est possible qu'en colonnes 1 et 6 : on "
     "retire 7 de L6C1, L7C6 et L9C1"},
    {"hidden-pair",
     "...9...86......5......5...1.2......47.85...9.4..36....2....3....4.69..7.67..1.4..",
     {{57, 58}, "47", {6}, -1, 0, {{57, 8}, {58, 8}}},
     "Paire cachée 4–7 dans la ligne 7 : ces chiffres ne peuvent aller qu'en L7C4 et L7C5, "
     "dont les autres candidats sont éliminés"},
    {"naked-triple",
     "2..7........68..57.8...3.6.....1....3..4.....6.2....9........7...9...8.5.4.53...6",
     {{63, 72, 74},
      "178",
      {24},
      -1,
      0,
      {{54, 1}, {54, 8}, {55, 1}, {56, 1}, {56, 8}, {64, 1}, {64, 7}}},
     "Triplet nu 1–7–8 dans le bloc 7 : L8C1, L9C1 et L9C3 se partagent ces chiffres, qui "
     "quittent les autres cases du bloc ; on retire 1 de L7C1, L7C2, L7C3 et L8C2, 8 de L7C1 "
     "et L7C3, 7 de L8C2"},
    {"swordfish",
     "...3..5...5..1..3...7..4..12.....4...6..9......1..6..28..7..2...9..8..5...5..9..7",
     {{11, 12, 14, 39, 41, 65, 66, 68},
      "2",
      {1, 4, 7, 11, 12, 14},
      -1,
      0,
      {{2, 2}, {5, 2}, {21, 2}, {75, 2}}},
     "Swordfish sur le 2 : en lignes 2, 5 et 8, le 2 n'est possible qu'en colonnes 3, 4 et 6 : "
     "on retire 2 de L1C3, L1C6, L3C4 et L9C4"},
    {"hidden-triple",
     ".4.7...6...39............57.......3.2...8.....19...57.6...4.....5.1......2...6.84",
     {{31, 32, 41},
      "179",
      {22},
      -1,
      0,
      {{31, 2}, {31, 5}, {31, 6}, {32, 2}, {32, 4}, {32, 5}, {41, 3}, {41, 4}, {41, 5}}},
     "Triplet caché 1–7–9 dans le bloc 5 : ces chiffres ne peuvent aller qu'en L4C5, L4C6 et "
     "L5C6, dont les autres candidats sont éliminés"},
    {"xy-wing",
     ".2.........6..4.7.1...8.69........2.5..........91.7.56.....6...781..95....5.1...3",
     {{79, 71, 77}, "248", {}, -1, 0, {{66, 2}, {67, 2}, {78, 2}}},
     "XY-Wing : pivot L9C8 (4–8), pinces L8C9 et L9C6 ; l'une des pinces est un 2, donc on "
     "retire 2 de L8C4, L8C5 et L9C7"},
    {"xyz-wing",
     "1..5..2.7.5.2....6....7.8......3.98.5....9..3..9....1.3...86...4..9......9..4..68",
     {{55, 57, 72}, "127", {}, -1, 0, {{56, 7}}},
     "XYZ-Wing : pivot L7C2 (1–2–7), pinces L7C4 et L9C1 ; l'une des trois cases est un 7, "
     "donc on retire 7 de L7C3"},
    {"w-wing",
     ".6.....7.2...5....7..12.9....2.....8.18...3...7..9..5.4..9.2......6..1......85..3",
     {{41, 75, 12, 14}, "47", {1}, -1, 0, {{30, 4}, {39, 4}, {48, 4}, {68, 4}}},
     "W-Wing : L5C6 et L9C4 (4–7) sont reliées par le 7 dans la ligne 2 (L2C4 ou L2C6) ; l'une "
     "des deux est un 4, donc on retire 4 de L4C4, L5C4, L6C4 et L8C6"},
    {"simple-colouring",
     "5..2..3......8..9...2..4..66..1..9...1.....4...7..3..87..3..4...9..7..2...5..6..9",
     {{2, 18, 21, 38}, "9", {}, -1, 0, {{39, 9}}, {}, {{{2, 21}, {18, 38}}}},
     "Coloriage simple sur le 9 : les paires conjuguées donnent deux couleurs, L1C3 et L3C4 "
     "d'un côté, L3C1 et L5C3 de l'autre, et l'une d'elles porte le 9 ; les cases qui voient "
     "les deux couleurs perdent le 9 : on retire 9 de L5C4"},
    {"unique-rectangle",
     "63......4..5......74..3..6..2.4.5........19......6...7..4.2..9.25.9.8......5..1..",
     {{36, 43, 45, 52}, "45", {}, -1, 0, {{52, 4}, {52, 5}}, {52}},
     "Rectangle unique 4–5 (L5C1, L5C8, L6C1 et L6C8) : si L6C8 ne gardait que 4 et 5, ces "
     "deux chiffres pourraient s'échanger dans le rectangle et la grille aurait deux solutions "
     ": on retire 4 et 5 de L6C8"},
    {"naked-quad",
     ".2.4....94..189.......62.5......63..3..94.5.......8.1..........8.2..4...964.....7",
     {{54, 55, 56, 59},
      "1357",
      {6},
      -1,
      0,
      {{57, 3}, {57, 7}, {58, 1}, {58, 3}, {58, 7}, {60, 1}, {61, 3}, {62, 1}, {62, 3}, {62, 5}}},
     "Quadruplet nu 1–3–5–7 dans la ligne 7 : L7C1, L7C2, L7C3 et L7C6 se partagent ces "
     "chiffres, qui quittent les autres cases de la ligne ; on retire 3 de L7C4, L7C5, L7C8 et "
     "L7C9, 7 de L7C4 et L7C5, 1 de L7C5, L7C7 et L7C9, 5 de L7C9"},
    {"jellyfish",
     ".....3...8..2..67..6.......51...2.4.......3..47.5....87..4..8....2.1....6..3..4.5",
     {{11, 13, 47, 49, 50, 55, 59, 73, 76},
      "9",
      {1, 5, 6, 8, 10, 11, 13, 14},
      -1,
      0,
      {{4, 9}, {22, 9}, {38, 9}}},
     "Jellyfish sur le 9 : en lignes 2, 6, 7 et 9, le 9 n'est possible qu'en colonnes 2, 3, 5 "
     "et 6 : on retire 9 de L1C5, L3C5 et L5C3"},
    {"finned-x-wing",
     "8.9...3.....7.1...5.........7.....263...9.......1...4..6.2....4....8.5...........",
     {{29, 30, 32, 56, 59}, "5", {3, 6, 11, 14}, -1, 0, {{50, 5}}, {30}},
     "X-Wing à nageoire sur le 5 : en lignes 4 et 7, le 5 n'est possible qu'en colonnes 3 et 6 "
     "ou dans la nageoire L4C4 ; seules les cases qui la voient perdent le 5 : on retire 5 de "
     "L6C6"},
    {"finned-swordfish",
     "5.8.....7...9.1...4............5...4.6.....3..9....6...2.3...1.7...8..........2..",
     {{6, 7, 32, 33, 34, 68, 69, 70, 71},
      "9",
      {0, 3, 7, 14, 15, 16},
      -1,
      0,
      {{60, 9}, {79, 9}},
      {71}},
     "Swordfish à nageoire sur le 9 : en lignes 1, 4 et 8, le 9 n'est possible qu'en colonnes "
     "6, 7 et 8 ou dans la nageoire L8C9 ; seules les cases qui la voient perdent le 9 : on "
     "retire 9 de L7C7 et L9C8"},
    {"finned-jellyfish",
     "7....2..1...15..8.3........1..94.6.2..4.1..7...78......7..........2...699....3.1.",
     {{1, 2, 6, 7, 19, 20, 24, 25, 28, 29, 34, 63, 64, 65, 69},
      "5",
      {0, 2, 3, 7, 10, 11, 15, 16},
      -1,
      0,
      {{56, 5}, {73, 5}, {74, 5}},
      {63}},
     "Jellyfish à nageoire sur le 5 : en lignes 1, 3, 4 et 8, le 5 n'est possible qu'en "
     "colonnes 2, 3, 7 et 8 ou dans la nageoire L8C1 ; seules les cases qui la voient perdent "
     "le 5 : on retire 5 de L7C3, L9C2 et L9C3"},
    {"unique-rectangle-2",
     "......41.9..3.....3...5.....48..7..........52.1.......6..2....5.7....8......9....",
     {{11, 14, 20, 23}, "14", {}, -1, 0, {{13, 8}, {21, 8}, {41, 8}, {59, 8}, {77, 8}}, {14, 23}},
     "Rectangle unique type 2 1–4 (L2C3, L2C6, L3C3 et L3C6) : L2C6 et L3C6 ont le 8 en plus ; "
     "l'une d'elles le porte, sinon les deux chiffres pourraient s'échanger : on retire 8 de "
     "L2C5, L3C4, L5C6, L7C6 et L9C6"},
    {"unique-rectangle-4",
     "8.9...3.....7.1...5.........7.....263...9.......1...4..6.2....4....8.5...........",
     {{7, 8, 43, 44}, "57", {4}, -1, 0, {{43, 7}, {44, 7}}, {43, 44}},
     "Rectangle unique type 4 5–7 (L1C8, L1C9, L5C8 et L5C9) : le 5 est forcé en L5C8 et L5C9 "
     "dans la ligne 5 ; si l'une d'elles portait le 7, les deux chiffres pourraient s'échanger "
     ": on retire 7 de L5C8 et L5C9"},
    {"bug-plus-one",
     "9....8.....6.9....3..4....1..9....478..67......7....235......1...316...9.......7.",
     {{75}, "239", {}, 75, 9, {}},
     "BUG+1 : toutes les cases sauf L9C4 ont deux candidats ; sans le 9 la grille aurait "
     "plusieurs solutions, donc L9C4 porte le 9"},
    {"guess",
     "4..6..3...1..2..6...8..7..19..8..5...4..5..1......2..75.....6...3..8..4......9..5",
     {{4}, "19", {}, 4, 1, {}},
     "Aucune technique ne s'applique, il faut deviner : en L1C5 (candidats 1 et 9), la "
     "solution porte le 1"},
};

Step StepOf(const char* key, const Expected& e) {
    Step s;
    s.technique = *FromKey(key);
    s.cells = e.cells;
    s.digits = MaskOf(e.digits);
    s.houses = e.houses;
    s.placeCell = e.placeCell;
    s.placeDigit = e.placeDigit;
    s.removals = e.removals;
    s.fins = e.fins;
    s.colours = e.colours;
    return s;
}

// Applies the simplest steps while they are simpler than the technique, and returns the first one
// that is not.
std::optional<Step> FirstStepFrom(Board& b, Technique t) {
    for (;;) {
        auto s = FindStep(b);
        if (!s || s->technique >= t) return s;
        Apply(b, *s);
    }
}

TEST(Techniques, EachExampleNeedsItsTechniqueFirst) {
    for (const Example& e : Examples) {
        SCOPED_TRACE(e.technique);
        const auto t = FromKey(e.technique);
        ASSERT_TRUE(t);
        const Grid puzzle = GridOf(e.puzzle);
        const auto solution = Solve(puzzle);
        ASSERT_TRUE(solution);
        Board b = FromGrid(puzzle);
        b.uniqueSolution = true;
        const auto s = FirstStepFrom(b, *t);
        ASSERT_TRUE(s);
        Step expected = StepOf(e.technique, e.step);
        expected.rating = s->rating;
        EXPECT_EQ(*s, expected);
        EXPECT_EQ(Describe(*s), Fr(e.description));
        // The technique finds it on its own too, and the simpler ones find nothing there.
        EXPECT_EQ(Find(*t, b), s);
        for (int simpler = 0; simpler < static_cast<int>(*t); ++simpler)
            EXPECT_FALSE(Find(static_cast<Technique>(simpler), b)) << Key(Technique(simpler));
        // What it concludes agrees with the solution.
        if (s->placeCell >= 0) {
            EXPECT_EQ((*solution)[s->placeCell], s->placeDigit);
        }
        for (const Removal& r : s->removals)
            EXPECT_NE((*solution)[r.cell], r.digit) << r.cell;
    }
}

// Boards of the player's own marks: every square may hold anything, save what the case strikes.
Board MarksBoard(const std::vector<std::pair<std::vector<int>, Mask>>& marks) {
    std::array<Mask, 81> m;
    m.fill(AllDigits);
    for (const auto& [cells, mask] : marks)
        for (int c : cells)
            m[c] = mask;
    return FromMarks(Grid{}, m);
}

TEST(Techniques, HiddenSingleInEachKindOfHouse) {
    const Mask no5 = AllDigits & ~Bit(5);
    struct Case {
        Board board;
        int house, cell;
        const char* description;
    };
    const Case cases[] = {
        {MarksBoard({{{0, 1, 2, 3, 5, 6, 7, 8}, no5}}), 0, 4,
         "Seule place : dans la ligne 1, le 5 ne peut aller qu'en L1C5"},
        {MarksBoard({{{2, 11, 20, 29, 38, 47, 65, 74}, no5}}), 11, 56,
         "Seule place : dans la colonne 3, le 5 ne peut aller qu'en L7C3"},
        {MarksBoard({{{30, 31, 32, 39, 41, 48, 49, 50}, no5}}), 22, 40,
         "Seule place : dans le bloc 5, le 5 ne peut aller qu'en L5C5"},
    };
    for (const Case& c : cases) {
        const auto s = FindStep(c.board);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->technique, Technique::HiddenSingle);
        EXPECT_EQ(s->houses, std::vector<int>{c.house});
        EXPECT_EQ(s->placeCell, c.cell);
        EXPECT_EQ(s->placeDigit, 5);
        EXPECT_EQ(Describe(*s), Fr(c.description));
    }
}

TEST(Techniques, HiddenQuadOnTheMarks) {
    // In row 1, 1 to 4 fit only the first four squares; the other five hold 5 to 9 alone.
    const Board b = MarksBoard({{{4, 5, 6, 7, 8}, MaskOf("56789")}});
    const auto s = FindStep(b);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->technique, Technique::HiddenQuad);
    EXPECT_EQ(s->cells, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(s->digits, MaskOf("1234"));
    EXPECT_EQ(s->houses, std::vector<int>{0});
    ASSERT_EQ(s->removals.size(), 20u);
    for (const Removal& r : s->removals) {
        EXPECT_LT(r.cell, 4);
        EXPECT_GE(r.digit, 5);
    }
    EXPECT_EQ(Describe(*s), Fr("Quadruplet caché 1–2–3–4 dans la ligne 1 : ces chiffres ne peuvent "
                               "aller qu'en L1C1, L1C2, L1C3 et L1C4, dont les autres candidats "
                               "sont éliminés"));
}

TEST(Techniques, DescribesAHiddenPairAsAPlayerWould) {
    Step s;
    s.technique = Technique::HiddenPair;
    s.cells = {30, 41};
    s.digits = MaskOf("38");
    s.houses = {22};
    s.removals = {{30, 1}, {41, 6}};
    EXPECT_EQ(Describe(s), Fr("Paire cachée 3–8 dans le bloc 5 : ces chiffres ne peuvent aller "
                              "qu'en L4C4 et L5C6, dont les autres candidats sont éliminés"));
    Step single;
    single.technique = Technique::NakedSingle;
    single.cells = {28};
    single.digits = Bit(7);
    single.placeCell = 28;
    single.placeDigit = 7;
    EXPECT_EQ(Describe(single), Fr("Seul candidat : en L4C2, seul le 7 reste possible"));
}

std::vector<Grid> ReadSet(const std::string& name) {
    std::ifstream in(std::string(CORVANE_PUZZLES) + "/" + name);
    std::vector<Grid> out;
    std::string line;
    while (std::getline(in, line))
        if (line.size() >= 81 && line[0] != '#') out.push_back(GridOf(line));
    return out;
}

TEST(Techniques, EveryStepOnTop1465AgreesWithTheSolution) {
    const auto puzzles = ReadSet("top1465.txt");
    ASSERT_EQ(puzzles.size(), 1465u);
    std::array<int, TechniqueCount> seen{};
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const auto solution = Solve(puzzles[i]);
        ASSERT_TRUE(solution) << i;
        Board b = FromGrid(puzzles[i]);
        b.uniqueSolution = true;
        int value = 0, steps = 0;
        Technique hardest = Technique::NakedSingle;
        while (const auto s = FindStep(b, &*solution)) {
            ++seen[static_cast<int>(s->technique)];
            ASSERT_TRUE(s->placeCell >= 0 || !s->removals.empty()) << i;
            if (s->placeCell >= 0) {
                ASSERT_EQ((*solution)[s->placeCell], s->placeDigit) << i;
            }
            for (const Removal& r : s->removals) {
                ASSERT_TRUE(b.candidates[r.cell] & Bit(r.digit)) << i;
                ASSERT_NE((*solution)[r.cell], r.digit) << i << " " << Key(s->technique);
            }
            if (s->rating > value) {
                value = s->rating;
                hardest = s->technique;
            }
            ++steps;
            Apply(b, *s);
        }
        EXPECT_EQ(b.values, *solution) << i;
        const Rating r = Rate(puzzles[i]);
        EXPECT_TRUE(r.solved);
        EXPECT_EQ(r.hardest, hardest) << i;
        EXPECT_EQ(r.value, value) << i;
        EXPECT_EQ(r.steps, steps) << i;
    }
    // The set is hard: every technique but the rarest shows up.
    for (int t = 0; t < TechniqueCount; ++t)
        if (EntryOf(Technique(t)).find) {
            EXPECT_GT(seen[t], 0) << Key(Technique(t));
        }
}

TEST(Techniques, PuzzlesWithoutSolution) {
    const Grid clash = GridOf("11" + std::string(79, '.'));
    EXPECT_FALSE(Solve(clash));
    EXPECT_FALSE(Rate(clash).solved);
    EXPECT_FALSE(FindStep(FromGrid(clash)));
    for (const Grid& g : ReadSet("unsolvable.txt")) {
        EXPECT_FALSE(Solve(g));
        EXPECT_FALSE(Rate(g).solved);
    }
    // A square without candidates is a broken board: no step, whatever the techniques say.
    std::array<Mask, 81> marks;
    marks.fill(AllDigits);
    marks[40] = 0;
    EXPECT_TRUE(Broken(FromMarks(Grid{}, marks)));
    EXPECT_FALSE(FindStep(FromMarks(Grid{}, marks)));
}

TEST(Techniques, EasyPuzzlesNeedSinglesOnly) {
    const auto puzzles = ReadSet("easy.txt");
    ASSERT_FALSE(puzzles.empty());
    int singles = 0;
    for (const Grid& g : puzzles) {
        const Rating r = Rate(g);
        EXPECT_TRUE(r.solved);
        if (r.hardest <= Technique::HiddenSingle) ++singles;
    }
    EXPECT_GT(singles, static_cast<int>(puzzles.size()) / 2);
}

}  // namespace
