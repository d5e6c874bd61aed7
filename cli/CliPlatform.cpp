// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliPlatform.h"

#include "engine/ExcelProcs.h"

// Stands in for the message boxes of the engine: no user is asked, so each call must settle its
// answer at once, from the question count or the default button.
Platform::Answer CliPlatform::MsgBox(const std::string& text, Platform::Buttons buttons,
                                     Platform::Icon, int defaultButton, int helpContext) {
    // With a maximum of 2, the third question gets No.
    if (helpContext == ExcelProcs::AttemptLimitHelpContext && buttons == Platform::Buttons::YesNo)
        return ++mPuzzleQuestions <= mMaxQuestions ? Platform::Answer::Yes : Platform::Answer::No;
    // The program's texts break lines with carriage returns alone.
    std::string shown = text;
    for (char& c : shown)
        if (c == '\r') c = '\n';
    *mErr << shown << '\n';
    return Platform::ButtonAnswer(buttons, defaultButton);
}
