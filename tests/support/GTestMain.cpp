// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "services/IniParamProcs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

namespace {

// Every test starts with a fresh scripted platform, a settings store that knows nothing yet, and
// its own temporary HOME and settings file.
class FreshEnvironment : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        Scripted().Reset();
        IniParamProcs::ResetStore();
        env = std::make_unique<TempEnv>();
    }
    void OnTestEnd(const testing::TestInfo&) override { env.reset(); }
    std::unique_ptr<TempEnv> env;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Platform::Install(&Scripted());
    testing::UnitTest::GetInstance()->listeners().Append(new FreshEnvironment);
    return RUN_ALL_TESTS();
}
