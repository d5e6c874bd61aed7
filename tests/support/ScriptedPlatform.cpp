// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedPlatform.h"

// Answers message boxes, file dialogs and colour choices from queues that tests fill, recording
// each request before looking for its answer. An empty queue yields the default button's answer,
// an empty path or -1. Scripted hands out the one instance that the tests share.
Platform::Answer ScriptedPlatform::MsgBox(const std::string& text, Platform::Buttons buttons,
                                          Platform::Icon icon, int defaultButton, int helpContext) {
    boxes.push_back({text, buttons, icon, defaultButton, helpContext});
    // The queue is read only after this call, so onBox can still push the answer for this very
    // box.
    if (onBox) onBox(boxes.back());
    if (answers.empty()) return Platform::ButtonAnswer(buttons, defaultButton);
    const Platform::Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string ScriptedPlatform::FileDialog(Platform::FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) return {};
    std::string answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

long ScriptedPlatform::PickColor(long initialColor, Platform::Owner,
                                 std::array<long, 16>& customColors) {
    colorRequests.push_back(initialColor);
    if (colorAnswers.empty()) return -1;
    ColorAnswer answer = colorAnswers.front();
    colorAnswers.pop_front();
    // A cancelled choice leaves the custom colours untouched, even if an edit was queued with it.
    if (answer.color >= 0 && answer.editCustom) answer.editCustom(customColors);
    return answer.color;
}

// Assigning over the object also drops callbacks and unused answers, while pointers to the
// instance stay valid.
void ScriptedPlatform::Reset() {
    *this = ScriptedPlatform();
}

ScriptedPlatform& Scripted() {
    static ScriptedPlatform platform;
    return platform;
}
