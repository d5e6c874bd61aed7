// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PuzzleText.h"

namespace PuzzleText {

namespace {

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // Lead bytes from 0xF5 up start no valid sequence: they fail this test, then the 0xEF bound on
    // the next line, and count as 1.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    // 0x80..0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms, so all
    // of these fall through to 1.
    if (lead >= 0xC2) return 2;
    return 1;
}

// A character the player can read in a message: control characters by their code.
std::string Shown(const std::string& character) {
    const auto u = static_cast<unsigned char>(character.front());
    if (character.size() == 1 && (u < 0x20 || u == 0x7F)) return "code " + std::to_string(u);
    // A lone byte from 0x80 up is not valid UTF-8 and would spoil the message if quoted as it is:
    // 0xE9 reads "octet 233".
    if (character.size() == 1 && u >= 0x80) return "octet " + std::to_string(u);
    return "« " + character + " »";
}

}  // namespace

int SquareValue(char c) {
    if (c == '0' || c == '.') return 0;
    if (c >= '1' && c <= '9') return c - '0';
    return -1;
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

Result Parse(std::string_view text) {
    Result result;
    int position = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Separators count too. Every character accepted before a bad one is a single byte, so
        // this count of bytes is also a count of characters.
        ++position;
        if (IsSeparator(c)) {
            ++i;
            continue;
        }
        const int value = SquareValue(c);
        if (value < 0) {
            std::size_t length = SequenceLength(static_cast<unsigned char>(c));
            // A sequence cut off by the end of the text is reported as its first byte alone.
            if (i + length > text.size()) length = 1;
            for (std::size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 1;
            result.problem = Problem::BadCharacter;
            result.character = std::string(text.substr(i, length));
            result.position = position;
            result.puzzle = {};
            return result;
        }
        // Squares past the 81st are counted but not stored: the array stays in bounds and the
        // WrongCount message can still give the full total.
        if (result.squares < 81)
            result.puzzle[static_cast<std::size_t>(result.squares)] =
                static_cast<std::uint8_t>(value);
        ++result.squares;
        ++i;
    }
    if (result.squares == 0)
        result.problem = Problem::NoSquare;
    else if (result.squares != 81)
        result.problem = Problem::WrongCount;
    // A text of 40 squares has already filled 40 entries; a failed result must not carry them.
    if (!result.Ok()) result.puzzle = {};
    return result;
}

std::string Message(const Result& result) {
    switch (result.problem) {
        case Problem::None:
            return {};
        case Problem::NoSquare:
            return "Le texte ne contient aucune grille.";
        case Problem::WrongCount:
            return "Une grille compte 81 cases, le texte en contient " +
                   std::to_string(result.squares) + ".";
        case Problem::BadCharacter:
            return "Caractère inattendu " + Shown(result.character) + " en position " +
                   std::to_string(result.position) +
                   " : une grille s'écrit avec les chiffres 1 à 9, et 0 ou un point pour une "
                   "case vide.";
    }
    return {};
}

std::string Format(const Puzzle& puzzle) {
    // Starting from all dots, a value above 9 comes out as an empty square, just like 0.
    std::string line(81, '.');
    for (std::size_t i = 0; i < 81; ++i)
        if (puzzle[i] >= 1 && puzzle[i] <= 9) line[i] = static_cast<char>('0' + puzzle[i]);
    return line;
}

}  // namespace PuzzleText
