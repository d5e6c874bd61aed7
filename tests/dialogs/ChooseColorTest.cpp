// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dialogs/ChooseColor.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

namespace {

using IniParamProcs::ReadSetting;
using IniParamProcs::WriteSetting;

// Checks how ChooseColor::PickColor carries sixteen custom colours from the settings store to the
// platform's colour dialog and back. A test writes some numbered keys of the CustomColors section,
// lets a scripted answer look at or edit the array the dialog receives, then reads the keys back
// through Custom. White, 0xFFFFFF, is the value of a slot without a key, so storing white and
// having no key mean the same.
constexpr long White = 16777215;

std::string Custom(int i) {
    return ReadSetting("CustomColors", std::to_string(i), "absent");
}

// Answers with a colour after changing the custom colours, as the scripted platform never
// does on a cancel.
class EditingThenCancelling final : public Platform::QuietPlatform {
public:
    Platform::Answer MsgBox(const std::string&, Platform::Buttons, Platform::Icon, int,
                            int) override {
        return Platform::Answer::OK;
    }
    // Edits the slots and still answers -1, so a caller that saved the array before looking at the
    // answer would leave sixteen keys behind.
    long PickColor(long, Platform::Owner, std::array<long, 16>& custom) override {
        custom.fill(255);
        return -1;
    }
};

TEST(ChooseColorTest, OffersTheStoredCustomColoursAndWhiteForTheOthers) {
    WriteSetting("CustomColors", "3", "255");
    WriteSetting("CustomColors", "15", "65280");
    std::array<long, 16> offered{};
    // The callback copies the array as the dialog receives it, before an answer is given, which is
    // how the offered colours can be checked later.
    Scripted().colorAnswers.push_back({4210752, [&](std::array<long, 16>& t) { offered = t; }});

    EXPECT_EQ(ChooseColor::PickColor(65535, nullptr), 4210752);
    ASSERT_EQ(Scripted().colorRequests.size(), 1u);
    EXPECT_EQ(Scripted().colorRequests[0], 65535);
    for (int i = 0; i < 16; ++i) {
        const long expected = i == 3 ? 255 : i == 15 ? 65280 : White;
        EXPECT_EQ(offered[static_cast<std::size_t>(i)], expected) << "custom colour " << i;
    }
}

TEST(ChooseColorTest, KeepsAKeyOnlyWhileTheColourDiffersFromWhite) {
    WriteSetting("CustomColors", "2", "128");
    WriteSetting("CustomColors", "4", "0000255");  // unchanged below: must stay as written
    Scripted().colorAnswers.push_back({0, [](std::array<long, 16>& t) {
                                           t[0] = 8421504;  // new
                                           t[2] = White;    // set back to its default
                                           t[9] = White;    // left at its default
                                       }});

    // The scripted answer 0 is black, a real colour: only -1 means a cancel, so the edited slots
    // must be stored here.
    EXPECT_EQ(ChooseColor::PickColor(White, nullptr), 0);
    EXPECT_EQ(Custom(0), "8421504");
    EXPECT_EQ(Custom(2), "absent");
    EXPECT_EQ(Custom(4), "0000255");
    for (int i : {1, 3, 5, 9, 15})
        EXPECT_EQ(Custom(i), "absent") << "custom colour " << i;
}

TEST(ChooseColorTest, CancelReturnsMinusOneAndStoresNothing) {
    WriteSetting("CustomColors", "1", "255");
    EditingThenCancelling platform;
    Platform::IPlatform* previous = Platform::Install(&platform);
    const long result = ChooseColor::PickColor(0, nullptr);
    // The replaced platform goes back before the checks, because the installed one is a local
    // object that ends with this test.
    Platform::Install(previous);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(Custom(1), "255");
    EXPECT_EQ(Custom(0), "absent");
}

TEST(ChooseColorTest, AStoredCustomColourThatIsNoNumberFailsBeforeTheDialog) {
    WriteSetting("CustomColors", "7", "bleu");
    try {
        ChooseColor::PickColor(0, nullptr);
        FAIL() << "no failure";
    } catch (const ErrorHandling::AppError& e) {
        EXPECT_EQ(e.Number(), ErrorHandling::errTypeMismatch);
    }
    // The sixteen slots are read before the platform is asked, so a bad one leaves no request
    // behind.
    EXPECT_TRUE(Scripted().colorRequests.empty());
}

}  // namespace
