// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/PuzzleReader.h"

using PuzzleReader::LineKind;

namespace {

// Checks how text becomes puzzles: ParsePuzzleLine sorts a single line into puzzle, skip or error,
// and ReadPuzzles takes a whole text of lines, blocks of nine by nine, or a grid file. Most tests
// spell this one puzzle in different ways and turn the result back with PuzzleLine, whose form
// with dots makes the spellings comparable. Error texts are checked together with the square, line
// or entry they name.
const std::string Easy =
    "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7";

TEST(ParsePuzzleLine, AcceptsDotsZerosAndBlanksAround) {
    std::string zeros = Easy;
    for (char& c : zeros)
        if (c == '.') c = '0';
    for (const std::string& line : {Easy, zeros, "  " + Easy + " \t\r"}) {
        const PuzzleReader::Line parsed = PuzzleReader::ParsePuzzleLine(line);
        ASSERT_EQ(parsed.kind, LineKind::Puzzle) << parsed.error;
        EXPECT_EQ(PuzzleReader::PuzzleLine(parsed.puzzle), Easy);
    }
}

TEST(ParsePuzzleLine, SkipsBlankAndCommentLines) {
    for (const char* line : {"", "   ", "\r", "# a comment", "  #1234"})
        EXPECT_EQ(PuzzleReader::ParsePuzzleLine(line).kind, LineKind::Skip) << line;
}

TEST(ParsePuzzleLine, RejectsOtherLinesWithTheReason) {
    struct Case {
        std::string line;
        const char* error;
    };
    // Squares count from 1: 40 characters are kept, so the 'x' is square 41. Length is counted in
    // bytes, which lets the lone 0xC3 stand for one square. The NUL needs a std::string of its
    // own, as a literal would end at it.
    const Case cases[] = {
        {Easy.substr(1), "expected 81 squares, found 80 characters"},
        {Easy + "1", "expected 81 squares, found 82 characters"},
        {Easy.substr(0, 40) + "x" + Easy.substr(41), "unexpected 'x' at square 41"},
        {Easy.substr(0, 40) + " " + Easy.substr(41), "unexpected ' ' at square 41"},
        {std::string("\xC3") + Easy.substr(1), "unexpected byte 0xC3 at square 1"},
        {Easy.substr(0, 80) + std::string(1, '\0'), "unexpected byte 0x00 at square 81"},
    };
    for (const Case& c : cases) {
        const PuzzleReader::Line parsed = PuzzleReader::ParsePuzzleLine(c.line);
        EXPECT_EQ(parsed.kind, LineKind::Error) << c.line;
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(ReadPuzzles, LinesNameTheFirstBadLine) {
    std::vector<PuzzleReader::Puzzle> puzzles;
    std::string error;
    EXPECT_TRUE(PuzzleReader::ReadPuzzles("# set\r\n" + Easy + "\r\n\r\n" + Easy, puzzles, error));
    EXPECT_EQ(puzzles.size(), 2u);
    puzzles.clear();
    EXPECT_FALSE(PuzzleReader::ReadPuzzles(Easy + "\n\n" + Easy + "9\n", puzzles, error));
    EXPECT_EQ(error, "line 3: expected 81 squares, found 82 characters");
}

TEST(ReadPuzzles, AGridFileGivesItsLockedDigits) {
    std::string file = "[]\r\n";
    for (int i = 1; i <= 81; ++i) {
        // Only squares 1 and 81 have 1 in the second field. The 7 in square 2 is not locked and
        // must read as empty, and the 512 in the last entry must not disturb its digit.
        const char* entry = i == 1 ? "5|1|0" : i == 2 ? "7|0|0" : i == 81 ? "9|1|512" : "0|0|0";
        file += std::to_string(i) + "=" + entry + "\r\n";
    }
    EXPECT_TRUE(PuzzleReader::LooksLikeGridFile(file));
    std::vector<PuzzleReader::Puzzle> puzzles;
    std::string error;
    ASSERT_TRUE(PuzzleReader::ReadPuzzles(file, puzzles, error)) << error;
    ASSERT_EQ(puzzles.size(), 1u);
    EXPECT_EQ(PuzzleReader::PuzzleLine(puzzles[0]), "5" + std::string(79, '.') + "9");

    // Without its header, and with a bad entry.
    EXPECT_TRUE(PuzzleReader::LooksLikeGridFile("1=5|1|0\r\n"));
    EXPECT_FALSE(PuzzleReader::ReadPuzzles("[]\r\n1=5|1|0\r\n2=x|1|0\r\n", puzzles, error));
    // rfind with position 0 tests only the start of the text, leaving the wording after the error
    // number free.
    EXPECT_EQ(error.rfind("grid file, entry 2 \"x|1|0\": error 13", 0), 0u) << error;
    EXPECT_FALSE(PuzzleReader::LooksLikeGridFile("# comment\n" + Easy));
}

}  // namespace

namespace {

TEST(ReadPuzzles, BlocksOfNineLinesOfNine) {
    std::string block;
    for (std::size_t r = 0; r < 9; ++r) {
        for (std::size_t c = 0; c < 9; ++c)
            block += std::string(c ? " " : "") + Easy[r * 9 + c];
        block += "\r\n";
    }
    std::vector<PuzzleReader::Puzzle> puzzles;
    std::string error;
    // A blank line parts the first block from the single line, but the second block follows that
    // line directly.
    ASSERT_TRUE(PuzzleReader::ReadPuzzles(block + "\n" + Easy + "\n" + block, puzzles, error))
        << error;
    ASSERT_EQ(puzzles.size(), 3u);
    for (const auto& puzzle : puzzles)
        EXPECT_EQ(PuzzleReader::PuzzleLine(puzzle), Easy);

    // A block cut short names the line where it broke.
    puzzles.clear();
    const std::string cut = block.substr(0, block.find("\r\n") + 2);
    EXPECT_FALSE(PuzzleReader::ReadPuzzles(cut + cut + "\n" + Easy, puzzles, error));
    EXPECT_EQ(error, "line 3: expected 9 lines of 9 squares, found 2");
    EXPECT_FALSE(PuzzleReader::ReadPuzzles(cut, puzzles, error));
    EXPECT_EQ(error, "line 1: expected 9 lines of 9 squares, found 1");
}

}  // namespace
