// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the engine's yield to the user interface: generations with the progress window
// shown, yielding through QCoreApplication::processEvents as the program does (at most every
// 8 ms, app/QtPlatform.cpp), through processEvents at every fill pass, and not at all. Every mode
// does the same work: the draws come from the same seeds.
// Run it on one core: taskset -c 2 ./corvane-bench-yield (under xvfb-run for a real X server).
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/QtPlatform.h"
#include "engine/ExcelProcs.h"
#include "engine/wCancel.h"
#include "model/RangeClass.h"

namespace {

enum class Mode { None, Throttled, Counted, EveryPass };

class BenchPlatform final : public Platform::QuietPlatform {
public:
    Platform::Answer MsgBox(const std::string&, Platform::Buttons buttons, Platform::Icon, int,
                            int) override {
        return buttons == Platform::Buttons::YesNo ? Platform::Answer::Yes : Platform::Answer::OK;
    }
    void YieldToUi() override {
        ++yields;
        if (mode == Mode::Throttled)
            program.YieldToUi();
        else if (mode == Mode::EveryPass)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        else if (mode == Mode::Counted && ++calls % 64 == 0) {
            // The same 8 ms throttle, but the clock read only every 64th call.
            if (clock.isValid() && clock.elapsed() < 8) return;
            clock.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    Mode mode = Mode::None;
    long yields = 0;
    long calls = 0;
    QElapsedTimer clock;
    QtPlatform program;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    int runs = 5;
    int count = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--runs") runs = std::atoi(argv[i + 1]);
        if (std::string(argv[i]) == "--count") count = std::atoi(argv[i + 1]);
    }
    BenchPlatform platform;
    Platform::Install(&platform);
    wCancel progress;
    progress.show();
    QCoreApplication::processEvents();

    std::printf(
        "Generation with the progress window shown (%s), %d generations per run, "
        "medians of %d runs (ratio: to no yield, within each run)\n",
        qPrintable(QGuiApplication::platformName()), count, runs);
    std::printf("%-6s %-22s %12s %12s %8s\n", "level", "yield", "ms/puzzle", "yields/puzzle",
                "ratio");
    for (int level : {5, 4}) {
        ExcelProcs::Overrides overrides;
        overrides.level = level;
        overrides.resolLoop = 0;
        ExcelProcs::SetOverrides(overrides);
        const std::pair<Mode, const char*> modes[] = {{Mode::None, "none"},
                                                      {Mode::Throttled, "processEvents, 8 ms"},
                                                      {Mode::Counted, "8 ms, clock every 64"},
                                                      {Mode::EveryPass, "processEvents, every"}};
        constexpr std::size_t modeCount = std::size(modes);
        // The modes take turns within each run, so a change in the machine's load falls on all.
        std::vector<double> times[modeCount];
        long yields[modeCount] = {};
        for (int run = 0; run < runs; ++run) {
            for (std::size_t m = 0; m < modeCount; ++m) {
                platform.mode = modes[m].first;
                ExcelProcs::StreamRandom random(static_cast<std::uint64_t>(1000 * level + run));
                ExcelProcs::SetRandomSource(&random);
                platform.yields = 0;
                QElapsedTimer timer;
                timer.start();
                for (int i = 0; i < count; ++i) {
                    RangeClass clues, answer;
                    ExcelProcs::CreateSheet(clues, answer);
                }
                times[m].push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6 / count);
                yields[m] = platform.yields;
                ExcelProcs::SetRandomSource(nullptr);
            }
        }
        for (std::size_t m = 0; m < modeCount; ++m) {
            std::vector<double> ratios;
            for (int run = 0; run < runs; ++run)
                ratios.push_back(times[m][static_cast<std::size_t>(run)] /
                                 times[0][static_cast<std::size_t>(run)]);
            std::printf("%-6d %-22s %12.4f %12ld %8.3f\n", level, modes[m].second, Median(times[m]),
                        yields[m] / count, Median(ratios));
        }
    }
    progress.close();
    Platform::Install(nullptr);
    return 0;
}
