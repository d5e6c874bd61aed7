// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Techniques.h"
#include "services/Text.h"

using namespace Techniques;

namespace {

// Squares are numbered 0 to 80 row by row, so LrCc sits at (r - 1) * 9 + (c - 1): L3C3 is 2 * 9 +
// 2 = 20. The line must hold at least 81 characters, since the loop reads that many without
// looking at the length. A character outside 1 to 9 becomes 0, an empty square, and whatever
// follows the 81st is ignored.
Grid GridOf(const std::string& line) {
    Grid grid{};
    for (std::size_t i = 0; i < 81; ++i)
        grid[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
    return grid;
}

// The texts as the player sees them, with the French blanks before their signs.
std::string Fr(const std::string& text) {
    // Expected texts in this file are typed with ordinary blanks and go through the same spacing
    // function, so the tables stay readable and still match what Describe returns.
    return Text::FrenchSpacing(text);
}

// Each character must be a digit from 1 to 9. The bits are joined with OR, so the order of the
// digits and any repeats make no difference: "49" and "94" give the same mask.
Mask MaskOf(const std::string& digits) {
    Mask m = 0;
    for (char c : digits)
        m |= Bit(c - '0');
    return m;
}

// The part of a step that is written by hand for each example. Nodes, links, length and rating
// have no field here, because the test checks those by rule instead of against fixed values. The
// last three members have defaults, so an entry may stop early.
struct Expected {
    // Order counts, because vectors compare element by element. The wings put the pivot first: in
    // the XY-Wing example 79 is the pivot L9C8, and 71 and 77 are its pincers.
    std::vector<int> cells;
    std::string digits;
    // Houses 0 to 8 are the rows, 9 to 17 the columns and 18 to 26 the blocks, so 13 is column 5
    // and 22 is block 5. Order counts here too: pointing lists the block before the line, claiming
    // the line before the block, and fish list the lines that confine the digit before the lines
    // that lose it.
    std::vector<int> houses;
    // -1 when the step only strikes candidates; placeDigit is then 0. A step that fills a square
    // gives both and leaves removals empty.
    int placeCell;
    int placeDigit;
    // Pairs of square and digit, listed by rising square and then by rising digit, as in {47, 4},
    // {47, 9}, {51, 4}. The comparison is in order, so a new example must follow the same sorting.
    std::vector<Removal> removals;
    // For finned fish, the extra squares outside the crossing lines. The unique rectangles use the
    // same field for the corners that hold more than the two shared digits, such as 52 (L6C8) in
    // the first of them.
    std::vector<int> fins = {};
    // The two colours of simple colouring, one list of squares each; both stay empty for the other
    // techniques.
    std::array<std::vector<int>, 2> colours = {};
    // The almost locked sets, filled in by the two ALS examples only. For the ALS-XY-Wing the
    // pivot set comes first and its two wings follow.
    std::vector<std::vector<int>> sets = {};
};

// One row of the table: a puzzle, the technique it leads to and the exact step expected there. A
// key may occur twice, as "aic" does, to cover two shapes of the same technique.
struct Example {
    const char* technique;  // its key
    // 81 characters, row by row, with a dot for an empty square.
    const char* puzzle;
    Expected step;
    // Written with ordinary blanks; the test passes it through Fr before comparing.
    const char* description;
};

// For each technique a grid on which, once the simpler techniques have done all they can, it is
// the first to apply; the steps were checked by hand against the candidates.
const Example Examples[] = {
    {"naked-single",
     "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7",
     {{20}, "8", {}, 20, 8, {}, {}, {{{}, {}}}},
     "Seul candidat : en L3C3, seul le 8 reste possible"},
    {"hidden-single",
     "4..9...351...23..9...8......6.....9.98..5.41.3.41.8..6...5.6..1.......5.6...4....",
     {{29}, "1", {3}, 29, 1, {}, {}, {{{}, {}}}},
     "Seule place : dans la ligne 4, le 1 ne peut aller qu'en L4C3"},
    {"pointing",
     "...7.61.3............38.67........51..34.78.......8.2.....425..8..1.....62......4",
     {{40, 49}, "1", {22, 13}, -1, 0, {{13, 1}}, {}, {{{}, {}}}},
     "Candidats pointants : dans le bloc 5, le 1 n'est possible qu'en colonne 5 (L5C5 et L6C5) : "
     "on retire 1 de L2C5"},
    {"claiming",
     "..6..3....97..513..2..91.8........7.6.........41.....9...5..8.....3.47....4.16..5",
     {{32, 41, 50},
      "8",
      {14, 22},
      -1,
      0,
      {{30, 8}, {31, 8}, {39, 8}, {40, 8}, {48, 8}, {49, 8}},
      {},
      {{{}, {}}}},
     "Candidats revendiqués : dans la colonne 6, le 8 n'est possible que dans le bloc 5 (L4C6, "
     "L5C6 et L6C6) : on retire 8 de L4C4, L4C5, L5C4, L5C5, L6C4 et L6C5"},
    {"naked-pair",
     "8.2.....4.9......7..5..139..8..17......5.2..1.....8.36..71.....4...7....32...5...",
     {{48, 49},
      "49",
      {5},
      -1,
      0,
      {{45, 9}, {46, 4}, {47, 4}, {47, 9}, {51, 4}, {51, 9}},
      {},
      {{{}, {}}}},
     "Paire nue 4–9 dans la ligne 6 : L6C4 et L6C5 se partagent ces chiffres, qui quittent les "
     "autres cases de la ligne ; on retire 9 de L6C1, L6C3 et L6C7, 4 de L6C2, L6C3 et L6C7"},
    {"x-wing",
     "9..7..3...5..2..1...7.....93..6..7...6..5..3...2..8..61..4..6...4..6..8...6..3..4",
     {{36, 41, 63, 68}, "7", {4, 7, 9, 14}, -1, 0, {{45, 7}, {59, 7}, {72, 7}}, {}, {{{}, {}}}},
     "X-Wing sur le 7 : en lignes 5 et 8, le 7 n'est possible qu'en colonnes 1 et 6 : on retire 7 "
     "de L6C1, L7C6 et L9C1"},
    {"hidden-pair",
     "...9...86......5......5...1.2......47.85...9.4..36....2....3....4.69..7.67..1.4..",
     {{57, 58}, "47", {6}, -1, 0, {{57, 8}, {58, 8}}, {}, {{{}, {}}}},
     "Paire cachée 4–7 dans la ligne 7 : ces chiffres ne peuvent aller qu'en L7C4 et L7C5, dont "
     "les autres candidats sont éliminés"},
    {"naked-triple",
     "2..7........68..57.8...3.6.....1....3..4.....6.2....9........7...9...8.5.4.53...6",
     {{63, 72, 74},
      "178",
      {24},
      -1,
      0,
      {{54, 1}, {54, 8}, {55, 1}, {56, 1}, {56, 8}, {64, 1}, {64, 7}},
      {},
      {{{}, {}}}},
     "Triplet nu 1–7–8 dans le bloc 7 : L8C1, L9C1 et L9C3 se partagent ces chiffres, qui quittent "
     "les autres cases du bloc ; on retire 1 de L7C1, L7C2, L7C3 et L8C2, 8 de L7C1 et L7C3, 7 de "
     "L8C2"},
    {"swordfish",
     "...3..5...5..1..3...7..4..12.....4...6..9......1..6..28..7..2...9..8..5...5..9..7",
     {{11, 12, 14, 39, 41, 65, 66, 68},
      "2",
      {1, 4, 7, 11, 12, 14},
      -1,
      0,
      {{2, 2}, {5, 2}, {21, 2}, {75, 2}},
      {},
      {{{}, {}}}},
     "Swordfish sur le 2 : en lignes 2, 5 et 8, le 2 n'est possible qu'en colonnes 3, 4 et 6 : on "
     "retire 2 de L1C3, L1C6, L3C4 et L9C4"},
    {"hidden-triple",
     ".4.7...6...39............57.......3.2...8.....19...57.6...4.....5.1......2...6.84",
     {{31, 32, 41},
      "179",
      {22},
      -1,
      0,
      {{31, 2}, {31, 5}, {31, 6}, {32, 2}, {32, 4}, {32, 5}, {41, 3}, {41, 4}, {41, 5}},
      {},
      {{{}, {}}}},
     "Triplet caché 1–7–9 dans le bloc 5 : ces chiffres ne peuvent aller qu'en L4C5, L4C6 et L5C6, "
     "dont les autres candidats sont éliminés"},
    {"skyscraper",
     "4...3.......6..8..........1....5..9..8....6...7.2........1.27..5.3....4.9........",
     {{21, 24, 39, 51}, "4", {12, 15}, -1, 0, {{44, 4}, {50, 4}}, {}, {{{}, {}}}},
     "Gratte-ciel sur le 4 : L5C4 ou L3C4 dans la colonne 4, L3C7 ou L6C7 dans la colonne 7 ; L3C4 "
     "et L3C7 se voient, donc L5C4 ou L6C7 porte le 4 : on retire 4 de L5C9 et L6C6"},
    {"2-string-kite",
     "6.9.....8...7.1...4............6...4.2.....3..3....5...1.5...7.8...9..........2..",
     {{52, 59, 60, 79}, "8", {16, 6}, -1, 0, {{50, 8}}, {}, {{{}, {}}}},
     "Cerf-volant sur le 8 : L6C8 ou L9C8 dans la colonne 8, L7C7 ou L7C6 dans la ligne 7 ; L9C8 "
     "et L7C7 se voient, donc L6C8 ou L7C6 porte le 8 : on retire 8 de L6C6"},
    {"xy-wing",
     ".2.........6..4.7.1...8.69........2.5..........91.7.56.....6...781..95....5.1...3",
     {{79, 71, 77}, "248", {}, -1, 0, {{66, 2}, {67, 2}, {78, 2}}, {}, {{{}, {}}}},
     "XY-Wing : pivot L9C8 (4–8), pinces L8C9 et L9C6 ; l'une des pinces est un 2, donc on retire "
     "2 de L8C4, L8C5 et L9C7"},
    {"turbot-fish",
     ".6.........3..15...9.8...716....2.3....75...4....9...82.1.....6..6.......8.5...4.",
     {{12, 16, 24, 48}, "6", {20, 12}, -1, 0, {{51, 6}}, {}, {{{}, {}}}},
     "Turbot sur le 6 : L3C7 ou L2C8 dans le bloc 3, L2C4 ou L6C4 dans la colonne 4 ; L2C8 et L2C4 "
     "se voient, donc L3C7 ou L6C4 porte le 6 : on retire 6 de L6C7"},
    {"empty-rectangle",
     ".5.1.8.7.4..3.....2.........1.7...8.9.....4............3.....1.....4.2......5.6..",
     {{45, 54, 57, 58, 66, 75}, "8", {9, 25}, -1, 0, {{48, 8}}, {}, {{{}, {}}}},
     "Rectangle vide sur le 8 : L6C1 ou L7C1 dans la colonne 1, L7C5 ou L789C4 dans le bloc 8 ; "
     "L7C1 et L7C5 se voient, donc L6C1 ou L789C4 porte le 8 : on retire 8 de L6C4"},
    {"xyz-wing",
     "1..5..2.7.5.2....6....7.8......3.98.5....9..3..9....1.3...86...4..9......9..4..68",
     {{55, 57, 72}, "127", {}, -1, 0, {{56, 7}}, {}, {{{}, {}}}},
     "XYZ-Wing : pivot L7C2 (1–2–7), pinces L7C4 et L9C1 ; l'une des trois cases est un 7, donc on "
     "retire 7 de L7C3"},
    {"w-wing",
     ".6.....7.2...5....7..12.9....2.....8.18...3...7..9..5.4..9.2......6..1......85..3",
     {{41, 75, 12, 14}, "47", {1}, -1, 0, {{30, 4}, {39, 4}, {48, 4}, {68, 4}}, {}, {{{}, {}}}},
     "W-Wing : L5C6 et L9C4 (4–7) sont reliées par le 7 dans la ligne 2 (L2C4 ou L2C6) ; l'une des "
     "deux est un 4, donc on retire 4 de L4C4, L5C4, L6C4 et L8C6"},
    {"simple-colouring",
     "84...9..1....8.2......7..4...1..4....83....6...9.....4...7...3..1.8....5.2..3.4..",
     {{2, 7, 17, 65, 72, 80}, "7", {}, -1, 0, {{16, 7}}, {}, {{{2, 17, 72}, {7, 65, 80}}}},
     "Coloriage simple sur le 7 : les paires conjuguées donnent deux couleurs, L1C3, L2C9 et L9C1 "
     "d'un côté, L1C8, L8C3 et L9C9 de l'autre, et l'une d'elles porte le 7 ; les cases qui voient "
     "les deux couleurs perdent le 7 : on retire 7 de L2C8"},
    {"unique-rectangle",
     "63......4..5......74..3..6..2.4.5........19......6...7..4.2..9.25.9.8......5..1..",
     {{36, 43, 45, 52}, "45", {}, -1, 0, {{52, 4}, {52, 5}}, {52}, {{{}, {}}}},
     "Rectangle unique 4–5 (L5C1, L5C8, L6C1 et L6C8) : si L6C8 ne gardait que 4 et 5, ces deux "
     "chiffres pourraient s'échanger dans le rectangle et la grille aurait deux solutions : on "
     "retire 4 et 5 de L6C8"},
    {"unique-rectangle-2",
     "......41.9..3.....3...5.....48..7..........52.1.......6..2....5.7....8......9....",
     {{11, 14, 20, 23},
      "14",
      {},
      -1,
      0,
      {{13, 8}, {21, 8}, {41, 8}, {59, 8}, {77, 8}},
      {14, 23},
      {{{}, {}}}},
     "Rectangle unique type 2 1–4 (L2C3, L2C6, L3C3 et L3C6) : L2C6 et L3C6 ont le 8 en plus ; "
     "l'une d'elles le porte, sinon les deux chiffres pourraient s'échanger : on retire 8 de L2C5, "
     "L3C4, L5C6, L7C6 et L9C6"},
    {"unique-rectangle-4",
     "8.9...3.....7.1...5.........7.....263...9.......1...4..6.2....4....8.5...........",
     {{7, 8, 43, 44}, "57", {4}, -1, 0, {{43, 7}, {44, 7}}, {43, 44}, {{{}, {}}}},
     "Rectangle unique type 4 5–7 (L1C8, L1C9, L5C8 et L5C9) : le 5 est forcé en L5C8 et L5C9 dans "
     "la ligne 5 ; si l'une d'elles portait le 7, les deux chiffres pourraient s'échanger : on "
     "retire 7 de L5C8 et L5C9"},
    {"finned-x-wing",
     "5..6.3....2....98.......1...1..9.......3....67.......4....8.25.4..7..............",
     {{46, 49, 55, 64, 67, 73}, "6", {10, 13, 5, 7}, -1, 0, {{65, 6}}, {55, 73}, {{{}, {}}}},
     "X-Wing à nageoire sur le 6 : en colonnes 2 et 5, le 6 n'est possible qu'en lignes 6 et 8 ou "
     "dans les nageoires L7C2 et L9C2 ; seules les cases qui les voient perdent le 6 : on retire 6 "
     "de L8C3"},
    {"naked-quad",
     ".2.4....94..189.......62.5......63..3..94.5.......8.1..........8.2..4...964.....7",
     {{54, 55, 56, 59},
      "1357",
      {6},
      -1,
      0,
      {{57, 3}, {57, 7}, {58, 1}, {58, 3}, {58, 7}, {60, 1}, {61, 3}, {62, 1}, {62, 3}, {62, 5}},
      {},
      {{{}, {}}}},
     "Quadruplet nu 1–3–5–7 dans la ligne 7 : L7C1, L7C2, L7C3 et L7C6 se partagent ces chiffres, "
     "qui quittent les autres cases de la ligne ; on retire 3 de L7C4, L7C5, L7C8 et L7C9, 7 de "
     "L7C4 et L7C5, 1 de L7C5, L7C7 et L7C9, 5 de L7C9"},
    {"finned-swordfish",
     "5.8.....7...9.1...4............5...4.6.....3..9....6...2.3...1.7...8..........2..",
     {{6, 7, 32, 33, 34, 68, 69, 70, 71},
      "9",
      {0, 3, 7, 14, 15, 16},
      -1,
      0,
      {{60, 9}, {79, 9}},
      {71},
      {{{}, {}}}},
     "Swordfish à nageoire sur le 9 : en lignes 1, 4 et 8, le 9 n'est possible qu'en colonnes 6, 7 "
     "et 8 ou dans la nageoire L8C9 ; seules les cases qui la voient perdent le 9 : on retire 9 de "
     "L7C7 et L9C8"},
    {"jellyfish",
     ".....3...8..2..67..6.......51...2.4.......3..47.5....87..4..8....2.1....6..3..4.5",
     {{11, 13, 47, 49, 50, 55, 59, 73, 76},
      "9",
      {1, 5, 6, 8, 10, 11, 13, 14},
      -1,
      0,
      {{4, 9}, {22, 9}, {38, 9}},
      {},
      {{{}, {}}}},
     "Jellyfish sur le 9 : en lignes 2, 6, 7 et 9, le 9 n'est possible qu'en colonnes 2, 3, 5 et 6 "
     ": on retire 9 de L1C5, L3C5 et L5C3"},
    {"hidden-quad",
     "..6......35..1.....17..3.5......9.4..2.35...8...2..6.........9.672.....3.8....7.6",
     {{57, 58, 59, 76},
      "2367",
      {25},
      -1,
      0,
      {{57, 1},
       {57, 4},
       {57, 5},
       {57, 8},
       {58, 4},
       {58, 8},
       {59, 1},
       {59, 4},
       {59, 5},
       {59, 8},
       {76, 4}},
      {},
      {{{}, {}}}},
     "Quadruplet caché 2–3–6–7 dans le bloc 8 : ces chiffres ne peuvent aller qu'en L7C4, L7C5, "
     "L7C6 et L9C5, dont les autres candidats sont éliminés"},
    {"finned-jellyfish",
     "7....2..1...15..8.3........1..94.6.2..4.1..7...78......7..........2...699....3.1.",
     {{1, 2, 6, 7, 19, 20, 24, 25, 28, 29, 34, 63, 64, 65, 69},
      "5",
      {0, 2, 3, 7, 10, 11, 15, 16},
      -1,
      0,
      {{56, 5}, {73, 5}, {74, 5}},
      {63},
      {{{}, {}}}},
     "Jellyfish à nageoire sur le 5 : en lignes 1, 3, 4 et 8, le 5 n'est possible qu'en colonnes "
     "2, 3, 7 et 8 ou dans la nageoire L8C1 ; seules les cases qui la voient perdent le 5 : on "
     "retire 5 de L7C3, L9C2 et L9C3"},
    {"bug-plus-one",
     "9....8.....6.9....3..4....1..9....478..67......7....235......1...316...9.......7.",
     {{75}, "239", {}, 75, 9, {}, {}, {{{}, {}}}},
     "BUG+1 : toutes les cases sauf L9C4 ont deux candidats ; sans le 9 la grille aurait plusieurs "
     "solutions, donc L9C4 porte le 9"},
    {"x-chain",
     ".2.....74.....6.8...6.4.9..3..........98.....5...19....1.5...32.4.2........4....1",
     {{12, 17, 19, 26, 48, 65, 67, 73}, "3", {}, -1, 0, {{40, 3}}, {}, {{{}, {}}}},
     "Chaîne X L6C4=3 – L2C4=3 – L2C9=3 – L3C9=3 – L3C2=3 – L9C2=3 – L8C3=3 – L8C5=3 : on retire 3 "
     "de L5C5"},
    {"xy-chain",
     "7.8...3.....6.1...4.........6.....253...8.......1...9..9.5....2....7.4...........",
     {{33, 54, 58, 60}, "1678", {}, -1, 0, {{27, 8}}, {}, {{{}, {}}}},
     "Chaîne XY L4C7=8 – L4C7=7 – L7C7=7 – L7C7=1 – L7C5=1 – L7C5=6 – L7C1=6 – L7C1=8 : on retire "
     "8 de L4C1"},
    {"nice-loop",
     "6.9.....8...7.1...4............6...4.2.....3..3....5...1.5...7.8...9..........2..",
     {{6, 24, 26, 33, 34, 53},
      "127",
      {},
      -1,
      0,
      {{26, 3}, {26, 5}, {27, 1}, {30, 1}, {42, 1}, {42, 7}, {44, 1}, {52, 1}, {52, 2}, {53, 1}},
      {},
      {{{}, {}}}},
     "Boucle continue L3C9=2 – L6C9=2 – L4C8=2 – L4C8=1 – L4C7=1 – L4C7=7 – L13C7=7 – L3C9=7 – "
     "L3C9=2 : chaque lien faible de la boucle est vrai d'un côté : on retire 3 de L3C9, 5 de "
     "L3C9, 1 de L4C1, L4C4, L5C7, L5C9, L6C8 et L6C9, 7 de L5C7, 2 de L6C8"},
    {"aic",
     "4...3.......6..8..........1....5..9..8....6...7.2........1.27..5.3....4.9........",
     {{8, 14, 17, 21, 39, 41, 50}, "49", {}, -1, 0, {{5, 9}}, {}, {{{}, {}}}},
     "Chaîne AIC L1C9=9 – L2C9=9 – L2C9=4 – L2C6=4 – L3C4=4 – L5C4=4 – L5C4=9 – L56C6=9 : on "
     "retire 9 de L1C6"},
    // From a candidate to a group of another digit, all of whose squares see it.
    {"aic",
     "6.9......7......5..3....4.9.....8..5..2.7.6..8..5..7...8.....7.3..4..59.5.....32.",
     {{1, 10, 18, 54, 73}, "129", {}, -1, 0, {{73, 1}}, {}, {{{}, {}}}},
     "Chaîne AIC L9C2=9 – L7C1=9 – L7C1=2 – L3C1=2 – L3C1=1 – L12C2=1 : on retire 1 de L9C2"},
    {"als-xz",
     "....2..4..7...6....1.5.....2......8....3..7..4.9.........6..1.38...9..........5..",
     {{54, 72, 74, 79}, "79", {6, 8}, -1, 0, {{73, 9}}, {}, {{{}, {}}}, {{54}, {72, 74, 79}}},
     "ALS-XZ : ensembles L7C1 (1 case, 2 chiffres) et L9C1, L9C3, L9C8 (3 cases, 4 chiffres) ; le "
     "7 ne peut être que dans l'un des deux, l'autre porte donc tous ses autres chiffres, et le 9 "
     "est dans l'un ou l'autre : on retire 9 de L9C2"},
    {"als-xy-wing",
     ".......5...4.3.8......917...9..7...83..5.....8.6..3.4...3......54.7.....9.....62.",
     {{12, 18, 25, 30, 34},
      "123",
      {3, 2, 12},
      -1,
      0,
      {{21, 2}},
      {},
      {{{}, {}}},
      {{34}, {18, 25}, {12, 30}}},
     "ALS-XY-Wing : pivot L4C8 (1 case, 2 chiffres), ailes L3C1, L3C8 (2 cases, 3 chiffres), "
     "reliée au pivot par le 3, et L2C4, L4C4 (2 cases, 3 chiffres), reliée par le 1 ; le pivot "
     "porte le 3 ou le 1, l'une des ailes porte donc tous ses autres chiffres, et le 2 est dans "
     "l'une ou l'autre : on retire 2 de L3C4"},
    {"cell-forcing",
     "4...3.......6..8..........1....5..9..8....6...7.2........1.27..5.3....4.9........",
     {{8}, "79", {}, 80, 6, {}, {}, {{{}, {}}}},
     "Chaînes forcées depuis une case (5 déductions) : que L1C9 porte 7 ou 9, les seuls candidats "
     "qui en découlent mènent au même point : L9C9 porte le 6"},
    {"unit-forcing",
     "7.8...3.....2.1...5.........4.....263...8.......1...9..9.6....4....7.5...........",
     {{3, 4, 5}, "9", {19}, -1, 0, {{8, 9}}, {}, {{{}, {}}}},
     "Chaînes forcées depuis une unité (6 déductions) : que le 9 dans le bloc 2 soit en L1C4, L1C5 "
     "ou L1C6, les seuls candidats qui en découlent mènent au même point : on retire 9 de L1C9"},
    {"contradiction-forcing",
     "7.8...3.....2.1...5.........4.....263...8.......1...9..9.6....4....7.5...........",
     {{73}, "2", {}, -1, 0, {{73, 2}}, {}, {{{}, {}}}},
     "Chaîne forcée par contradiction (6 déductions) : si L9C2 portait le 2, les seuls candidats "
     "qui en découlent mèneraient à une impasse : on retire 2 de L9C2"},
    {"guess",
     "7.8...3.....2.1...5.........4.....263...8.......1...9..9.6....4....7.5...........",
     {{9}, "49", {}, 9, 9, {}, {}, {{{}, {}}}},
     "Aucune technique ne s'applique, il faut deviner : en L2C1 (candidats 4 et 9), la solution "
     "porte le 9"},
};

// Every link a step draws holds on the board: strong, one of the two ends is true; weak, they are
// not both true. Chains alternate strong and weak from their first node.
void ExpectLinksHold(const Board& b, const Step& s) {
    const Family family = EntryOf(s.technique).family;
    const bool chain = !s.nodes.empty() && family != Family::Forcing && family != Family::Als;
    for (std::size_t i = 0; i < s.links.size(); ++i) {
        const Link& l = s.links[i];
        // Both ends are checked before they are used as indexes. A negative index turns into a
        // huge number when converted, so this one comparison refuses it as well.
        ASSERT_LT(static_cast<std::size_t>(l.from), s.nodes.size());
        ASSERT_LT(static_cast<std::size_t>(l.to), s.nodes.size());
        if (!chain) continue;
        const Node& u = s.nodes[l.from];
        const Node& v = s.nodes[l.to];
        // Both ends are the same single square with two different digits, as in L2C9=9 – L2C9=4.
        // Such a link stays inside a square instead of running through a house.
        const bool oneSquare = u.cells.size() == 1 && u.cells == v.cells && u.digit != v.digit;
        if (l.kind == LinkKind::Strong) {
            // Links are counted from 0, so in a chain of four nodes the strong ones are links 0
            // and 2, and the weak one between them is link 1.
            EXPECT_EQ(i % 2, 0u) << i;
            // Inside a square the link is strong only when these two digits are all it has left;
            // with a third candidate, both ends could be false.
            bool holds = oneSquare && b.candidates[u.cells[0]] == (Bit(u.digit) | Bit(v.digit));
            // Between two nodes of one digit, the link is strong if some house has places for that
            // digit in the squares of both ends and nowhere else. The loop leaves at the first
            // house that fits, and does not run at all when the digits differ or the square has
            // already settled it.
            for (int h = 0; h < 27 && !holds && u.digit == v.digit; ++h) {
                std::vector<int> places, ends = u.cells;
                ends.insert(ends.end(), v.cells.begin(), v.cells.end());
                // The ends are sorted because the squares of each house are met in rising order.
                // With nodes {27, 36, 45} and {37, 38}, the joined list becomes 27, 36, 37, 38,
                // 45, which must equal the places of the digit in block 4. A square shared by both
                // nodes would appear twice and make the comparison fail.
                std::sort(ends.begin(), ends.end());
                for (int c : Squares::Houses[h])
                    if (b.candidates[c] & Bit(u.digit)) places.push_back(c);
                holds = places == ends;
            }
            EXPECT_TRUE(holds) << "strong link " << i;
        } else {
            // Two digits of one square can never both be true, whatever else the square holds, so
            // the candidates need not be looked at.
            bool holds = oneSquare;
            if (u.digit == v.digit) {
                // With grouped nodes each square of one end must see each square of the other. If
                // a single pair did not, the digit could stand in both groups at once and the link
                // would not be weak.
                holds = true;
                for (int x : u.cells)
                    for (int y : v.cells)
                        holds = holds && x != y && Squares::SameUnit(x, y);
            }
            EXPECT_TRUE(holds) << "weak link " << i;
        }
    }
    // A wing is rated as a wing, whatever the length of the chain it draws.
    if (chain && family != Family::Wings) {
        // For a chain, the length is its number of nodes, single squares and groups alike: the
        // empty rectangle has four nodes and length 4.
        EXPECT_EQ(s.length, static_cast<int>(s.nodes.size()));
    }
    if (family == Family::Wings) {
        // Length 0 tells the example test to expect exactly the rating of the technique's entry.
        // The links are still required, because a wing draws its chain even though it is not rated
        // by it.
        EXPECT_EQ(s.length, 0);
        EXPECT_FALSE(s.links.empty());
    }
}

// Almost locked sets: each set is n squares of one house with n + 1 digits; a weak link joins
// places of a digit that all see each other, a strong link the places of a digit in two sets, and
// every square that loses that digit sees all of them.
void ExpectSetsHold(const Board& b, const Step& s) {
    if (EntryOf(s.technique).family != Family::Als) return;
    for (const std::vector<int>& set : s.sets) {
        Mask digits = 0;
        for (int c : set)
            digits |= b.candidates[c];
        // One digit more than squares is what makes the set useful: once one digit is ruled out,
        // the others must fill it. In the ALS-XZ example L7C1 has 1 square and 2 digits, while
        // L9C1, L9C3 and L9C8 have 3 squares and 4 digits.
        EXPECT_EQ(Squares::BitCount(digits), static_cast<int>(set.size()) + 1);
        // All squares of the set must lie together in at least one of the 27 houses. Otherwise a
        // digit could repeat inside the set and counting digits against squares would prove
        // nothing. A set of one square passes at once, through its own row.
        bool oneHouse = false;
        for (int h = 0; h < 27 && !oneHouse; ++h)
            oneHouse = std::all_of(set.begin(), set.end(), [&](int c) {
                return std::find(Squares::Houses[h].begin(), Squares::Houses[h].end(), c) !=
                       Squares::Houses[h].end();
            });
        EXPECT_TRUE(oneHouse);
    }
    for (const Link& l : s.links) {
        const Node& u = s.nodes[l.from];
        const Node& v = s.nodes[l.to];
        // Links between sets run on one digit at both ends, and the checks below rely on that when
        // they read only the digit of the first end.
        ASSERT_EQ(u.digit, v.digit);
        if (l.kind == LinkKind::Weak) {
            // The digit can be in only one of the two sets if each of its places in one sees each
            // of its places in the other. One pair that does not would let both sets keep it.
            for (int x : u.cells)
                for (int y : v.cells)
                    EXPECT_TRUE(x != y && Squares::SameUnit(x, y)) << x << " " << y;
            continue;
        }
        for (const Removal& r : s.removals) {
            // A strong link justifies only the removals of its own digit; those of other digits
            // are left to the links that carry them.
            if (r.digit != u.digit) continue;
            // The digit is true somewhere among these places but nobody knows where, so the struck
            // square has to see all of them. In the ALS-XZ example L9C2 sees L7C1 through block 7
            // and the three squares of the other set along row 9.
            for (const Node* n : {&u, &v})
                for (int c : n->cells)
                    EXPECT_TRUE(c != r.cell && Squares::SameUnit(c, r.cell)) << r.cell;
        }
    }
}

// Forcing chains: every link is one implication inside a branch. A placed candidate strikes a
// candidate of its square or one of its digit that it sees (weak); struck candidates of one square,
// or of one digit in one house, place the one left (strong). Each branch reaches the conclusion.
void ExpectImplicationsHold(const Step& s) {
    if (EntryOf(s.technique).family != Family::Forcing) return;
    const auto sameHouse = [](int x, int y) { return x == y || Squares::SameUnit(x, y); };
    for (const Link& l : s.links) {
        const Node& u = s.nodes[l.from];
        const Node& v = s.nodes[l.to];
        // Forcing chains have no grouped nodes, so reading the first square of each end below
        // covers the whole node.
        ASSERT_EQ(u.cells.size(), 1u);
        ASSERT_EQ(v.cells.size(), 1u);
        const int x = u.cells[0], y = v.cells[0];
        // An implication either stays in a square and changes the digit, or keeps the digit and
        // moves to a square in the same house. Changing both at once cannot follow from one rule
        // of the game.
        const bool oneSquare = x == y && u.digit != v.digit;
        const bool oneDigit = x != y && u.digit == v.digit && sameHouse(x, y);
        EXPECT_TRUE(oneSquare || oneDigit) << l.from << " " << l.to;
        if (l.kind == LinkKind::Weak) {
            // The flag tells whether the node says its candidate is true or struck. A weak link
            // therefore goes from true to struck and a strong one from struck to true, so the
            // direction of a link matters here.
            EXPECT_TRUE(u.on && !v.on) << l.from << " " << l.to;
        } else {
            EXPECT_TRUE(!u.on && v.on) << l.from << " " << l.to;
        }
    }
    if (s.technique == Technique::ContradictionForcing) {
        // A contradiction found after a single deduction has nothing to connect; any longer one
        // must show its links. The function then returns, because there is one assumption ending
        // in an impasse and no set of branches meeting at a conclusion.
        EXPECT_EQ(s.links.empty(), s.length == 1);
        return;
    }
    // A cell has one branch for each of its candidates, a unit one for each place of the digit.
    // With L1C9 holding 7 or 9 that makes 2 branches; with the 9 of block 2 in L1C4, L1C5 or L1C6
    // it makes 3.
    const std::size_t branches = s.technique == Technique::CellForcing
                                     ? static_cast<std::size_t>(Squares::BitCount(s.digits))
                                     : s.cells.size();
    // The nodes have a fixed layout: the first ones are the starting candidates, one per branch,
    // and the node right after them is the conclusion. This makes sure that node exists before it
    // is read below.
    ASSERT_GT(s.nodes.size(), branches);
    for (std::size_t b = 0; b < branches; ++b) {
        std::vector<bool> reached(s.nodes.size(), false);
        reached[b] = true;
        // Follows the links from one start until a whole pass reaches nothing new, so the links
        // may be stored in any order. It must end, since each further pass needs at least one node
        // newly reached and their number is fixed.
        for (bool more = true; more;) {
            more = false;
            for (const Link& l : s.links)
                if (reached[l.from] && !reached[l.to]) more = reached[l.to] = true;
        }
        // Each branch is followed on its own. If one of them missed the conclusion, that candidate
        // could be the true one and the step would prove nothing.
        EXPECT_TRUE(reached[branches]) << "branch " << b;
    }
}

// The key must be known, as the result of FromKey is used without a test; the caller asserts it
// beforehand. Nodes, links, length and rating keep their defaults until the caller fills them in.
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
    s.sets = e.sets;
    return s;
}

// Applies the simplest steps while they are simpler than the technique, and returns the first one
// that is not.
std::optional<Step> FirstStepFrom(Board& b, Technique t) {
    for (;;) {
        auto s = FindStep(b);
        // Relies on the techniques being declared from simplest to hardest. A harder one than
        // asked for is returned too, so the caller's comparison fails instead of the search
        // running past it. Each applied step has to change the board, or the loop would find it
        // again for ever.
        if (!s || s->technique >= t) return s;
        Apply(b, *s);
    }
}

TEST(Techniques, EachExampleNeedsItsTechniqueFirst) {
    for (const Example& e : Examples) {
        // Adds the technique's key to any failure message in this round, including those raised
        // inside the helper functions.
        SCOPED_TRACE(e.technique);
        const auto t = FromKey(e.technique);
        ASSERT_TRUE(t);
        const Grid puzzle = GridOf(e.puzzle);
        const auto solution = Solve(puzzle);
        ASSERT_TRUE(solution);
        Board b = FromGrid(puzzle);
        // The unique rectangles and BUG+1 argue from the puzzle having one solution, so the board
        // is told this before the first step is looked for.
        b.uniqueSolution = true;
        const auto s = FirstStepFrom(b, *t);
        ASSERT_TRUE(s);
        // The nodes and links of chains are checked below against the candidates.
        Step expected = StepOf(e.technique, e.step);
        // These four are copied from the found step, so the equality below covers only the
        // hand-written fields. The checks after it look at the copied values by rule.
        expected.nodes = s->nodes;
        expected.links = s->links;
        expected.length = s->length;
        expected.rating = s->rating;
        EXPECT_EQ(*s, expected);
        ExpectLinksHold(b, *s);
        ExpectSetsHold(b, *s);
        ExpectImplicationsHold(*s);
        if (s->length == 0) {
            // Without a length the rating is the fixed one of the technique. A chain may be rated
            // higher for its length but not lower: with a fixed rating of 66, a step rated 66 or
            // 70 passes and one rated 65 does not.
            EXPECT_EQ(s->rating, EntryOf(*t).rating);
        } else {
            EXPECT_GT(s->rating, EntryOf(*t).rating - 1);
        }
        EXPECT_EQ(Describe(*s), Fr(e.description));
        // The technique finds it on its own too, and the simpler ones find nothing there.
        EXPECT_EQ(Find(*t, b), s);
        // Walks through the techniques by number, from 0 up to the one before this example's.
        // Moving a technique in the declared order therefore changes which puzzles are valid
        // examples for it and its neighbours.
        for (int simpler = 0; simpler < static_cast<int>(*t); ++simpler)
            EXPECT_FALSE(Find(static_cast<Technique>(simpler), b)) << Key(Technique(simpler));
        // What it concludes agrees with the solution.
        if (s->placeCell >= 0) {
            // A placement must be the digit of the solution, and a removal must never be that
            // digit, which the loop after this checks for each struck candidate.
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

// Ratings are whole numbers of tenths: 66 reads 6.6 and 110 reads 11.0, with the last digit kept
// even when it is 0. Scripts get a point, the French phrase a comma.
TEST(Techniques, RatingsInFrenchAndForScripts) {
    struct Case {
        Technique hardest;
        int value;
        const char* script;
        const char* phrase;
    };
    const Case cases[] = {
        {Technique::NakedSingle, 10, "1.0", "Difficulté : 1,0 (seul candidat)"},
        {Technique::Aic, 66, "6.6", "Difficulté : 6,6 (chaîne AIC)"},
        {Technique::XWing, 32, "3.2", "Difficulté : 3,2 (X-Wing)"},
        {Technique::ContradictionForcing, 110, "11.0",
         "Difficulté : 11,0 (chaîne forcée par contradiction)"},
    };
    for (const Case& c : cases) {
        Rating r;
        r.hardest = c.hardest;
        r.value = c.value;
        // The rating is filled in by hand, so the phrase is tested without solving a puzzle.
        r.solved = true;
        EXPECT_EQ(RatingNumber(c.value, '.'), c.script);
        EXPECT_EQ(RatingPhrase(r), Fr(c.phrase));
    }
    // The blank before the colon does not break.
    Rating aic;
    aic.hardest = Technique::Aic;
    aic.value = 66;
    // This text is spelled out with its special blank and does not go through Fr, so a mistake in
    // the shared spacing function cannot hide by appearing on both sides.
    EXPECT_EQ(RatingPhrase(aic), "Difficulté\u00A0: 6,6 (chaîne AIC)");
}

TEST(Techniques, RateStopsAtTheFirstStepAboveTheCeiling) {
    // The same puzzle as the X-Wing example, so at least one of its steps is rated well above the
    // ceiling of 30 used below.
    const Grid xwing =
        GridOf("9..7..3...5..2..1...7.....93..6..7...6..5..3...2..8..61..4..6...4..6..8...6..3..4");
    const Rating whole = Rate(xwing);
    ASSERT_TRUE(whole.solved);
    EXPECT_GE(whole.value, 32);
    const Rating capped = Rate(xwing, 30);
    EXPECT_TRUE(capped.stopped);
    EXPECT_FALSE(capped.solved);
    // The value kept is that of the step that broke the ceiling, so a caller can tell that the
    // puzzle is harder than allowed but not how hard it is in the end.
    EXPECT_GT(capped.value, 30);
    EXPECT_LT(capped.steps, whole.steps);
    // The ceiling is inclusive: a puzzle whose hardest step is rated exactly at it is still solved
    // to the end and keeps its value.
    const Rating above = Rate(xwing, whole.value);
    EXPECT_FALSE(above.stopped);
    EXPECT_EQ(above.value, whole.value);
}

TEST(Techniques, HiddenSingleInEachKindOfHouse) {
    // The digit 5 is struck from eight squares of one house, which leaves a single place for it.
    // Those squares keep eight candidates and the others all nine, so no naked single can come
    // first.
    const Mask no5 = AllDigits & ~Bit(5);
    struct Case {
        Board board;
        int house, cell;
        const char* description;
    };
    // One case for each kind of house: 0 is row 1, 11 is column 3 and 22 is block 5. In the
    // second, column 3 runs 2, 11, 20 and so on to 74, and the only square left out of the list is
    // 56, which is L7C3.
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

// The block's places of 4 lie on one row and one column and fill the square where they cross; a
// conjugate pair across the arm's line, outside the block, gives the far square's line-mate.
TEST(Techniques, EmptyRectangleWhoseCrossingSquareHoldsTheDigit) {
    // Squares given this mask lose only the 4, so the places of 4 on each board are exactly the
    // squares not listed in its case.
    const Mask no4 = AllDigits & ~Bit(4);
    struct Case {
        Board board;
        std::optional<std::vector<Node>> nodes;  // none: no empty rectangle
        std::vector<int> houses;
        std::vector<Removal> removals;
        const char* description;
    };
    // In the first case, if L9C3 is not 4 then L1C3 is, so none of L1C4, L1C5 and L1C6 can be, and
    // the 4 of block 2 falls in L2C5 or L3C5. L9C5 sees L9C3 along row 9 and the other two down
    // column 5, so it loses its 4 either way. The crossing square L1C5 is counted with the row
    // group.
    const Case cases[] = {
        // Block 2 holds 4 in L1C4, L1C5, L1C6, L2C5, L3C5; column 3 only in L1C3 and L9C3.
        {MarksBoard({{{12, 14, 21, 23, 11, 20, 29, 38, 47, 56, 65}, no4}}),
         std::vector<Node>{
             {4, {74}, false}, {4, {2}, true}, {4, {3, 4, 5}, false}, {4, {13, 22}, true}},
         {11, 19},
         {{76, 4}},
         "Rectangle vide sur le 4 : L9C3 ou L1C3 dans la colonne 3, L1C456 ou L23C5 dans le bloc "
         "2 ; L1C3 et L1C456 se voient, donc L9C3 ou L23C5 porte le 4 : on retire 4 de L9C5"},
        // The same turned about the diagonal: the pair lies in row 3, the arm it sees in column 1.
        {MarksBoard({{{28, 46, 29, 47, 19, 20, 21, 22, 23, 24, 25}, no4}}),
         std::vector<Node>{
             {4, {26}, false}, {4, {18}, true}, {4, {27, 36, 45}, false}, {4, {37, 38}, true}},
         {2, 21},
         {{44, 4}},
         "Rectangle vide sur le 4 : L3C9 ou L3C1 dans la ligne 3, L456C1 ou L5C23 dans le bloc "
         "4 ; L3C1 et L456C1 se voient, donc L3C9 ou L5C23 porte le 4 : on retire 4 de L5C9"},
        // L2C6 keeps its 4: the block's places are no longer on one row and one column.
        {MarksBoard({{{12, 21, 23, 11, 20, 29, 38, 47, 56, 65}, no4}}), std::nullopt, {}, {}, ""},
    };
    for (const Case& c : cases) {
        // Asks for this technique alone, so it does not matter whether a simpler one would also
        // apply to these boards.
        const auto s = Find(Technique::EmptyRectangle, c.board);
        // Also covers the case where nothing may be found: both sides are then empty and the loop
        // moves on. Past this point, a found step means the expected nodes are there to be read.
        ASSERT_EQ(s.has_value(), c.nodes.has_value());
        if (!s) continue;
        EXPECT_EQ(s->nodes, *c.nodes);
        EXPECT_EQ(s->houses, c.houses);
        EXPECT_EQ(s->removals, c.removals);
        EXPECT_EQ(s->length, 4);
        ExpectLinksHold(c.board, *s);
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
    // Four squares each lose the digits 5 to 9, which makes 4 * 5 = 20 removals. The loop then
    // checks that they touch only those squares and those digits.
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
    // The step is built by hand, without a board, because the wording depends on the step alone.
    // Square 30 is 3 * 9 + 3, so L4C4, and 41 is 4 * 9 + 5, so L5C6.
    Step s;
    s.technique = Technique::HiddenPair;
    s.cells = {30, 41};
    s.digits = MaskOf("38");
    s.houses = {22};
    // The removals are part of the step, but the sentence for a hidden pair only says that the
    // other candidates go, without listing them.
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

// Keeps the lines that have at least 81 characters and do not start with a hash, so GridOf never
// reads past the end. A file that cannot be opened gives an empty list and no error, which is why
// the tests on the large and the easy set check the size first.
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
    // One counter per technique, indexed by its number. At the end each of them must be above 0,
    // so a technique that is no longer found anywhere in this set makes the test fail.
    std::array<int, TechniqueCount> seen{};
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const auto solution = Solve(puzzles[i]);
        ASSERT_TRUE(solution) << i;
        Board b = FromGrid(puzzles[i]);
        b.uniqueSolution = true;
        // The rating is worked out again here, step by step, so that the result of Rate can be
        // compared with an independent count.
        int value = 0, steps = 0;
        Technique hardest = Technique::NakedSingle;
        // Runs until no step is found. The solution is already known and is handed to the search,
        // whereas FirstStepFrom calls it without one.
        while (const auto s = FindStep(b, &*solution)) {
            ++seen[static_cast<int>(s->technique)];
            // A step that neither places nor strikes anything would leave the board as it was, and
            // the loop would find it again without end.
            ASSERT_TRUE(s->placeCell >= 0 || !s->removals.empty()) << i;
            if (s->placeCell >= 0) {
                ASSERT_EQ((*solution)[s->placeCell], s->placeDigit) << i;
            }
            for (const Removal& r : s->removals) {
                // The candidate must still be on the board, so each removal is real progress. This
                // is tested before Apply, while the marks are those the step was found on.
                ASSERT_TRUE(b.candidates[r.cell] & Bit(r.digit)) << i;
                ASSERT_NE((*solution)[r.cell], r.digit) << i << " " << Key(s->technique);
            }
            // Only a strictly higher rating replaces the hardest technique, so among equal ratings
            // the first one met is kept. Rate has to settle ties the same way, or the comparison
            // after the loop fails.
            if (s->rating > value) {
                value = s->rating;
                hardest = s->technique;
            }
            ++steps;
            Apply(b, *s);
        }
        // When no step is left the board must be complete and equal to the solution, not merely
        // free of mistakes.
        EXPECT_EQ(b.values, *solution) << i;
        const Rating r = Rate(puzzles[i]);
        EXPECT_TRUE(r.solved);
        EXPECT_EQ(r.hardest, hardest) << i;
        EXPECT_EQ(r.value, value) << i;
        EXPECT_EQ(r.steps, steps) << i;
    }
    // The set is hard: every technique but the rarest shows up.
    for (int t = 0; t < TechniqueCount; ++t)
        EXPECT_GT(seen[t], 0) << Key(Technique(t));
}

TEST(Techniques, PuzzlesWithoutSolution) {
    // Two 1s side by side in row 1, followed by 79 empty squares to make up the 81 characters. The
    // givens already contradict each other, so solving, rating and the search for a step must all
    // give up.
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
    // Only L5C5 (4 * 9 + 4 = 40) is emptied; the other squares keep all nine digits, so this one
    // square is what breaks the board.
    marks[40] = 0;
    EXPECT_TRUE(Broken(FromMarks(Grid{}, marks)));
    EXPECT_FALSE(FindStep(FromMarks(Grid{}, marks)));
}

// Every puzzle in the set has to be solved, but only more than half of them with singles alone;
// the others may need harder techniques.
TEST(Techniques, EasyPuzzlesNeedSinglesOnly) {
    const auto puzzles = ReadSet("easy.txt");
    ASSERT_FALSE(puzzles.empty());
    int singles = 0;
    for (const Grid& g : puzzles) {
        const Rating r = Rate(g);
        EXPECT_TRUE(r.solved);
        // Compares by the declared order of the techniques, in which naked and hidden singles come
        // before the rest.
        if (r.hardest <= Technique::HiddenSingle) ++singles;
    }
    // The division drops the remainder: out of 5 puzzles, 5 / 2 is 2, so at least 3 must need
    // nothing but singles.
    EXPECT_GT(singles, static_cast<int>(puzzles.size()) / 2);
}

}  // namespace
