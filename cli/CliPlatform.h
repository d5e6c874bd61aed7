// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "services/Platform.h"

// The platform of the command-line tool. It answers the engine's attempt-limit question Yes up
// to a number of times per puzzle and No after that, and writes every other message to the
// error stream.
class CliPlatform final : public Platform::QuietPlatform {
public:
    CliPlatform(std::ostream& err, long maxQuestions) : mErr(&err), mMaxQuestions(maxQuestions) {}

    // Starts a new puzzle: its questions are counted from zero, and its messages go to err.
    void NewPuzzle(std::ostream& err) {
        mPuzzleQuestions = 0;
        mErr = &err;
    }

    Platform::Answer MsgBox(const std::string& text, Platform::Buttons buttons, Platform::Icon icon,
                            int defaultButton, int helpContext) override;

private:
    std::ostream* mErr;
    long mMaxQuestions;
    long mPuzzleQuestions = 0;
};
