// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "document/PlayClock.h"

using namespace std::chrono_literals;

namespace {

// The test hands in each instant itself, so nothing waits on real time. Only the spans in which no
// stop condition holds add up: 10 to 30 s gives 20, 100 to 105 s gives 5 more, 200 to 210 s makes
// 35, and the second after 1000 s makes 36.
TEST(PlayClock, CountsOnlyWhileActiveNotMinimisedAndNotFinished) {
    PlayClock clock;
    EXPECT_FALSE(clock.Running());
    clock.SetActive(true, 10s);  // starts at 10 s
    EXPECT_EQ(clock.Elapsed(25s), 15s);
    clock.SetActive(false, 30s);  // another window active: 20 s so far
    EXPECT_EQ(clock.Elapsed(100s), 20s);
    clock.SetActive(true, 100s);
    clock.SetMinimised(true, 105s);  // 25 s
    clock.SetActive(true, 106s);     // still minimised
    EXPECT_EQ(clock.Elapsed(200s), 25s);
    clock.SetMinimised(false, 200s);
    clock.SetFinished(true, 210s);  // 35 s, then stopped for good
    EXPECT_EQ(clock.Elapsed(900s), 35s);
    EXPECT_FALSE(clock.Running());
    clock.SetFinished(false, 1000s);  // an undo made it unfinished again
    EXPECT_EQ(clock.Elapsed(1001s), 36s);
}

// Each condition is kept apart, so lifting one does not start a clock that another still holds.
// Running spans are 0 to 10 s, 50 to 60 s and 80 to 81 s, hence 10, 20 and 21.
TEST(PlayClock, PauseAndAnotherProgramStopItEachOnItsOwn) {
    PlayClock clock;
    clock.SetActive(true, 0s);
    clock.SetPaused(true, 10s);
    EXPECT_TRUE(clock.Paused());
    EXPECT_FALSE(clock.Running());
    clock.SetInBackground(true, 20s);
    clock.SetPaused(false, 30s);  // still behind another program
    EXPECT_EQ(clock.Elapsed(40s), 10s);
    clock.SetInBackground(false, 50s);
    EXPECT_EQ(clock.Elapsed(55s), 15s);
    clock.SetInBackground(true, 60s);
    clock.SetMinimised(true, 61s);
    clock.SetInBackground(false, 70s);  // back, but minimised
    EXPECT_EQ(clock.Elapsed(80s), 20s);
    clock.SetMinimised(false, 80s);
    EXPECT_TRUE(clock.Running());
    EXPECT_EQ(clock.Elapsed(81s), 21s);
}

// A reset at 50 s while running drops the total and counts on from that instant, so 53 s reads 3
// s.
TEST(PlayClock, ResetStartsAgainFromZeroKeepingTheConditions) {
    PlayClock clock;
    clock.SetActive(true, 0s);
    clock.Reset(50s);
    EXPECT_EQ(clock.Elapsed(50s), 0s);
    EXPECT_EQ(clock.Elapsed(53s), 3s);
    clock.SetActive(false, 60s);
    clock.Reset(70s);
    EXPECT_EQ(clock.Elapsed(80s), 0s) << "reset while paused stays at zero until active";
    clock.SetActive(true, 90s);
    EXPECT_EQ(clock.Elapsed(91s), 1s);
    // A clock read before its last change never goes backwards below the settled total.
    EXPECT_EQ(clock.Elapsed(85s), 0s);
}

// Hours appear from 3600 s on and are not padded, while minutes and seconds keep two digits. A
// negative duration reads as zero.
TEST(ClockText, MinutesAndSecondsThenHours) {
    const std::pair<std::chrono::seconds, const char*> cases[] = {
        {0s, "00:00"},      {9s, "00:09"},      {61s, "01:01"},       {3599s, "59:59"},
        {3600s, "1:00:00"}, {3661s, "1:01:01"}, {36000s, "10:00:00"}, {-5s, "00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ClockText(seconds), text);
}

// Minutes and seconds are padded only once there are hours: 754 s is 12 × 60 + 34, and 3725 s is
// 3600 + 2 × 60 + 5, written "02 min 05 s".
TEST(DurationText, SecondsThenMinutesThenHours) {
    const std::pair<std::chrono::seconds, const char*> cases[] = {
        {0s, "0 s"},
        {34s, "34 s"},
        {60s, "1 min 0 s"},
        {754s, "12 min 34 s"},
        {3600s, "1 h 00 min 00 s"},
        {3725s, "1 h 02 min 05 s"},
        {-3s, "0 s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(DurationText(seconds), text);
}

}  // namespace
