// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PaletteLayout.h"

#include <gtest/gtest.h>

namespace {

using PaletteLayout::Compute;
using PaletteLayout::Rect;

TEST(PaletteLayout, FramesAndButtonsOfAFullHeightPalette) {
    // 160 x 600 pixels: 2400 x 9000 twips.
    const auto r = Compute(2400, 9000, {});
    ASSERT_TRUE(r.placeFrames);
    EXPECT_DOUBLE_EQ(r.frameValue.left, 150);
    EXPECT_DOUBLE_EQ(r.frameValue.top, 150);
    EXPECT_DOUBLE_EQ(r.frameValue.width, 975);  // (2400 - 450) / 2
    EXPECT_DOUBLE_EQ(r.frameValue.height, 8700);
    EXPECT_DOUBLE_EQ(r.frameMask.left, 300 + 975);
    ASSERT_TRUE(r.placeButtons);
    // Ten buttons of 693 twips, 150 apart, below a 255-twip band.
    EXPECT_DOUBLE_EQ(r.buttons[0].left, 150);
    EXPECT_DOUBLE_EQ(r.buttons[0].width, 675);
    EXPECT_DOUBLE_EQ(r.buttons[0].height, 693);
    EXPECT_DOUBLE_EQ(r.buttons[0].top, 255);
    EXPECT_DOUBLE_EQ(r.buttons[1].top, 1098);
    EXPECT_DOUBLE_EQ(r.buttons[9].top, 7842);
    EXPECT_DOUBLE_EQ(r.buttons[9].height, 693);
    EXPECT_DOUBLE_EQ(r.fontPoints, 27.72);
}

TEST(PaletteLayout, FrameWidthRoundsHalfToEven) {
    // (2451 - 450) / 2 = 1000.5 rounds to 1000; (2453 - 450) / 2 = 1001.5 rounds to 1002.
    EXPECT_DOUBLE_EQ(Compute(2451, 9000, {}).frameValue.width, 1000);
    EXPECT_DOUBLE_EQ(Compute(2453, 9000, {}).frameValue.width, 1002);
}

TEST(PaletteLayout, TooSmallPaletteLeavesFramesAndButtonsWhereTheyWere) {
    const Rect now{150, 150, 975, 1500};
    const auto low = Compute(2400, 1500, now);  // buttons would get a negative height
    EXPECT_TRUE(low.placeFrames);
    EXPECT_FALSE(low.placeButtons);
    EXPECT_FALSE(low.setFont);

    const auto flat = Compute(2400, 200, now);  // frame height negative: frames stay
    EXPECT_FALSE(flat.placeFrames);
    EXPECT_FALSE(flat.placeButtons);  // placed from the frame as it is, still too low
}

}  // namespace
