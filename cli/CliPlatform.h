#pragma once

#include <ostream>

#include "services/Platform.h"

// The platform of the command-line tool. It answers the engine's attempt-limit question Yes up
// to a number of times per puzzle and No after that, and writes every other message to the
// error stream.
class CliPlatform final : public Platform::IPlatform {
public:
    CliPlatform(std::ostream& err, long maxQuestions) : mErr(err), mMaxQuestions(maxQuestions) {}

    // Starts a new puzzle: its questions are counted from zero.
    void NewPuzzle() { mPuzzleQuestions = 0; }
    long PuzzleQuestions() const { return mPuzzleQuestions; }
    // Messages other than the question, since the start.
    long Messages() const { return mMessages; }

    Platform::Answer MsgBox(const std::string& text, Platform::Buttons buttons, Platform::Icon icon,
                            int defaultButton, int helpContext) override;
    void Beep() override {}
    std::string FileDialog(Platform::FileDialogRequest&) override { return {}; }
    long PickColor(long, Platform::Owner, std::array<long, 16>&) override { return -1; }
    void ShowHelp(int) override {}
    void YieldToUi() override {}
    void SetBusyCursor(bool) override {}

private:
    std::ostream& mErr;
    long mMaxQuestions;
    long mPuzzleQuestions = 0;
    long mMessages = 0;
};
