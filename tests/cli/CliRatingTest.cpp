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

std::string FirstLine(const std::string& name) {
    return Lines(ReadWholeFile(SetPath(name)))[0];
}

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
    const Result r = RunCli({"rate"}, input);
    EXPECT_EQ(r.status, 1);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    // Its X-Wing comes first; something harder may follow.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, std::regex("([a-z0-9-]+) ([0-9]+\\.[0-9])")))
        << lines[0];
    EXPECT_GE(*Techniques::FromKey(m[1].str()), Techniques::Technique::XWing);
    EXPECT_GE(std::stod(m[2].str()), 3.2);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("(naked|hidden)-single 1\\.[02]")))
        << lines[1];
    EXPECT_EQ(lines[2], "none");
    EXPECT_EQ(lines[3], "invalid");
    EXPECT_TRUE(r.err.empty());
}

TEST(CliRate, StatsGiveTheDistribution) {
    const Result r = RunCli({"rate", "--stats", SetPath("top1465.txt")});
    EXPECT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1465u);
    std::map<std::string, int> count;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, std::regex("([a-z0-9-]+) ([0-9]+\\.[0-9])"))) << line;
        ASSERT_TRUE(Techniques::FromKey(m[1].str())) << line;
        ++count[m[1].str()];
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        r.err, m,
        std::regex(R"(\{"count":1465,"total_ms":[0-9]+\.[0-9]+,"unrated":0,"bands":\{[^}]*\},)"
                   R"("hardest":\{(.*)\},"median_rating":[0-9]+\.[0-9],"max_rating":[0-9]+\.[0-9]\}
)"))) << r.err;
    std::string expected;
    for (int t = 0; t < Techniques::TechniqueCount; ++t) {
        const std::string key(Techniques::Key(static_cast<Techniques::Technique>(t)));
        if (!count[key]) continue;
        expected += (expected.empty() ? "\"" : ",\"") + key + "\":" + std::to_string(count[key]);
    }
    EXPECT_EQ(m[1].str(), expected);
}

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
    const Result help = RunCli({"--help"});
    for (const char* word : {"rate", "--min-rating", "x-wing", "jellyfish", "median_score"})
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
        const Result r = RunCli(
            {"generate", "--level", "4", "--count", "2", "--seed", "5", "--min-rating", c.key});
        EXPECT_EQ(r.status, 0) << c.key << r.err;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 2u) << c.key;
        for (const std::string& line : lines) {
            const Techniques::Rating rating = RatingOf(line);
            EXPECT_TRUE(rating.solved);
            EXPECT_GE(rating.hardest, c.least) << c.key << " " << line;
            if (c.least != Techniques::Technique::Guess) {
                EXPECT_NE(rating.hardest, Techniques::Technique::Guess) << line;
            }
        }
    }
}

}  // namespace
