// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SinglesOnly.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/Search.h"
#include "engine/Techniques.h"

namespace {

using SinglesOnly::Outcome;

Squares::Grid FromText(std::string_view text) {
    Squares::Grid g{};
    for (std::size_t s = 0; s < g.size(); ++s)
        if (text[s] >= '1' && text[s] <= '9') g[s] = static_cast<std::uint8_t>(text[s] - '0');
    return g;
}

TEST(SinglesOnly, WhatSinglesSolve) {
    struct Case {
        std::string_view puzzle;
        Outcome outcome;
    };
    const Case cases[] = {
        // Naked singles alone.
        {"..18.6...3....5....4....5...27..4.68..4.8...2...6.....9...5.1..5....792....1...3.",
         Outcome::Naked},
        // A hidden single is needed.
        {"..18.6...3....5....4....5...2.....68....8...2.356.....9...5.1.45....792...21.....",
         Outcome::Hidden},
        // Pointing candidates are needed.
        {"...7.15..........6237.6......4.7.3.....8..7.1..9....8..8..2....7..1...436.3..7.1.",
         Outcome::Stuck},
        // Two 5s in the first row.
        {"55...............................................................................",
         Outcome::Stuck},
        // The first square sees all nine digits.
        {".12345678..............................9.........................................",
         Outcome::Stuck},
        // Nothing to solve.
        {"751846293389725641246913587127594368694381752835672419963258174518437926472169835",
         Outcome::Naked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SinglesOnly::Solve(FromText(c.puzzle)), c.outcome) << c.puzzle;
}

// Square after square taken from a complete grid, the answer is the technique solver's.
TEST(SinglesOnly, AgreesWithTheTechniqueSolverAlongADig) {
    Squares::Grid g = FromText(
        "751846293389725641246913587127594368694381752835672419963258174518437926472169835");
    int compared = 0;
    for (int k = 0; k < 81; ++k) {
        const int square = (k * 37) % 81;  // 37 is prime to 81: every square once
        const std::uint8_t digit = g[square];
        g[square] = 0;
        if (Search::Count(g, 2) != 1) {
            g[square] = digit;
            continue;
        }
        const Techniques::Rating r = Techniques::RateUpTo(g, Techniques::Technique::HiddenSingle);
        const Outcome expected = !r.solved ? Outcome::Stuck
                                 : r.hardest == Techniques::Technique::HiddenSingle
                                     ? Outcome::Hidden
                                     : Outcome::Naked;
        ASSERT_EQ(SinglesOnly::Solve(g), expected) << "after square " << square;
        ++compared;
        if (expected == Outcome::Stuck) g[square] = digit;
    }
    EXPECT_GT(compared, 50);
}

}  // namespace
