// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/PrintSettings.h"

#include "services/Conversions.h"
#include "services/IniParamProcs.h"

namespace PrintSettings {

namespace {

// Reads the print settings from the Options section, as numbers for the layout or as a French
// report of those out of range. Both paths fetch the text here and convert it with ToDecimal, so
// they judge the same value. None is kept between calls.
std::string Text(const Range& range) {
    return IniParamProcs::ReadSetting("Options", range.key, range.fallback);
}

std::string Millimetres(double value) {
    std::string text = std::to_string(value);
    // 20 arrives as "20.000000": the erase stops at the point, sparing the zero of 20, and the
    // next line drops the point.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

Geometry Read() {
    // Positional: the order must follow Geometry's fields, not that of All.
    return {Conversions::ToDecimal(Text(MarginTop)), Conversions::ToDecimal(Text(MarginLeft)),
            Conversions::ToDecimal(Text(GridSize))};
}

std::string RangeText(const Range& range) {
    return "de " + Millimetres(range.min) + " à " + Millimetres(range.max);
}

std::string RangeFaults() {
    std::string lines;
    for (const Range& range : All) {
        const double value = Conversions::ToDecimal(Text(range));
        // Both limits are allowed: a MarginTop of 150 passes, 150.5 is reported.
        if (value >= range.min && value <= range.max) continue;
        // The value as the file holds it, so that it can be found there.
        const std::string stored = IniParamProcs::GetIniValue("Options", range.key, range.fallback,
                                                              IniParamProcs::SettingsFilePath());
        lines += std::string(range.key) + " = " + stored + " (" + RangeText(range) + " mm)\r\n";
    }
    if (lines.empty()) return lines;
    return "Impression impossible : des réglages de la page sont hors des limites des "
           "préférences.\r\n\r\n" +
           lines + "\r\nFichier des réglages : " + IniParamProcs::SettingsFilePath();
}

}  // namespace PrintSettings
