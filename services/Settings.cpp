// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Settings.h"

#include "services/IniParamProcs.h"

namespace Settings {

// Carries each setting between its description and the settings file, passing section, key and
// text to IniParamProcs, with no conversion of the value on the way. For a numbered section the
// index, written in decimal, becomes the key. RangeText stands apart from the file and only words
// a range for display.
std::string Read(const Setting& setting) {
    return IniParamProcs::ReadSetting(setting.section, setting.key, setting.fallback);
}

std::string Read(const Setting& setting, const std::string& fallback) {
    return IniParamProcs::ReadSetting(setting.section, setting.key, fallback);
}

void Write(const Setting& setting, const std::string& value) {
    IniParamProcs::WriteSetting(std::string(setting.section), std::string(setting.key), value);
}

std::string Read(const NumberedSection& section, int index, const std::string& fallback) {
    return IniParamProcs::ReadSetting(section.section, std::to_string(index), fallback);
}

void Write(const NumberedSection& section, int index, const std::string& value) {
    IniParamProcs::WriteSetting(std::string(section.section), std::to_string(index), value);
}

void Delete(const NumberedSection& section, int index) {
    IniParamProcs::DeleteSetting(std::string(section.section), std::to_string(index));
}

namespace {

// Six decimals come from to_string, so 120 arrives as "120.000000"; the erase stops at the point,
// which protects the zero of 120, and the point goes next. 0.5 ends as "0.5".
std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string RangeText(const Range& range) {
    if (range.Any()) return "texte";
    if (range.min == 0 && range.max == 1) return "0 ou 1";
    return "de " + Number(range.min) + " à " + Number(range.max);
}

}  // namespace Settings
