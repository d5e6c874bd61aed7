// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "services/Platform.h"

// A platform for tests: answers come from queues, and every box, beep and dialog is recorded.
// An unqueued question gets its default button's answer.
class ScriptedPlatform final : public Platform::IPlatform {
public:
    struct Box {
        std::string text;
        Platform::Buttons buttons;
        Platform::Icon icon;
        int defaultButton;
        int helpContext;
    };

    Platform::Answer MsgBox(const std::string& text, Platform::Buttons buttons, Platform::Icon icon,
                            int defaultButton, int helpContext) override;
    void Beep() override { ++beeps; }
    std::string FileDialog(Platform::FileDialogRequest& request) override;
    long PickColor(long initialColor, Platform::Owner owner,
                   std::array<long, 16>& customColors) override;
    void ShowHelp(int context) override { helpContexts.push_back(context); }
    void YieldToUi() override {
        ++yields;
        if (onYield) onYield();
    }
    void SetBusyCursor(bool busy) override { busyCursor = busy; }
    Platform::Printers InstalledPrinters() override { return printers; }

    void Reset();

    std::deque<Platform::Answer> answers;
    std::vector<Box> boxes;
    // Run when a box is shown (after it is recorded), before its answer is taken.
    std::function<void(const Box&)> onBox;
    int beeps = 0;

    std::deque<std::string> fileAnswers;  // "" = cancelled
    std::vector<Platform::FileDialogRequest> fileRequests;

    struct ColorAnswer {
        long color;                                             // -1 = cancelled
        std::function<void(std::array<long, 16>&)> editCustom;  // may change custom colours
    };
    std::deque<ColorAnswer> colorAnswers;
    std::vector<long> colorRequests;

    std::vector<int> helpContexts;
    long yields = 0;
    std::function<void()> onYield;
    bool busyCursor = false;
    // None unless a test installs some.
    Platform::Printers printers;
};

// The scripted platform installed for the running test binary.
ScriptedPlatform& Scripted();
