// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Utf8.h"

namespace Utf8 {

// Decodes the UTF-8 character at one position and reports malformed bytes as 0; Valid walks a
// whole text by those lengths, stops at the first 0, and accepts an empty text.
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    const std::size_t extra = (c & 0xE0) == 0xC0   ? 1
                              : (c & 0xF0) == 0xE0 ? 2
                              : (c & 0xF8) == 0xF0 ? 3
                                                   : 0;
    if (extra == 0 || i + extra >= s.size()) return 0;
    static constexpr unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
    // The mask keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F for two bytes, so C3 A9 gives
    // (3 << 6) | 0x29 = 0xE9.
    unsigned code = c & (0x7Fu >> (extra + 1));
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return 0;
        code = (code << 6) | (t & 0x3F);
    }
    if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return extra + 1;
}

bool Valid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = CharLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace Utf8
