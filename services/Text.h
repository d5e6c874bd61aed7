// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Small text questions asked all over the program, each answered once. ASCII only: names,
// keys and settings are compared as the settings file and the desktop files write them.
namespace Text {

// Blanks and tabs, the blanks of a settings line or a desktop file.
inline constexpr std::string_view Blanks = " \t";
// Every ASCII white space but the line end, the blanks of a line of a puzzle file.
inline constexpr std::string_view LineSpace = " \t\r\v\f";

// The text without the given characters at either end.
std::string_view Trim(std::string_view s, std::string_view blanks = Blanks);

// Equal when A-Z and a-z are taken as the same.
bool SameIgnoringCase(std::string_view a, std::string_view b);
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

// True when the text holds a carriage return, a line feed or a NUL, which no one-line value
// may carry.
bool HasLineBreak(std::string_view s);

// French typography for a text the program shows: the blank before ; ! ? becomes a narrow
// no-break space (U+202F), the blank before : and inside « » a no-break space (U+00A0), so a
// wrapped line never starts with a sign. A sign without a blank before it (12:30, "a?b") and
// blanks already right are left alone; running it twice changes nothing.
std::string FrenchSpacing(std::string_view text);

}  // namespace Text
