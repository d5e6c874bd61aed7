// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The three settings that place the printed grid on the page, in millimetres, with the ranges
// the preferences dialog offers. A decimal comma reads as the full stop.
namespace PrintSettings {

struct Range {
    const char* key;
    const char* fallback;
    double min;
    double max;
};

inline constexpr Range GridSize{"GridSize", "120", 20, 200};
inline constexpr Range MarginTop{"MarginTop", "15", 0, 150};
inline constexpr Range MarginLeft{"MarginLeft", "45", 0, 150};
inline constexpr Range All[] = {GridSize, MarginTop, MarginLeft};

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

// "de 20 à 200" (millimetres).
std::string RangeText(const Range& range);

}  // namespace PrintSettings
