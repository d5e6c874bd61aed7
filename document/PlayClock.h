// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

// The playing time of one grid window. It runs only while the window is the active one, the
// main window is neither minimised nor behind another program's window, the grid is not paused
// and not finished; the caller passes the time, so the rule is testable without waiting.
class PlayClock {
public:
    using Time = std::chrono::steady_clock::duration;
    // The steady clock's time now, for the callers.
    static Time Now() { return std::chrono::steady_clock::now().time_since_epoch(); }

    void SetActive(bool active, Time now);
    void SetMinimised(bool minimised, Time now);
    // Another program has the focus.
    void SetInBackground(bool background, Time now);
    // "Pause": the grid is covered.
    void SetPaused(bool paused, Time now);
    // Complete and verified: the clock stops, and runs again if the grid stops being so.
    void SetFinished(bool finished, Time now);
    // Back to zero, keeping the conditions ("Réinitialiser").
    void Reset(Time now);

    bool Running() const {
        return mActive && !mMinimised && !mBackground && !mPaused && !mFinished;
    }
    bool Paused() const { return mPaused; }
    Time Elapsed(Time now) const;

private:
    // Folds the running span into the total before a condition changes.
    void Settle(Time now);

    bool mActive = false;
    bool mMinimised = false;
    bool mBackground = false;
    bool mPaused = false;
    bool mFinished = false;
    Time mTotal{};
    Time mSince{};
};

// "mm:ss", or "h:mm:ss" from an hour on; negative times read as zero.
std::string ClockText(std::chrono::seconds elapsed);

// A time taken as said in a message: "34 s", "12 min 34 s", "1 h 02 min 05 s"; negative times
// read as zero.
std::string DurationText(std::chrono::seconds elapsed);
