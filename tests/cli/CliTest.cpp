// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "cli/CliCommands.h"
#include "cli/InputFile.h"
#include "engine/SolutionCount.h"
#include "services/IniParamProcs.h"
#include "support/CliRun.h"
#include "support/Fifo.h"
#include "support/TempEnv.h"

namespace {

using namespace CliRun;

// Returns one string per line of the named puzzle set, so a line's index is its position in the
// set file.
std::vector<std::string> SetLines(const std::string& name) {
    return Lines(ReadWholeFile(SetPath(name)));
}

// Turns the first 81 characters into cell values, row by row. The digits 1 to 9 become their value
// and whatever else stands there, '.' or '0', becomes 0. The line must hold at least 81
// characters, since the length is not checked here.
SolutionCount::Grid GridOf(const std::string& line) {
    SolutionCount::Grid grid{};
    for (std::size_t i = 0; i < 81; ++i)
        grid[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
    return grid;
}

// A complete grid that repeats no digit and keeps the puzzle's givens.
bool Solves(const std::string& answer, const std::string& puzzle) {
    // The size is tested first because the loops below index 81 squares. A '.' means a square was
    // left unfilled, as when the solver prints the givens back.
    if (answer.size() != 81 || answer.find('.') != std::string::npos) return false;
    // Both '.' and '0' mark an empty square in a puzzle line, so neither constrains the answer.
    for (std::size_t i = 0; i < 81; ++i)
        if (puzzle[i] != '.' && puzzle[i] != '0' && puzzle[i] != answer[i]) return false;
    const SolutionCount::Grid grid = GridOf(answer);
    // One pass of u gathers the digits of row u, column u and block u together, each in its own
    // bit mask.
    for (int u = 0; u < 9; ++u) {
        unsigned row = 0, col = 0, block = 0;
        for (int k = 0; k < 9; ++k) {
            row |= 1u << grid[static_cast<std::size_t>(u * 9 + k)];
            col |= 1u << grid[static_cast<std::size_t>(k * 9 + u)];
            // Block u starts at row u / 3 * 3 and column u % 3 * 3, and k walks its nine squares.
            // For u = 5 and k = 7 that is row 3 + 2 = 5 and column 6 + 1 = 7, hence index 52.
            block |=
                1u << grid[static_cast<std::size_t>((u / 3 * 3 + k / 3) * 9 + u % 3 * 3 + k % 3)];
        }
        // 0x3FE has bits 1 to 9 set. Nine squares fill all nine bits only if no digit repeats, and
        // a 0 in the grid would set bit 0, so it fails as well.
        if (row != 0x3FE || col != 0x3FE || block != 0x3FE) return false;
    }
    return true;
}

// The givens of a puzzle line with '.' for empty squares.
std::string Givens(std::string puzzle) {
    // The solver echoes an unsolved puzzle with '.' for empty squares, so sets written with '0'
    // have to be brought to that form before comparing.
    for (char& c : puzzle)
        if (c == '0') c = '.';
    return puzzle;
}

TEST(CliUsage, HelpDocumentsEveryCommandOptionAndStatus) {
    const Result r = RunCli({"--help"});
    EXPECT_EQ(r.status, 0);
    // The words include output keys and result words as well as options, so renaming one of them
    // without updating the help text fails here.
    for (const char* word :
         {"generate",  "solve",       "check",           "--level",      "--count",
          "--seed",    "--cv3",       "--max-questions", "--resol-loop", "--stats",
          "median_ms", "p90_ms",      "no_solution",     "unique",       "multiple",
          "none",      "invalid",     "Exit status",     "LevelValue",   "ResolLoop",
          "--rating",  "--technique", "--rated",         "--minimal",    "--max-seconds"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    // The short form is also accepted after a command, where it takes the place of the command's
    // own work.
    EXPECT_EQ(RunCli({"solve", "-h"}).status, 0);
}

TEST(CliUsage, BadUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is a fragment that must occur somewhere in standard error, so the rest of the
    // wording may change. Both spellings, "--count 2" and "--count=0", appear on purpose. The four
    // bad ranges are a reversed one, one without an upper end, one starting at 0.5 and one with
    // two decimals.
    const Case cases[] = {
        {{}, "no command"},
        {{"play"}, "unknown command 'play'"},
        {{"generate", "--level", "3"}, "--level needs an integer from 4 to 7, not '3'"},
        {{"generate", "--count=0"}, "--count needs an integer from 1"},
        {{"generate", "--count", "2", "--cv3", "x.cv3"}, "--count must be 1"},
        {{"generate", "--seed", "-1"}, "--seed needs an integer"},
        {{"generate", "--level"}, "--level needs a value"},
        {{"generate", "puzzles.txt"}, "generate reads no input"},
        {{"solve", "--level", "5"}, "belong to generate"},
        {{"solve", "--fast"}, "unknown option --fast"},
        {{"solve", "a", "b"}, "more than one input file"},
        {{"check", "--seed", "1"}, "check takes no option besides --stats, --jobs"},
        {{"solve", "--jobs", "0"}, "--jobs needs an integer from 1 to 256, not '0'"},
        {{"check", "--jobs=257"}, "--jobs needs an integer from 1 to 256"},
        {{"rate", "--jobs", "2"}, "rate takes no option besides --stats"},
        {{"solve", "--stats=1"}, "--stats takes no value"},
        {{"generate", "--rating", "5.5-4.0"}, "--rating needs a range A-B"},
        {{"generate", "--rating", "4-"}, "--rating needs a range A-B"},
        {{"generate", "--rating", "0.5-2.0"}, "--rating needs a range A-B"},
        {{"generate", "--rating", "4.25-5.0"}, "--rating needs a range A-B"},
        {{"generate", "--technique", "x-wings"}, "--technique needs a technique"},
        {{"generate", "--rating", "4.0-5.0", "--technique", "x-wing"}, "exclude each other"},
        {{"generate", "--rated", "--min-rating", "x-wing"}, "exclude each other"},
        {{"generate", "--minimal"}, "--minimal goes with --rating or --technique"},
        {{"generate", "--technique", "x-wing", "--level", "5"}, "need no --level"},
        {{"generate", "--max-seconds", "0"}, "--max-seconds needs an integer from 1"},
        {{"generate", "--rated=1"}, "--rated takes no value"},
        {{"rate", "--rated"}, "belong to generate"},
    };
    for (const Case& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliUsage, UnreadableOrMalformedInputExitsWithTwo) {
    TempEnv env;
    Result r = RunCli({"solve", env.Path("missing.txt")});
    EXPECT_EQ(r.status, 2);
    // The whole of standard error is compared, so a second message or a different prefix would
    // fail too.
    EXPECT_EQ(r.err, "corvane-cli: cannot read " + env.Path("missing.txt") + "\n");
    r = RunCli({"check", "-"}, "# two puzzles\n" + std::string(81, '.') + "\n123\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "corvane-cli: input, line 3: expected 81 squares, found 3 characters\n");
    EXPECT_TRUE(r.out.empty());  // nothing is answered from a bad input
}

// Input without a puzzle, and grid files the program would not open, are refused with the
// reason; nothing is answered from them.
TEST(CliUsage, InputWithoutAPuzzleAndFilesThatAreNoGridsExitWithTwo) {
    TempEnv env;
    // The length is given because construction from a plain literal would stop at the NUL. The
    // header takes 4 bytes, the entry 7 and its line end 2, which puts the NUL at offset 13 of 14
    // bytes.
    const std::string nul("[]\r\n1=5|1|0\r\n\0", 14);
    const struct {
        std::string text;
        std::string message;  // after "corvane-cli: FILE"
    } cases[] = {
        {"", " holds no puzzle"},
        {"# only a comment\r\n\r\n  \n", " holds no puzzle"},
        {nul, " is not a Corvane grid file: it holds a NUL byte at offset 13"},
        {"[]\r\n1=5|1|0\x81\r\n",
         " is not a Corvane grid file: it is not text: byte 0x81 at offset 11"},
        {"[]\r\n1=5|1|\x1b[0m\r\n",
         " is not a Corvane grid file: it is not text: byte 0x1B at offset 10"},
        {"[Options]\r\nColor_0=255\r\n",
         " is not a Corvane grid file: it holds no entry of a square"},
        {"[]\r\n" + std::string(1 << 20, ';'),
         " is not a Corvane grid file: it is larger than 1 MiB"},
    };
    const std::string file = env.Path("input.cv3");
    // Each text goes through both commands as a file and then through standard input. The reason
    // must be the same on each way in, while the name in front changes from the path to "input".
    for (const auto& c : cases) {
        WriteWholeFile(file, c.text);
        for (const char* command : {"check", "solve"}) {
            const Result r = RunCli({command, file});
            EXPECT_EQ(r.status, 2) << command << c.message;
            EXPECT_EQ(r.err, "corvane-cli: " + file + c.message + "\n");
            EXPECT_TRUE(r.out.empty());
        }
        const Result piped = RunCli({"check", "-"}, c.text);
        EXPECT_EQ(piped.status, 2);
        EXPECT_EQ(piped.err, "corvane-cli: input" + c.message + "\n");
    }
    ::mkdir(env.Path("folder").c_str(), 0700);
    // A folder exists but holds no readable bytes, so it gets a reason of its own instead of the
    // plain "cannot read" of a missing file.
    const Result folder = RunCli({"check", env.Path("folder")});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "corvane-cli: cannot read " + env.Path("folder") + ": it is a folder\n");
}

// What the program opens as a grid the tool reads too: a lone header, 8-bit text.
TEST(CliCheck, GridFilesOfEveryAcceptedFormAreChecked) {
    TempEnv env;
    // The second text has a lone byte 0xE9 in its comment, the third the same letter as written in
    // this source. Its two entries put a 5 in squares 1 and 2, which share a row, hence "invalid".
    // A header without entries is an empty grid, hence "multiple".
    const struct {
        std::string text;
        const char* word;
    } cases[] = {
        {"[]\r\n", "multiple"},
        {"; grille r\xe9ussie\r\n[]\r\n1=5|1|0\r\n2=5|1|0\r\n", "invalid"},
        {"; grille réussie\r\n[]\r\n1=5|1|0\r\n", "multiple"},
    };
    for (const auto& c : cases) {
        WriteWholeFile(env.Path("g.cv3"), c.text);
        const Result r = RunCli({"check", env.Path("g.cv3")});
        // Status 1 covers "multiple" as well as "invalid": check reports success when the puzzles
        // are unique, not merely when they could be read.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.out, std::string(c.word) + "\n");
    }
}

// Streams are read to their end, never past the cap; opening a FIFO never waits for a writer.
TEST(CliInput, StreamsAreReadToTheirEndWithinTheCap) {
    TempEnv env;
    std::string text, error;
    // /dev/zero has no end, so this call returns only if reading stops at the cap. A size taken
    // from the file system beforehand would not reveal that.
    EXPECT_FALSE(InputFile::ReadPath("/dev/zero", 1 << 20, text, error));
    EXPECT_EQ(error, "cannot read /dev/zero: it is larger than 1 MiB");
    // A refused read leaves no partial content behind for the caller to use by mistake.
    EXPECT_TRUE(text.empty());
    // One byte over the cap is the smallest input to refuse. The same size is tried as a stream
    // and as a regular file, whose messages differ.
    std::istringstream big(std::string((1 << 20) + 1, '.'));
    EXPECT_FALSE(InputFile::ReadStream(big, 1 << 20, text, error));
    EXPECT_EQ(error, "standard input is larger than 1 MiB");
    WriteWholeFile(env.Path("big.txt"), std::string((1 << 20) + 1, '.'));
    EXPECT_FALSE(InputFile::ReadPath(env.Path("big.txt"), 1 << 20, text, error));
    EXPECT_EQ(error, "cannot read " + env.Path("big.txt") + ": it is larger than 1 MiB");

    // With no writer the pipe counts as an empty stream: the read succeeds with empty text, and it
    // is up to the caller to complain that there is no puzzle.
    const Fifo fifo(env.Path("pipe"));
    bool read = true;
    EXPECT_TRUE(fifo.EndsWithoutAWriter(
        [&] { read = InputFile::ReadPath(fifo.Path(), InputFile::MaxInputSize, text, error); }));
    EXPECT_TRUE(read);
    EXPECT_TRUE(text.empty());
}

// Both arrays are indexed from 1 to 9, by block number and by digit. Index 0 stays unused, which
// is why they have ten entries.
struct Clues {
    int count = 0;
    std::array<int, 10> perBlock{}, perDigit{};
};

// Expects a generated line, where '.' alone marks an empty square. A '0' would be counted as a
// clue, unlike in GivenCount.
Clues CountClues(const std::string& line) {
    Clues c;
    for (int i = 0; i < 81; ++i) {
        if (line[static_cast<std::size_t>(i)] == '.') continue;
        ++c.count;
        // Blocks are numbered from 1, left to right and top to bottom. Square 40, the centre,
        // gives 3 * 1 + 4 / 3 + 1 = 5.
        ++c.perBlock[static_cast<std::size_t>(3 * (i / 27) + (i % 9) / 3 + 1)];
        ++c.perDigit[static_cast<std::size_t>(line[static_cast<std::size_t>(i)] - '0')];
    }
    return c;
}

TEST(CliGenerate, TwoHundredPuzzlesAtEachLevelAreUniqueAndInRange) {
    for (int level = 4; level <= 7; ++level) {
        const Result r = RunCli({"generate", "--level", std::to_string(level), "--count", "200"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 200u);
        for (const std::string& line : lines) {
            // Length and alphabet are asserted before counting, because CountClues indexes by
            // position and uses the character itself as an array index.
            ASSERT_EQ(line.size(), 81u);
            ASSERT_EQ(line.find_first_not_of(".123456789"), std::string::npos) << line;
            const Clues c = CountClues(line);
            // A level allows a span of nine clue counts: 19 to 27 at level 4, and 46 to 54 at
            // level 7.
            EXPECT_GE(c.count, (level - 1) * 9 - 8) << line;
            EXPECT_LE(c.count, (level - 1) * 9) << line;
            for (int i = 1; i <= 9; ++i) {
                // No block and no digit may have more than level - 1 clues, for example three at
                // level 4. Nine blocks at that limit give the upper bound on the total above.
                EXPECT_LE(c.perBlock[static_cast<std::size_t>(i)], level - 1) << line;
                EXPECT_LE(c.perDigit[static_cast<std::size_t>(i)], level - 1) << line;
            }
            // Uniqueness is checked by calling the counter directly rather than through the check
            // command. Exactly 1 rules out puzzles without a solution as well as ambiguous ones.
            EXPECT_EQ(SolutionCount::Count(GridOf(line), 2), 1) << line;
        }
    }
}

TEST(CliGenerate, ASeedRepeatsTheRun) {
    // Runs a and b differ only in how the options are spelled. Seeds 77 and 78 overlap, since
    // puzzle i uses seed S + i, but the outputs are shifted by one puzzle and so differ as a
    // whole.
    const Result a = RunCli({"generate", "--level", "5", "--count", "3", "--seed", "77"});
    const Result b = RunCli({"generate", "--level=5", "--count=3", "--seed=77"});
    const Result c = RunCli({"generate", "--level", "5", "--count", "3", "--seed", "78"});
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    EXPECT_EQ(Lines(a.out).size(), 3u);
}

TEST(CliGenerate, Cv3WritesTheGridFileWithTheGivensLocked) {
    TempEnv env;
    const std::string file = env.Path("new.cv3");
    // The same level and seed are run twice, once as text and once as a file, so the printed line
    // can serve as the reference for the file's content.
    const Result line = RunCli({"generate", "--level", "6", "--seed", "5"});
    const Result written = RunCli({"generate", "--level", "6", "--seed", "5", "--cv3", file});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(written.out.empty());
    const std::string puzzle = Lines(line.out).at(0);
    // The file is rebuilt entry by entry: squares are numbered from 1 row by row, and line ends
    // are CRLF. A 5 in the first square gives "1=5|1|0", and an empty second square gives
    // "2=0|0|0".
    std::string expected = "[]\r\n";
    for (int i = 1; i <= 81; ++i) {
        const char v = puzzle[static_cast<std::size_t>(i - 1)];
        expected += std::to_string(i) + "=" +
                    (v == '.' ? std::string("0|0|0") : v + std::string("|1|0")) + "\r\n";
    }
    EXPECT_EQ(ReadWholeFile(file), expected);

    // The file reads back as the same puzzle, and solves.
    const Result solved = RunCli({"solve", file});
    ASSERT_EQ(solved.status, 0) << solved.err;
    EXPECT_TRUE(Solves(Lines(solved.out).at(0), puzzle));

    // Missing folders are not created for the output file; the failed write is reported with the
    // same status as bad usage.
    const Result refused = RunCli({"generate", "--cv3", env.Path("no/such/folder/x.cv3")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("cannot write"), std::string::npos);
}

TEST(CliGenerate, LevelComesFromTheSettingsWithoutAFlag) {
    IniParamProcs::WriteSetting("Options", "LevelValue", "7");
    const Result r = RunCli({"generate", "--count", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 46 is the lowest clue count of level 7, (7 - 1) * 9 - 8, and lies above the 45 that level 6
    // can reach, so the stored level must have been used.
    for (const std::string& line : Lines(r.out))
        EXPECT_GE(CountClues(line).count, 46) << line;
    // 9 lies outside the accepted levels 4 to 7. A bad stored value is refused with its text
    // quoted, not silently replaced by a default.
    IniParamProcs::WriteSetting("Options", "LevelValue", "9");
    const Result bad = RunCli({"generate"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("LevelValue \"9\""), std::string::npos) << bad.err;
}

TEST(CliSolve, SolvesEveryHardPuzzleConsistently) {
    for (const char* set : {"clue17.txt", "top1465.txt"}) {
        const std::vector<std::string> puzzles = SetLines(set);
        const Result r = RunCli({"solve", SetPath(set), "--max-questions", "1000000"});
        ASSERT_EQ(r.status, 0) << set << r.err;
        const std::vector<std::string> answers = Lines(r.out);
        // The sizes must agree before answers are paired with puzzles by index; one missing line
        // would shift the rest or read past the end.
        ASSERT_EQ(answers.size(), puzzles.size());
        for (std::size_t i = 0; i < puzzles.size(); ++i)
            EXPECT_TRUE(Solves(answers[i], puzzles[i])) << set << " line " << i + 1;
    }
}

TEST(CliSolve, RepeatedGivensPrintTheEngineMessage) {
    const std::vector<std::string> puzzles = SetLines("invalid.txt");
    const std::string input = puzzles[0] + "\n" + puzzles[1] + "\n";
    const Result r = RunCli({"solve"}, input);
    EXPECT_EQ(r.status, 1);
    // A puzzle that cannot be solved still takes its line on standard output, showing its givens,
    // so output lines stay aligned with the puzzles.
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{Givens(puzzles[0]), Givens(puzzles[1])}));
    const std::vector<std::string> messages = Lines(r.err);
    ASSERT_EQ(messages.size(), 2u);
    // The whole message must match, so no program name or line number may precede it. The digits
    // are left open because the test is about the form of the message, not which repeat is
    // reported.
    const std::regex text("Duplicate entry of Value [1-9] in Row [1-9], Column [1-9]");
    for (const std::string& m : messages)
        EXPECT_TRUE(std::regex_match(m, text)) << m;
}

TEST(CliSolve, EveryPuzzleWithoutItsOneAnswerIsNamedOnStandardError) {
    const std::string easy = SetLines("easy.txt")[0];
    const std::string two = SetLines("two_solutions.txt")[0];
    const std::string none = SetLines("unsolvable.txt")[0];
    const std::string input = "# a set\n" + easy + "\n" + two + "\n\n" + none + "\n" + easy + "\n";
    Result r = RunCli({"solve"}, input);
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(Lines(r.out).size(), 4u);
    EXPECT_EQ(Lines(r.out)[2], Givens(none));
    EXPECT_EQ(Lines(r.err),
              (std::vector<std::string>{
                  "corvane-cli: input, line 3: several solutions: one of them printed",
                  "corvane-cli: input, line 5: no solution"}));
    // Several solutions alone: one of them, and status 0 as documented.
    r = RunCli({"solve"}, two + "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.err).size(), 1u);
    // A file is named by its path.
    r = RunCli({"solve", SetPath("unsolvable.txt")});
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(Lines(r.err).size(), 50u);
    EXPECT_EQ(Lines(r.err)[49],
              "corvane-cli: " + SetPath("unsolvable.txt") + ", line 50: no solution");
}

TEST(CliSolve, UnsolvablePuzzlesEndAtOnceWithoutAQuestion) {
    const std::vector<std::string> puzzles = SetLines("unsolvable.txt");
    const std::string input = puzzles[0] + "\n" + puzzles[1] + "\n";
    // Both loop settings must give the same result with no questions allowed, so the outcome
    // cannot depend on the fill being retried.
    for (const char* resolLoop : {"0", "3"}) {
        const Result r =
            RunCli({"solve", "--max-questions", "0", "--stats", "--resol-loop", resolLoop}, input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(Lines(r.out), (std::vector<std::string>{Givens(puzzles[0]), Givens(puzzles[1])}));
        // The exact search proves there is none: no fill is started.
        EXPECT_NE(r.err.find("\"attempts\":0,\"questions\":0,"), std::string::npos) << r.err;
    }
}

TEST(CliSolve, StatsAreOneJsonObject) {
    const std::vector<std::string> easy = SetLines("easy.txt");
    const Result r = RunCli({"solve", "--stats"}, easy[0] + "\n" + easy[1] + "\n" + easy[2] + "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.out).size(), 3u);
    // The raw string runs onto a second line so that the pattern ends in the newline after the
    // object. As the whole of standard error has to match, any further message fails the test.
    // Timings are free, but the counters of these easy puzzles must be zero.
    const std::regex json(
        R"(\{"count":3,"median_ms":[0-9]+\.[0-9]+,"p90_ms":[0-9]+\.[0-9]+,"max_ms":[0-9]+\.[0-9]+,)"
        R"("attempts":0,"questions":0,"dead_ends":0,"stuck_fills":0,"time_limit_fills":0,)"
        R"("no_solution":0,"backtracks":0,"rejected_candidates":0,"guesses":0\}
)");
    EXPECT_TRUE(std::regex_match(r.err, json)) << r.err;
    // check gives the same object; a puzzle with several solutions needs guesses to show it.
    const Result c =
        RunCli({"check", "--stats"}, easy[0] + "\n" + SetLines("two_solutions.txt")[0]);
    EXPECT_EQ(c.out, "unique\nmultiple\n");
    const std::regex checked(
        R"(\{"count":2,"median_ms":[0-9]+\.[0-9]+,"p90_ms":[0-9]+\.[0-9]+,"max_ms":[0-9]+\.[0-9]+,)"
        R"("attempts":0,"questions":0,"dead_ends":0,"stuck_fills":0,"time_limit_fills":0,)"
        R"("no_solution":0,"backtracks":0,"rejected_candidates":0,"guesses":[1-9][0-9]*\}
)");
    EXPECT_TRUE(std::regex_match(c.err, checked)) << c.err;
}

// 64-bit FNV-1a of a text.
std::uint64_t Hash(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Taking the bytes as unsigned char matters: a signed char of 0x80 or more would be
    // sign-extended and flip the upper bits of the hash too.
    for (const unsigned char c : text) {
        // The XOR comes before the multiplication, which is what sets FNV-1a apart from FNV-1; the
        // product wraps modulo 2 to the 64th by unsigned arithmetic.
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Puzzle i of a seeded run is the one puzzle of seed S + i. The hashes are those of the
// one-puzzle runs of seeds 1..300 made before the clue choice worked on integers: the same
// seed still gives the same puzzle, byte for byte.
TEST(CliGenerate, ASeedGivesThePuzzlesItAlwaysGave) {
    struct Case {
        const char* level;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"4", 0xa3809bb7cfb0bae4ull},
        {"5", 0x57862675d01c2830ull},
        {"6", 0xad629e2260842eccull},
        {"7", 0xd7ad20a1501c5d99ull},
    };
    for (const Case& c : cases) {
        // One run of 300 starting at seed 1 covers seeds 1 to 300. The hash takes in the line ends
        // as well, so a change in output format breaks it just as a changed puzzle does.
        const Result r = RunCli({"generate", "--level", c.level, "--count", "300", "--seed", "1"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(Lines(r.out).size(), 300u);
        EXPECT_EQ(Hash(r.out), c.hash) << "level " << c.level;
    }
    // Index 2 of the run from seed 1 is the puzzle of seed 1 + 2 = 3. The newline is added back
    // because Lines splits it off.
    EXPECT_EQ(
        RunCli({"generate", "--level", "5", "--seed", "3"}).out,
        Lines(RunCli({"generate", "--level", "5", "--count", "3", "--seed", "1"}).out)[2] + "\n");
}

// Workers share the puzzles out; the output is in input order and the same whatever their
// number, and each puzzle's message stays with it.
int GivenCount(const std::string& line) {
    return static_cast<int>(
        std::count_if(line.begin(), line.end(), [](char c) { return c >= '1' && c <= '9'; }));
}

// "x-wing 3.2" as a technique key and a rating in tenths.
std::pair<std::string, int> RatingOf(const std::string& line) {
    const Result r = RunCli({"rate"}, line + "\n");
    const std::size_t space = r.out.find(' ');
    // On failure the raw output stands in for the key, so it shows up in the test message, and -1
    // lies below any lower bound the callers test.
    if (r.status != 0 || space == std::string::npos) return {r.out, -1};
    const std::string number = r.out.substr(space + 1);
    // Relies on a rating with one decimal. For "3.2", stoi stops at the point and gives 3, and the
    // digit after the point adds 2, making 32. Whole tenths spare the callers comparisons of
    // floating-point values.
    return {r.out.substr(0, space), std::stoi(number) * 10 + (number[number.find('.') + 1] - '0')};
}

TEST(CliGenerate, RatedLevelsAreBandsOfTechniques) {
    const std::set<std::string> singles = {"naked-single", "hidden-single"};
    const std::set<std::string> medium = {"pointing",    "claiming",     "naked-pair",
                                          "hidden-pair", "naked-triple", "hidden-triple"};
    // Techniques too hard even for the hardest rated level. Level 4 takes what is left between the
    // medium set and these.
    const std::set<std::string> beyond = {"cell-forcing", "unit-forcing", "contradiction-forcing",
                                          "guess"};
    for (const char* level : {"7", "6", "5", "4"}) {
        const Result r =
            RunCli({"generate", "--rated", "--level", level, "--count", "5", "--seed", "21"});
        ASSERT_EQ(r.status, 0) << level << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 5u);
        for (const std::string& line : lines) {
            EXPECT_EQ(SolutionCount::Count(GridOf(line), 2), 1) << line;
            const auto [key, tenths] = RatingOf(line);
            const int givens = GivenCount(line);
            // Levels 7 and 6 both need nothing harder than singles and are told apart by their
            // givens: 32 or more against 31 or fewer. Level 5 needs a medium technique, and level
            // 4 one rated at least 3.2 that is in none of the three sets.
            switch (level[0]) {
                case '7':
                    EXPECT_TRUE(singles.count(key) && givens >= 32) << line << " " << key;
                    break;
                case '6':
                    EXPECT_TRUE(singles.count(key) && givens <= 31) << line << " " << key;
                    break;
                case '5':
                    EXPECT_TRUE(medium.count(key)) << line << " " << key;
                    break;
                default:
                    EXPECT_TRUE(tenths >= 32 && !beyond.count(key) && !medium.count(key) &&
                                !singles.count(key))
                        << line << " " << key;
            }
        }
    }
    // Without --rated the same seed gives the puzzle by clue count, whatever the settings say.
    IniParamProcs::WriteSetting("Options", "RatedLevels", "0");
    const std::string plain = RunCli({"generate", "--level", "7", "--seed", "3"}).out;
    IniParamProcs::WriteSetting("Options", "RatedLevels", "1");
    // The setting is now 1, yet the output must equal that of the run with 0: on the command line,
    // --rated alone switches to rated levels.
    EXPECT_EQ(RunCli({"generate", "--level", "7", "--seed", "3"}).out, plain);
    IniParamProcs::WriteSetting("Options", "RatedLevels", "0");
    EXPECT_GE(GivenCount(plain), 46);
}

TEST(CliGenerate, ARatingRangeOrATechniqueIsMet) {
    // The limits are in tenths, like the result of RatingOf, and both are inclusive. In the
    // arguments the value at index 1 also labels the failure messages.
    struct Case {
        std::vector<std::string> args;
        int low, high;
        const char* key;  // the hardest step, or nullptr
    };
    // "2,6-3,0" shows that a decimal comma is accepted. A technique of fixed rating has equal
    // limits, whereas "aic" spans 6.5 to 11.0, so there the key carries most of the test.
    const Case cases[] = {
        {{"--rating", "4.0-5.5"}, 40, 55, nullptr},
        {{"--rating", "2,6-3,0", "--minimal"}, 26, 30, nullptr},
        {{"--technique", "x-wing"}, 32, 32, "x-wing"},
        {{"--technique", "w-wing", "--minimal"}, 44, 44, "w-wing"},
        {{"--technique", "aic"}, 65, 110, "aic"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"generate", "--count", "3", "--seed", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = RunCli(args);
        ASSERT_EQ(r.status, 0) << c.args[1] << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 3u);
        for (const std::string& line : lines) {
            EXPECT_EQ(SolutionCount::Count(GridOf(line), 2), 1) << line;
            const auto [key, tenths] = RatingOf(line);
            EXPECT_GE(tenths, c.low) << c.args[1] << " " << line;
            EXPECT_LE(tenths, c.high) << c.args[1] << " " << line;
            // A case with a rating range names no technique, so its null key leaves only the
            // limits to check.
            if (c.key) {
                EXPECT_EQ(key, c.key) << line;
            }
        }
        // Workers make the same puzzles from the same seed.
        args.insert(args.end(), {"--jobs", "3"});
        EXPECT_EQ(RunCli(args).out, r.out) << c.args[1];
    }
}

TEST(CliJobs, AnyNumberOfWorkersGivesTheOutputOfOne) {
    const std::vector<std::string> two = SetLines("two_solutions.txt");
    const std::vector<std::string> none = SetLines("unsolvable.txt");
    const std::vector<std::string> invalid = SetLines("invalid.txt");
    // The three kinds alternate, so neighbouring puzzles end differently and with different
    // messages. A result or message attached to the wrong puzzle would show at once.
    std::string input;
    for (int i = 0; i < 12; ++i)
        input += two[static_cast<std::size_t>(i)] + "\n" + none[static_cast<std::size_t>(i)] +
                 "\n" + invalid[static_cast<std::size_t>(i)] + "\n";
    const std::vector<std::vector<std::string>> commands = {
        {"generate", "--level", "4", "--count", "40", "--seed", "9"},
        {"solve", "--seed", "4"},
        {"check"},
    };
    for (const std::vector<std::string>& command : commands) {
        // The run without --jobs is the reference. It must not be empty, or the comparisons below
        // could agree on nothing.
        const Result one = RunCli(command, input);
        ASSERT_FALSE(one.out.empty()) << command[0];
        // 64 exceeds both the 36 puzzles read and the 40 generated, so there are more workers than
        // work; 7 divides neither number, so the shares are uneven.
        for (const char* jobs : {"2", "3", "7", "64"}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--jobs", jobs});
            const Result many = RunCli(args, input);
            EXPECT_EQ(many.status, one.status) << command[0] << " " << jobs;
            EXPECT_EQ(many.out, one.out) << command[0] << " " << jobs;
            EXPECT_EQ(many.err, one.err) << command[0] << " " << jobs;
        }
    }
    // Statistics hold timings that vary from run to run and cannot be compared whole. The count
    // must still add up over the workers: 12 rounds of 3 puzzles give 36.
    const Result stats = RunCli({"check", "--jobs", "5", "--stats"}, input);
    EXPECT_NE(stats.err.find("{\"count\":36,"), std::string::npos) << stats.err;
}

TEST(CliCheck, OneWordPerPuzzle) {
    const std::string input = SetLines("easy.txt")[0] + "\n" + SetLines("two_solutions.txt")[0] +
                              "\n" + SetLines("unsolvable.txt")[0] + "\n" +
                              SetLines("invalid.txt")[0] + "\n";
    Result r = RunCli({"check"}, input);
    // A single puzzle that is not unique is enough for status 1, although the first one here is.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "unique\nmultiple\nnone\ninvalid\n");
    r = RunCli({"check", SetPath("easy.txt")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.out), std::vector<std::string>(1000, "unique"));
}

// The installed program itself: exit statuses and standard streams.
TEST(CliProgram, ExitStatusesOfTheExecutable) {
    // std::system returns a wait status, not an exit code. A command that did not exit normally
    // gives -1, which matches none of the expected codes.
    const auto status = [](const std::string& command) {
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    const std::string cli = CORVANE_CLI;
    EXPECT_EQ(status(cli + " --help > /dev/null"), 0);
    EXPECT_EQ(status(cli + " frobnicate 2> /dev/null"), 2);
    // The status of a pipeline is that of its last command, so this tests the program and not
    // head.
    EXPECT_EQ(status("head -3 " + SetPath("easy.txt") + " | " + cli + " solve > /dev/null"), 0);
    EXPECT_EQ(status("head -1 " + SetPath("invalid.txt") + " | " + cli + " solve >/dev/null 2>&1"),
              1);
    // A shell's <(...) is a pipe named /dev/fd/N; a FIFO nobody writes to holds no puzzle.
    const std::string easy = SetPath("easy.txt");
    // bash is named because std::system uses sh, which need not know process substitution.
    EXPECT_EQ(status("bash -c '" + cli + " check <(head -2 " + easy + ")' > /dev/null"), 0);
    TempEnv env;
    const Fifo fifo(env.Path("pipe"));
    // If opening the pipe waited for a writer, timeout would end the program after 20 seconds with
    // status 124, so the test fails instead of hanging.
    EXPECT_EQ(status("timeout 20 " + cli + " check " + fifo.Path() + " 2> /dev/null"), 2);
    FILE* pipe = ::popen((cli + " generate --level 7 --count 2 --seed 3").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    // fgets returns at most 255 characters at a time; appending the pieces restores the output
    // whatever the line length.
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    // pclose waits for the program to end and returns its wait status, so it has to follow the
    // reading of all output.
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0);
    // The executable must print exactly what the same arguments give through RunCli, which ties
    // the other tests here to the real program.
    EXPECT_EQ(out, RunCli({"generate", "--level", "7", "--count", "2", "--seed", "3"}).out);
}

}  // namespace
