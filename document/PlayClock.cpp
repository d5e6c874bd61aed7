// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PlayClock.h"

#include <cstdio>

// Must run before a flag changes, because Running() then still describes the span that is ending.
// A time not later than mSince adds nothing.
void PlayClock::Settle(Time now) {
    if (Running() && now > mSince) mTotal += now - mSince;
    // Moves even while the clock is stopped, so that the stopped span is not counted once it runs
    // again.
    mSince = now;
}

void PlayClock::SetActive(bool active, Time now) {
    Settle(now);
    mActive = active;
}

void PlayClock::SetMinimised(bool minimised, Time now) {
    Settle(now);
    mMinimised = minimised;
}

void PlayClock::SetInBackground(bool background, Time now) {
    Settle(now);
    mBackground = background;
}

void PlayClock::SetPaused(bool paused, Time now) {
    Settle(now);
    mPaused = paused;
}

void PlayClock::SetFinished(bool finished, Time now) {
    Settle(now);
    mFinished = finished;
}

// The flags are untouched: a running clock goes on counting at once, from now.
void PlayClock::Reset(Time now) {
    mTotal = Time{};
    mSince = now;
}

// Adds the open span without storing it, so it can be asked repeatedly.
PlayClock::Time PlayClock::Elapsed(Time now) const {
    if (Running() && now > mSince) return mTotal + (now - mSince);
    return mTotal;
}

// 65 s gives "01:05" and 3725 s gives "1:02:05".
std::string ClockText(std::chrono::seconds elapsed) {
    const long long total = elapsed.count() < 0 ? 0 : elapsed.count();
    const long long h = total / 3600;
    const long long m = total / 60 % 60;
    const long long s = total % 60;
    char text[32];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", m, s);
    return text;
}

// Zero padding applies only from an hour on: 60 s gives "1 min 0 s", 3600 s gives "1 h 00 min 00
// s".
std::string DurationText(std::chrono::seconds elapsed) {
    const long long total = elapsed.count() < 0 ? 0 : elapsed.count();
    const long long h = total / 3600;
    const long long m = total / 60 % 60;
    const long long s = total % 60;
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld h %02lld min %02lld s", h, m, s);
    else if (m > 0)
        std::snprintf(text, sizeof text, "%lld min %lld s", m, s);
    else
        std::snprintf(text, sizeof text, "%lld s", s);
    return text;
}
