// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/ColorSlots.h"

#include <set>
#include <utility>
#include <vector>

#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"
#include "services/Text.h"

namespace ColorSlots {

std::array<long, 7> Colors = Defaults;

std::string Key(int slot) {
    return std::string(Settings::ColorSlots.at(static_cast<std::size_t>(slot)).key);
}

namespace {

int passDepth = 0;
// Meaningful only while passDepth is above 0; otherwise it holds an earlier pass's colours.
std::array<long, 7> passColors = Defaults;

struct Reading {
    long color;
    bool bad;          // the stored text is no colour number: color is the slot's default
    std::string text;  // the stored text
};

Reading Check(int slot) {
    const long fallback = Defaults.at(static_cast<std::size_t>(slot));
    const std::string text =
        Settings::Read(Settings::ColorSlots.at(static_cast<std::size_t>(slot)));
    try {
        const long color = Conversions::ToInteger(text);
        if (color >= 0 && color <= 0xFFFFFF) return {color, false, text};
    } catch (const ErrorHandling::AppError&) {
    }
    return {fallback, true, text};
}

// Tells the user once per start about each bad value of each file, however many views read
// it; slots read together share one box. Each is marked before the box shows, so nothing that
// runs while it is open reports it again.
void Report(const std::vector<std::pair<int, std::string>>& bad) {
    static std::set<std::string> reported;
    const std::string path = IniParamProcs::SettingsFilePath();
    std::vector<std::pair<int, std::string>> fresh;
    for (const auto& [slot, text] : bad)
        if (reported.insert(Key(slot) + '\n' + text + '\n' + path).second)
            fresh.emplace_back(slot, text);
    if (fresh.empty()) return;
    std::string message;
    if (fresh.size() == 1) {
        message =
            "La couleur « " + Key(fresh[0].first) + " » du fichier de paramètres « " + path +
            " » vaut « " + fresh[0].second +
            " », qui n'est pas une couleur.\r\nLa couleur par défaut est utilisée à sa place.";
    } else {
        message = "Dans le fichier de paramètres « " + path +
                  " », ces valeurs ne sont pas des "
                  "couleurs :";
        for (const auto& [slot, text] : fresh)
            message += "\r\n« " + Key(slot) + " » vaut « " + text + " »";
        message += "\r\nLes couleurs par défaut sont utilisées à leur place.";
    }
    try {
        Platform::MsgBox(Text::FrenchSpacing(message), Platform::Buttons::OK,
                         Platform::Icon::Exclamation);
    } catch (...) {
        // A notice that cannot show never stops the reader: the default stands in all the same.
    }
}

long ReadNow(int slot) {
    const Reading r = Check(slot);
    if (r.bad) Report({{slot, r.text}});
    return r.color;
}

}  // namespace

long Read(int slot) {
    return passDepth > 0 ? passColors.at(static_cast<std::size_t>(slot)) : ReadNow(slot);
}

Pass::Pass() {
    if (passDepth == 0) {
        std::vector<std::pair<int, std::string>> bad;
        for (int i = 0; i < 7; ++i) {
            const Reading r = Check(i);
            passColors[static_cast<std::size_t>(i)] = r.color;
            if (r.bad) bad.emplace_back(i, r.text);
        }
        // The pass stands before the box shows: a read while it is open gets the defaults.
        ++passDepth;
        Report(bad);
        return;
    }
    ++passDepth;
}

Pass::~Pass() {
    --passDepth;
}

}  // namespace ColorSlots
