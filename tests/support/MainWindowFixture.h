// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "app/wMain.h"
#include "document/wGrid.h"
#include "model/clsGrid.h"
#include "services/IniParamProcs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

// The per-test set-up of the window tests: a fresh settings folder, settings store and scripted
// platform, and a main window when the test wants one. Call Start from init() and Finish from
// cleanup().
class MainWindowFixture {
protected:
    enum class Window { None, Hidden, Shown, Active };

    // Closes what the previous test left, then a new environment, a reset platform and store and,
    // unless None, a 900 x 700 main window (shown, and activated for Active).
    void Start(Window window = Window::Shown) {
        main.reset();
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
        IniParamProcs::ResetStore();
        if (window == Window::None) return;
        main = std::make_unique<wMain>();
        main->resize(900, 700);
        if (window == Window::Hidden) return;
        main->show();
        if (window == Window::Active) main->activateWindow();
    }

    // Closes the main window without questions, whatever a test left modified or queued.
    void Finish() {
        if (main)
            for (wGrid* grid : main->Grids())
                grid->Grid().SetModified(false);
        Scripted().answers.clear();
        main.reset();
    }

    std::unique_ptr<TempEnv> env;
    std::unique_ptr<wMain> main;
};
