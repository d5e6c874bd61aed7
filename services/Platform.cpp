#include "services/Platform.h"

#include <iostream>

namespace Platform {

const char* const AppTitle = "Corvane";

namespace {

class ConsolePlatform final : public IPlatform {
public:
    Answer MsgBox(const std::string& text, Buttons buttons, Icon, int defaultButton, int) override {
        std::cerr << AppTitle << ": " << text << '\n';
        return ButtonAnswer(buttons, defaultButton);
    }
    void Beep() override {}
    std::string FileDialog(FileDialogRequest&) override { return {}; }
    long PickColor(long, Owner, std::array<long, 16>&) override { return -1; }
    void ShowHelp(int) override {}
    void YieldToUi() override {}
    void SetBusyCursor(bool) override {}
};

ConsolePlatform& Fallback() {
    static ConsolePlatform fallback;
    return fallback;
}

IPlatform* installed = nullptr;

}  // namespace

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
