// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/PrintSettings.h"

#include "services/Conversions.h"
#include "services/IniParamProcs.h"

namespace PrintSettings {

namespace {

double Millimetres(const Settings::Setting& setting) {
    return Conversions::ToDecimal(Settings::Read(setting));
}

}  // namespace

Geometry Read() {
    // The values fill Geometry by position: top, left, size. All lists the grid size first, so its
    // order must not be copied here; three doubles in the wrong order would still compile.
    return {Millimetres(Settings::MarginTop), Millimetres(Settings::MarginLeft),
            Millimetres(Settings::GridSize)};
}

std::string RangeFaults() {
    std::string lines;
    // Faults are reported in the order of All: grid size, top margin, left margin.
    for (const Settings::Setting* setting : All) {
        const double value = Millimetres(*setting);
        // Both bounds are allowed values: a setting equal to its min or max is not reported.
        if (value >= setting->range.min && value <= setting->range.max) continue;
        // The value as the file holds it, so that it can be found there.
        const std::string stored = IniParamProcs::GetIniValue(
            std::string(setting->section), std::string(setting->key),
            std::string(setting->fallback), IniParamProcs::SettingsFilePath());
        lines += std::string(setting->key) + " = " + stored + " (" +
                 Settings::RangeText(setting->range) + " mm)\r\n";
    }
    if (lines.empty()) return lines;
    // Each fault line already ends in CR LF, so the one added after them leaves a blank line
    // before the file's path.
    return "Impression impossible : des réglages de la page sont hors des limites des "
           "préférences.\r\n\r\n" +
           lines + "\r\nFichier des réglages : " + IniParamProcs::SettingsFilePath();
}

}  // namespace PrintSettings
