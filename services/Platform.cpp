// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Platform.h"

#include <iostream>

namespace Platform {

// Sends message boxes and beeps to one process-wide platform object, or to a console fallback
// while none is installed. The free functions look that object up on each call, so an Install
// takes effect from the next one. The quiet and console versions both answer through ButtonAnswer
// and differ only in whether the text is written.
const char* const AppTitle = "Corvane";

namespace {

// Writes each box's text to the error stream.
class ConsolePlatform final : public QuietPlatform {
public:
    Answer MsgBox(const std::string& text, Buttons buttons, Icon, int defaultButton, int) override {
        std::cerr << AppTitle << ": " << text << '\n';
        return ButtonAnswer(buttons, defaultButton);
    }
};

ConsolePlatform& Fallback() {
    // Built on first use, so a box raised during static initialisation still finds it.
    static ConsolePlatform fallback;
    return fallback;
}

// Not owned: the installer must keep the object alive until another replaces it.
IPlatform* installed = nullptr;

}  // namespace

Answer QuietPlatform::MsgBox(const std::string&, Buttons buttons, Icon, int defaultButton, int) {
    return ButtonAnswer(buttons, defaultButton);
}

IPlatform& Current() {
    return installed ? *installed : Fallback();
}

IPlatform* Install(IPlatform* platform) {
    IPlatform* previous = installed;
    installed = platform;
    return previous;
}

Answer MsgBox(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
              int helpContext) {
    return Current().MsgBox(text, buttons, icon, defaultButton, helpContext);
}

void Beep() {
    Current().Beep();
}

// An n outside the box's buttons counts as the first: for YesNoCancel, 2 gives No, 3 Cancel, 0 or
// 4 Yes.
Answer ButtonAnswer(Buttons buttons, int n) {
    switch (buttons) {
        case Buttons::OK:
            return Answer::OK;
        case Buttons::OKCancel:
            return n == 2 ? Answer::Cancel : Answer::OK;
        case Buttons::YesNo:
            return n == 2 ? Answer::No : Answer::Yes;
        case Buttons::YesNoCancel:
            return n == 3 ? Answer::Cancel : (n == 2 ? Answer::No : Answer::Yes);
    }
    return Answer::OK;
}

}  // namespace Platform
