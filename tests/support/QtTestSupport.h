// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

// A whole number from the environment, or fallback when it is unset or empty: the long runs of
// the randomized window tests are asked for this way.
inline long FromEnv(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// main() for a Qt Test class: offscreen when there is no display, the scripted platform
// installed, and a fresh temporary environment that init() of the class may renew per test.
#define CORVANE_QTEST_MAIN(TestClass)                                   \
    int main(int argc, char** argv) {                                   \
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) \
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);                \
        auto env = std::make_unique<TempEnv>();                         \
        QApplication app(argc, argv);                                   \
        Platform::Install(&Scripted());                                 \
        TestClass test;                                                 \
        const int rc = QTest::qExec(&test, argc, argv);                 \
        Platform::Install(nullptr);                                     \
        return rc;                                                      \
    }
