// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "services/Settings.h"

// The three settings that place the printed grid on the page, in millimetres, with the ranges
// the preferences dialog offers. A decimal comma reads as the full stop.
namespace PrintSettings {

inline constexpr const Settings::Setting* All[] = {&Settings::GridSize, &Settings::MarginTop,
                                                   &Settings::MarginLeft};

// Millimetres.
struct Geometry {
    double top;
    double left;
    double size;
};

// Reads the three settings; a text that is not a number fails with error 13.
Geometry Read();

// The report of every setting outside its range (key, value as stored, allowed range), or ""
// when all three fit. Fails like Read on a text that is not a number.
std::string RangeFaults();

}  // namespace PrintSettings
