// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/ColorSlots.h"

#include <set>

#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"

namespace ColorSlots {

std::array<long, 7> Colors = Defaults;

std::string Key(int slot) {
    return "Color_" + std::to_string(slot);
}

namespace {

int passDepth = 0;
// Meaningful only while passDepth is above 0; otherwise it holds an earlier pass's colours.
std::array<long, 7> passColors = Defaults;

// A missing key comes back as the default's own text, so it takes the same path as a stored one.
// Empty text raises a type mismatch in ToInteger and ends at the fallback.
long ReadNow(int slot) {
    const long fallback = Defaults.at(static_cast<std::size_t>(slot));
    const std::string text =
        IniParamProcs::ReadSetting("Options", Key(slot), std::to_string(fallback));
    try {
        const long color = Conversions::ToInteger(text);
        if (color >= 0 && color <= 0xFFFFFF) return color;
    } catch (const ErrorHandling::AppError&) {
    }
    // Once per start for each bad value of each file, however many views read it.
    static std::set<std::string> reported;
    const std::string path = IniParamProcs::SettingsFilePath();
    // The entry goes in before the box opens, so a read made while the box is up finds it and
    // opens no second one.
    if (reported.insert(Key(slot) + '\n' + text + '\n' + path).second)
        Platform::MsgBox("La couleur « " + Key(slot) + " » du fichier de paramètres « " + path +
                             " » vaut « " + text +
                             " », qui n'est pas une couleur.\r\nLa couleur par défaut est "
                             "utilisée à sa place.",
                         Platform::Buttons::OK, Platform::Icon::Exclamation);
    return fallback;
}

}  // namespace

long Read(int slot) {
    return passDepth > 0 ? passColors.at(static_cast<std::size_t>(slot)) : ReadNow(slot);
}

Pass::Pass() {
    // Nested passes keep the outer one's colours. The depth rises only after the fill, so an
    // exception here leaves it unchanged.
    if (passDepth == 0)
        for (int i = 0; i < 7; ++i)
            passColors[static_cast<std::size_t>(i)] = ReadNow(i);
    ++passDepth;
}

Pass::~Pass() {
    --passDepth;
}

}  // namespace ColorSlots
