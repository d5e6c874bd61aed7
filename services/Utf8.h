// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

// Well-formed UTF-8, as grid files, desktop entries, XML and path names are checked against.
namespace Utf8 {

// The length in bytes of the well-formed character at s[i] (1 for ASCII), or 0 where the
// bytes there break UTF-8: a stray or truncated sequence, an overlong form, a surrogate, or a
// code past U+10FFFF.
std::size_t CharLength(std::string_view s, std::size_t i);

bool Valid(std::string_view s);

}  // namespace Utf8
