// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/PuzzleText.h"

namespace {

// Eighty-one characters, row by row, with a dot for an empty square. This is also the form Format
// writes, so results can be compared with it directly.
const std::string Easy =
    "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7";

// The same puzzle as nine lines of nine, with the given separator between squares.
std::string NineLines(const std::string& line, const std::string& between, const char* eol) {
    // Square (r, c) is character r * 9 + c of the line. The separator goes only between squares,
    // while eol also follows the ninth row, so the text ends with a line end.
    std::string text;
    for (std::size_t r = 0; r < 9; ++r) {
        for (std::size_t c = 0; c < 9; ++c) {
            if (c > 0) text += between;
            text += line[r * 9 + c];
        }
        text += eol;
    }
    return text;
}

TEST(PuzzleText, AcceptsEveryLayoutOfEightyOneSquares) {
    std::string zeros = Easy;
    for (char& c : zeros)
        if (c == '.') c = '0';
    // Together these cover dots and zeros, surrounding blanks, both line ends, space and tab
    // separators, and extra blank lines at the end.
    const std::string texts[] = {
        Easy,
        zeros,
        "  " + Easy + " \r\n",
        NineLines(Easy, "", "\n"),
        NineLines(zeros, " ", "\r\n"),
        NineLines(Easy, "\t", "\n") + "\n\n",
    };
    for (const std::string& text : texts) {
        const PuzzleText::Result result = PuzzleText::Parse(text);
        ASSERT_TRUE(result.Ok()) << PuzzleText::Message(result) << "\n" << text;
        // Format writes empty squares as dots, so the layouts with zeros must come back as Easy
        // too.
        EXPECT_EQ(PuzzleText::Format(result.puzzle), Easy);
        EXPECT_EQ(PuzzleText::Message(result), "");
    }
}

TEST(PuzzleText, RefusesAnythingElseWithAFrenchMessage) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Blanks are not counted as squares but do count in positions: in the text starting "1 2",
    // line end, "ç", the bad character is the fifth. A bad character is reported ahead of a wrong
    // count, as "1|2" shows with only two squares.
    const Case cases[] = {
        {"", "Le texte ne contient aucune grille."},
        {" \n\t", "Le texte ne contient aucune grille."},
        {Easy.substr(1), "Une grille compte 81 cases, le texte en contient 80."},
        {Easy + "12", "Une grille compte 81 cases, le texte en contient 83."},
        {Easy + "\n" + Easy, "Une grille compte 81 cases, le texte en contient 162."},
        {Easy.substr(0, 40) + "x" + Easy.substr(41),
         "Caractère inattendu « x » en position 41 : une grille s'écrit avec les chiffres 1 à 9, "
         "et 0 ou un point pour une case vide."},
        // Positions count characters, not bytes; a multi-byte character is shown whole.
        {"1 2\nç" + Easy,
         "Caractère inattendu « ç » en position 5 : une grille s'écrit avec les chiffres 1 à 9, "
         "et 0 ou un point pour une case vide."},
        {"1|2",
         "Caractère inattendu « | » en position 2 : une grille s'écrit avec les chiffres "
         "1 à 9, et 0 ou un point pour une case vide."},
        {std::string("12\x01"),
         "Caractère inattendu code 1 en position 3 : une grille s'écrit "
         "avec les chiffres 1 à 9, et 0 ou un point pour une case vide."},
        {std::string("\xFF") + Easy,
         "Caractère inattendu octet 255 en position 1 : une grille "
         "s'écrit avec les chiffres 1 à 9, et 0 ou un point pour une "
         "case vide."},
    };
    for (const Case& c : cases) {
        const PuzzleText::Result result = PuzzleText::Parse(c.text);
        EXPECT_FALSE(result.Ok()) << c.text;
        EXPECT_EQ(PuzzleText::Message(result), c.message) << c.text;
        // A value-initialised puzzle is all zeros, so no part of the text read before the error
        // may remain.
        EXPECT_EQ(result.puzzle, PuzzleText::Puzzle{}) << "a refused text gives no squares";
    }
}

TEST(PuzzleText, FormatWritesDotsForEmptyAndOutOfRange) {
    PuzzleText::Puzzle puzzle{};
    puzzle[0] = 5;
    puzzle[40] = 12;  // not a digit: written as empty
    puzzle[80] = 9;
    EXPECT_EQ(PuzzleText::Format(puzzle), "5" + std::string(79, '.') + "9");
    // The round trip is compared as text, since the 12 is written as a dot and comes back as 0.
    EXPECT_EQ(PuzzleText::Format(PuzzleText::Parse(PuzzleText::Format(puzzle)).puzzle),
              PuzzleText::Format(puzzle));
}

}  // namespace
