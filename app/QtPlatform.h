// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "services/Platform.h"

// The platform layer of the program: Qt message boxes, dialogs, beep, event processing and the
// printers the system knows.
class QtPlatform final : public Platform::IPlatform {
public:
    Platform::Answer MsgBox(const std::string& text, Platform::Buttons buttons, Platform::Icon icon,
                            int defaultButton, int helpContext) override;
    void Beep() override;
    std::string FileDialog(Platform::FileDialogRequest& request) override;
    long PickColor(long initialColor, Platform::Owner owner,
                   std::array<long, 16>& customColors) override;
    void ShowHelp(int context) override;
    void YieldToUi() override;
    void SetBusyCursor(bool busy) override;
    Platform::Printers InstalledPrinters() override;

    // The help window registers itself here; context 0 is the table of contents.
    void SetHelpHandler(std::function<void(int)> handler) { mHelp = std::move(handler); }

    // After the events of a yield, while a screen reader is active (or always, once set on):
    // the calls queued to the main thread, answered one after the other while they keep
    // coming, for a few milliseconds.
    void ServeQueuedCalls();
    void SetAnswerQueuedCalls(bool on) { mAnswerQueuedCalls = on; }

private:
    std::function<void(int)> mHelp;
    bool mAnswerQueuedCalls = false;
};
