// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ChooseColor.h"

#include <array>
#include <string>

#include "services/Conversions.h"
#include "services/Settings.h"

namespace ChooseColor {

namespace {

// What custom colour i is when nothing is stored for it (the platform gives white to all).
long SystemColor(int /*index*/) {
    return 16777215;
}

}  // namespace

long PickColor(long initialColor, Platform::Owner owner) {
    std::array<long, 16> table{};
    for (int i = 0; i < 16; ++i)
        table[static_cast<std::size_t>(i)] = Conversions::ToInteger(
            Settings::Read(Settings::CustomColors, i, std::to_string(SystemColor(i))));
    const std::array<long, 16> before = table;

    const long chosen = Platform::Current().PickColor(initialColor, owner, table);
    if (chosen < 0) return -1;

    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (table[k] == SystemColor(i))
            Settings::Delete(Settings::CustomColors, i);
        else if (table[k] != before[k])
            Settings::Write(Settings::CustomColors, i, std::to_string(table[k]));
    }
    return chosen;
}

}  // namespace ChooseColor
