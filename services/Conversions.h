// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The text-to-value conversions that readers of settings and grid files apply.
// Strict conversions fail with error 13 (type mismatch) on text that is not a number and with
// error 6 (overflow) when the number does not fit a double or the rounded number its type.
namespace Conversions {

// Round to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

// A decimal number, with blanks around it, an optional sign, a fraction and an exponent.
double ToNumber(const std::string& text);
// The same text with a French decimal comma ("30,5") written with a full stop ("30.5"), when
// that makes it a number; any other text unchanged.
std::string WithFullStop(const std::string& text);
// ToNumber of a setting a person types: a decimal comma reads as the full stop.
double ToDecimal(const std::string& text);
// ToNumber rounded half-to-even into 32 bits.
std::int32_t ToInteger(const std::string& text);
// ToNumber rounded half-to-even into 16 bits.
std::int16_t ToInteger16(const std::string& text);
// ToNumber rounded half-to-even into 0..255.
std::uint8_t ToByte(const std::string& text);
// The words True and False in any letter case, or a number (nonzero is true).
bool ToBoolean(const std::string& text);
// The value of the longest leading part of the text that forms a number; 0 when none.
// Never fails.
double LeadingNumber(const std::string& text);

// "0" or "1".
std::string BoolText(bool value);

}  // namespace Conversions
