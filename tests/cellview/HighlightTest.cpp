// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cellview/Highlight.h"

using Highlight::Tint;

namespace {

long Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

TEST(HighlightTint, RowColumnBlockAndSameDigit) {
    Highlight::Values values{};
    values[22] = 5;  // square 23: row 3, column 5, block 2
    values[80] = 5;  // square 81: elsewhere, same digit
    values[26] = 3;  // square 27: same row, another digit
    values[0] = 5;   // square 1: block 1, same digit
    struct Case {
        int square;
        Tint tint;
    };
    const Case cases[] = {
        {23, Tint::None},                         // the selected square keeps its own colour
        {27, Tint::Unit},                         // row
        {19, Tint::Unit},                         // row, first column
        {77, Tint::Unit},                         // column 5, last row
        {4, Tint::Unit},                          // block 2, other row and column
        {81, Tint::SameDigit},                    // nowhere near, same digit
        {1, Tint::SameDigit},  {40, Tint::None},  // centre: row 5, column 4, block 5
        {10, Tint::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Highlight::TintOf(c.square, 23, values), c.tint) << c.square;

    // An empty selected square tints its units only; no selection tints nothing.
    values[22] = 0;
    EXPECT_EQ(Highlight::TintOf(81, 23, values), Tint::None);
    EXPECT_EQ(Highlight::TintOf(1, 23, values), Tint::None);
    EXPECT_EQ(Highlight::TintOf(13, 23, values), Tint::Unit);
    EXPECT_EQ(Highlight::TintOf(1, 0, values), Tint::None);
}

TEST(HighlightConflicts, EachSquareOfAClashAndNoOther) {
    Highlight::Values values{};
    values[0] = 5;   // square 1
    values[8] = 5;   // square 9: same row as 1
    values[20] = 5;  // square 21: same block as 1
    values[72] = 7;  // square 73: column 1, alone with its digit
    values[80] = 5;  // square 81: column 9, like square 9
    values[40] = 3;  // square 41: nothing around it
    const auto clash = Highlight::Conflicts(values);
    const int expected[] = {1, 9, 21, 81};
    int marked = 0;
    for (int i = 0; i < 81; ++i)
        marked += clash[static_cast<std::size_t>(i)];
    EXPECT_EQ(marked, 4);
    for (const int square : expected)
        EXPECT_TRUE(clash[static_cast<std::size_t>(square - 1)]) << square;

    // A solved grid has none; an empty one neither.
    const std::array<bool, 81> none{};
    EXPECT_EQ(Highlight::Conflicts(Highlight::Values{}), none);
    Highlight::Values solved{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            solved[static_cast<std::size_t>(r * 9 + c)] =
                static_cast<std::uint8_t>((r * 3 + r / 3 + c) % 9 + 1);
    EXPECT_EQ(Highlight::Conflicts(solved), none);
}

TEST(HighlightTint, ReadableOnAnyBackground) {
    const long backgrounds[] = {Rgb(255, 255, 255), Rgb(0, 0, 0),       Rgb(255, 255, 0),
                                Rgb(40, 110, 220),  Rgb(128, 128, 128), Rgb(20, 30, 90),
                                Rgb(230, 150, 20),  Rgb(200, 230, 255)};
    for (const long bg : backgrounds) {
        const long unit = Highlight::TintColor(Tint::Unit, bg);
        const long same = Highlight::TintColor(Tint::SameDigit, bg);
        EXPECT_EQ(Highlight::TintColor(Tint::None, bg), bg);
        // Visible, the stronger one further away, and close to the background's brightness
        // (on its side of the middle when it is clearly light or dark), so the digit colours
        // chosen for the background stay readable.
        EXPECT_GE(Highlight::Distance(unit, bg), 15) << std::hex << bg;
        EXPECT_GE(Highlight::Distance(same, bg), 2 * Highlight::Distance(unit, bg)) << bg;
        EXPECT_GE(Highlight::Distance(same, unit), 20) << bg;
        const double brightness = Highlight::Brightness(bg);
        if (brightness < 88 || brightness > 168) {
            EXPECT_EQ(Highlight::Brightness(same) < 128, brightness < 128) << std::hex << bg;
        }
        EXPECT_NEAR(Highlight::Brightness(same), brightness, 80) << std::hex << bg;
    }
    // Default palette: white becomes a light blue, and stays light.
    const long unit = Highlight::TintColor(Tint::Unit, Rgb(255, 255, 255));
    EXPECT_GT(unit >> 16 & 0xFF, unit & 0xFF) << "blue above red";
    EXPECT_GT(Highlight::Brightness(unit), 200);
}

TEST(HighlightTint, ErrorColourStandsApartFromBackgroundAndDigits) {
    struct Case {
        long background, locked, active;
    };
    const Case cases[] = {
        {Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(0, 0, 0)},    // default palette
        {Rgb(0, 0, 0), Rgb(255, 80, 80), Rgb(255, 255, 255)},  // dark palette
        {Rgb(255, 255, 255), Rgb(200, 0, 150), Rgb(0, 0, 0)},  // givens in our magenta
        {Rgb(255, 255, 255), Rgb(200, 0, 150), Rgb(210, 100, 0)},
    };
    for (const Case& c : cases) {
        const long error = Highlight::ErrorColor(c.background, c.locked, c.active);
        EXPECT_GE(Highlight::Distance(error, c.background), 120);
        EXPECT_GE(Highlight::Distance(error, c.locked), 120);
        EXPECT_GE(Highlight::Distance(error, c.active), 120);
    }
}

TEST(HighlightHint, ColoursStandOutAndApartOnAnyBackground) {
    // The defaults, dark ones, and backgrounds in the very hues a hint draws with.
    const long backgrounds[] = {
        Rgb(255, 255, 255), Rgb(0, 0, 0),     Rgb(255, 255, 0),   Rgb(128, 128, 128),
        Rgb(20, 30, 90),    Rgb(0, 140, 60),  Rgb(190, 30, 170),  Rgb(215, 0, 0),
        Rgb(100, 230, 140), Rgb(30, 90, 200), Rgb(255, 140, 235), Rgb(200, 230, 255),
    };
    for (const long bg : backgrounds) {
        SCOPED_TRACE(testing::Message() << std::hex << bg);
        const Highlight::HintColors c = Highlight::HintColorsFor(bg);
        for (const long colour : {c.link, c.on, c.off, c.removal, c.pattern, c.target})
            EXPECT_GE(Highlight::Distance(colour, bg), 100) << std::hex << colour;
        // The two colours of a colouring, and a cross beside either ring, are told apart.
        EXPECT_GE(Highlight::Distance(c.on, c.off), 120);
        EXPECT_GE(Highlight::Distance(c.removal, c.on), 100);
        EXPECT_GE(Highlight::Distance(c.removal, c.off), 80);
        // Tints are painted lightly: they need only differ from the background and each other.
        for (std::size_t i = 0; i < c.tints.size(); ++i) {
            EXPECT_GE(Highlight::Distance(c.tints[i], bg), 60) << i;
            for (std::size_t j = i + 1; j < c.tints.size(); ++j)
                EXPECT_GE(Highlight::Distance(c.tints[i], c.tints[j]), 60) << i << " " << j;
        }
    }
    // On the default white the true side is green and the false side is magenta, deep enough to
    // read; on black both are light.
    const Highlight::HintColors white = Highlight::HintColorsFor(Rgb(255, 255, 255));
    EXPECT_GT(white.on >> 8 & 0xFF, white.on & 0xFF) << "green above red";
    EXPECT_GT(white.off & 0xFF, white.off >> 8 & 0xFF) << "red above green";
    EXPECT_LT(Highlight::Brightness(white.on), 128);
    EXPECT_LT(Highlight::Brightness(white.link), 100);
    const Highlight::HintColors black = Highlight::HintColorsFor(Rgb(0, 0, 0));
    EXPECT_GT(Highlight::Brightness(black.on), 128);
    EXPECT_GT(Highlight::Brightness(black.off), 128);
    EXPECT_GT(Highlight::Brightness(black.link), 128);
}

}  // namespace
