// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/CliCommands.h"
#include "engine/Techniques.h"
#include "support/CliRun.h"
#include "support/TempEnv.h"

namespace {

using namespace CliRun;

// Takes the first puzzle of a file in the test set. The file must have at least one line, as the
// index is not checked.
std::string FirstLine(const std::string& name) {
    return Lines(ReadWholeFile(SetPath(name)))[0];
}

// Rates a puzzle through the engine itself, without the command line. The line must hold at least
// 81 characters, since the loop does not check its length. '7' becomes 7, and whatever is not a
// digit from 1 to 9, such as '.', becomes 0, an empty square.
Techniques::Rating RatingOf(const std::string& line) {
    Techniques::Grid g{};
    for (std::size_t i = 0; i < 81; ++i)
        g[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<std::uint8_t>(line[i] - '0') : 0;
    return Techniques::Rate(g);
}

TEST(CliRate, OneLinePerPuzzle) {
    // An X-Wing puzzle, an easy one, one without solution and one with a repeated given.
    const std::string xwing =
        "9..7..3...5..2..1...7.....93..6..7...6..5..3...2..8..61..4..6...4..6..8...6..3..4";
    const std::string input = xwing + "\n" + FirstLine("easy.txt") + "\n" +
                              FirstLine("unsolvable.txt") + "\n" + FirstLine("invalid.txt") + "\n";
    // All four puzzles go in through standard input. The two that cannot be rated make the status
    // 1, but each still gets its own line, in input order, and nothing is written to the error
    // stream.
    const Result r = RunCli({"rate"}, input);
    EXPECT_EQ(r.status, 1);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    // Its X-Wing comes first; something harder may follow.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, std::regex("([a-z0-9-]+) ([0-9]+\\.[0-9])")))
        << lines[0];
    // Techniques are compared by their place in the enumeration, so this accepts X-Wing and
    // whatever is listed after it.
    EXPECT_GE(*Techniques::FromKey(m[1].str()), Techniques::Technique::XWing);
    EXPECT_GE(std::stod(m[2].str()), 3.2);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("(naked|hidden)-single 1\\.[02]")))
        << lines[1];
    EXPECT_EQ(lines[2], "none");
    EXPECT_EQ(lines[3], "invalid");
    EXPECT_TRUE(r.err.empty());
}

TEST(CliRate, StatsGiveTheDistribution) {
    // The puzzles come from a file this time. The ratings stay on standard output, and the
    // statistics go to the error stream, so the two can be read apart.
    const Result r = RunCli({"rate", "--stats", SetPath("top1465.txt")});
    EXPECT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1465u);
    // Tallies the printed lines by technique, to be compared with the totals the command reports
    // for itself.
    std::map<std::string, int> count;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, std::regex("([a-z0-9-]+) ([0-9]+\\.[0-9])"))) << line;
        ASSERT_TRUE(Techniques::FromKey(m[1].str())) << line;
        ++count[m[1].str()];
    }
    std::smatch m;
    // The whole error output must match, including the line break at the end of the raw string.
    // Times and ratings are checked only for their form, but the count must be 1465 and no puzzle
    // may be unrated. The one captured group is the content of "hardest".
    ASSERT_TRUE(std::regex_match(
        r.err, m,
        std::regex(R"(\{"count":1465,"total_ms":[0-9]+\.[0-9]+,"unrated":0,"bands":\{[^}]*\},)"
                   R"("hardest":\{(.*)\},"median_rating":[0-9]+\.[0-9],"max_rating":[0-9]+\.[0-9]\}
)"))) << r.err;
    std::string expected;
    // Walks the techniques in enumeration order, so the order of the entries is checked along with
    // their numbers. Techniques that no puzzle needed are left out, and the comma goes before
    // every entry except the first.
    for (int t = 0; t < Techniques::TechniqueCount; ++t) {
        const std::string key(Techniques::Key(static_cast<Techniques::Technique>(t)));
        if (!count[key]) continue;
        expected += (expected.empty() ? "\"" : ",\"") + key + "\":" + std::to_string(count[key]);
    }
    EXPECT_EQ(m[1].str(), expected);
}

// Wrong usage must give status 2, apart from the 1 used for puzzles that fail. Only a part of each
// message is compared, so its remaining wording can change freely.
TEST(CliRate, UsageAndHelp) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"generate", "--min-rating", "x-wings"}, "--min-rating needs a technique (naked-single,"},
        {{"generate", "--min-rating"}, "--min-rating needs a value"},
        {{"solve", "--min-rating", "x-wing"}, "belong to generate"},
        {{"rate", "--seed", "3"}, "rate takes no option besides --stats"},
        {{"rate", "--level", "4"}, "belong to generate"},
    };
    for (const Case& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Asking for help is not an error, so its text is looked for on standard output.
    const Result help = RunCli({"--help"});
    for (const char* word : {"rate", "explain", "--json", "--min-rating", "x-wing", "jellyfish",
                             "aic", "contradiction-forcing", "median_rating", "bands"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

TEST(CliGenerate, MinRatingKeepsGeneratingUntilTheTechniqueIsNeeded) {
    struct Case {
        const char* key;
        Techniques::Technique least;
    };
    const Case cases[] = {
        {"pointing", Techniques::Technique::Pointing},
        {"x-wing", Techniques::Technique::XWing},
        {"x-chain", Techniques::Technique::XChain},
    };
    for (const Case& c : cases) {
        // Two puzzles are asked for, so the minimum must hold for each of them and not just for
        // the first one found.
        const Result r = RunCli(
            {"generate", "--level", "4", "--count", "2", "--seed", "5", "--min-rating", c.key});
        EXPECT_EQ(r.status, 0) << c.key << r.err;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 2u) << c.key;
        for (const std::string& line : lines) {
            // The printed puzzle is rated again by the engine, so the test does not depend on what
            // the generator believed it had produced.
            const Techniques::Rating rating = RatingOf(line);
            EXPECT_TRUE(rating.solved);
            EXPECT_GE(rating.hardest, c.least) << c.key << " " << line;
            // None of the rows asks for Guess, so the check runs for every puzzle: one that can
            // only be finished by guessing must not pass as needing the technique.
            if (c.least != Techniques::Technique::Guess) {
                EXPECT_NE(rating.hardest, Techniques::Technique::Guess) << line;
            }
        }
    }
}

}  // namespace

namespace {

TEST(CliExplain, OneNumberedStepPerLineOrJson) {
    const std::string single =
        "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7";
    const Result r = RunCli({"explain"}, single + "\n" + FirstLine("unsolvable.txt") + "\n" +
                                             FirstLine("invalid.txt") + "\n");
    EXPECT_EQ(r.status, 1);
    const auto lines = Lines(r.out);
    // At least one step must come before the four closing lines. It has to stop the test here,
    // because with fewer than four lines the unsigned size() - 4 below would wrap round to a huge
    // index.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1. Seul candidat\u00A0: en L3C3, seul le 8 reste possible");
    EXPECT_EQ(lines[1].rfind("2. ", 0), 0u) << lines[1];
    // Counted from the end, as the number of steps is not fixed. An empty line separates the
    // puzzles, so the output closes with "", "none", "" and "invalid".
    EXPECT_EQ(lines[lines.size() - 4], "");
    EXPECT_EQ(lines[lines.size() - 3], "none");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "invalid");

    // Run on the solvable puzzle alone, hence status 0. All of its steps must fit on a single
    // line.
    const Result json = RunCli({"explain", "--json"}, single + "\n");
    EXPECT_EQ(json.status, 0);
    ASSERT_EQ(Lines(json.out).size(), 1u);
    // rfind with position 0 only looks at the start, so a result of 0 means that the output begins
    // with this text.
    EXPECT_EQ(json.out.rfind("{\"steps\":[{\"technique\":\"naked-single\",\"rating\":1.0,", 0), 0u)
        << json.out.substr(0, 200);
    EXPECT_NE(json.out.find("\"placement\":{\"square\":\"L3C3\",\"digit\":8}"), std::string::npos);
    // The option belongs to explain; rate must refuse it as wrong usage, with status 2.
    EXPECT_EQ(RunCli({"rate", "--json"}, single + "\n").status, 2);
}

TEST(CliExplain, NoUniquenessStepOnAGridWithTwoSolutions) {
    // A unique rectangle would strike here a 2 that one of the solutions holds.
    const std::string twice =
        "..3..6....5.1..3..6...7..4.2...6..7.........8.18..5.......9.2.4...6.7.9.9........";
    const Result r = RunCli({"explain", "--json"}, twice + "\n");
    EXPECT_EQ(r.status, 0);
    // Both techniques reason from the puzzle having a single solution, so neither may appear among
    // the steps here.
    for (const char* key : {"unique-rectangle", "bug-plus-one"})
        EXPECT_EQ(r.out.find(std::string("\"technique\":\"") + key), std::string::npos) << key;
    // Confirms what the test rests on. If this puzzle had only one solution, the absence of those
    // steps would prove nothing.
    const Result unique = RunCli({"check"}, twice + "\n");
    EXPECT_EQ(unique.out, "multiple\n");
}

}  // namespace
