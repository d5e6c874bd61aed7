// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/KeyMapping.h"

namespace KeyMapping {

// Turns a toolkit key press into plain values that need no Qt types: a key code, a mask of
// modifier bits and the character codes the press types. The functions share no state and can be
// called in any order. A key number is tried against the keypad's table first when the keypad flag
// is set, then against the digit, letter and function key ranges, then key by key; one that
// matches nowhere gives 0.
int KeyCode(int qtKey, bool keypad) {
    using namespace QtKey;
    if (keypad) {
        if (qtKey >= Digit0 && qtKey <= Digit9) return Code::Numpad0 + (qtKey - Digit0);
        switch (qtKey) {
            case Asterisk:
                return 106;
            case Plus:
                return 107;
            case Minus:
                return 109;
            // Both spellings of the decimal key give one code, since the keyboard layout decides
            // whether it types a point or a comma.
            case Period:
            case Comma:
                return 110;
            case Slash:
                return 111;
            default:
                break;  // navigation keys of the keypad have their usual codes
        }
    }
    // Digits and letters have the same number on both sides, so 0x37 for "7" goes out unchanged as
    // 55. With the keypad flag the same key left earlier as 96 + 7 = 103.
    if (qtKey >= Digit0 && qtKey <= Digit9) return qtKey;
    if (qtKey >= A && qtKey <= Z) return qtKey;
    // The function keys are consecutive in both numberings: F5 is F1 + 4, which gives 116.
    if (qtKey >= F1 && qtKey <= F24) return 112 + (qtKey - F1);
    switch (qtKey) {
        case Backspace:
            return 8;
        // Qt reports Shift+Tab as Backtab. Both give 9, so the direction can only be read from the
        // Shift bit of ShiftState.
        case Tab:
        case Backtab:
            return Code::Tab;
        case Clear:
            return 12;
        case Return:
        case Enter:
            return 13;
        case Shift:
            return 16;
        case Control:
            return 17;
        case Alt:
        case AltGr:
            return 18;
        case Pause:
            return 19;
        case CapsLock:
            return 20;
        case Escape:
            return 27;
        case Space:
            return 32;
        case PageUp:
            return 33;
        case PageDown:
            return 34;
        case End:
            return 35;
        case Home:
            return 36;
        case Left:
            return Code::Left;
        case Up:
            return Code::Up;
        case Right:
            return Code::Right;
        case Down:
            return Code::Down;
        case Print:
        case SysReq:
            return 44;
        case Insert:
            return 45;
        case Delete:
            return Code::Delete;
        case Help:
            return 47;
        case Meta:
        case SuperL:
            return 91;
        case SuperR:
            return 92;
        case Menu:
            return 93;
        case NumLock:
            return 144;
        case ScrollLock:
            return 145;
        case Semicolon:
            return 186;
        case Equal:
            return 187;
        case Comma:
            return 188;
        case Minus:
            return 189;
        case Period:
            return 190;
        case Slash:
            return 191;
        case QuoteLeft:
            return 192;
        case BracketLeft:
            return 219;
        case Backslash:
            return 220;
        case BracketRight:
            return 221;
        case Apostrophe:
            return 222;
        default:
            return 0;
    }
}

// The bits do not overlap, so Shift with Alt gives 1 | 4 = 5.
int ShiftState(bool shift, bool ctrl, bool alt) {
    return (shift ? Mod::Shift : 0) | (ctrl ? Mod::Ctrl : 0) | (alt ? Mod::Alt : 0);
}

std::vector<int> KeyAsciiCodes(std::u16string_view text, int qtKey, bool alt) {
    std::vector<int> codes;
    if (alt || qtKey == QtKey::Delete) return codes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0) continue;
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A character beyond 16 bits comes as a surrogate pair: skip both halves.
            if (c <= 0xDBFF && i + 1 < text.size()) ++i;
            // An unpaired half is dropped here too.
            continue;
        }
        codes.push_back(static_cast<int>(c));
    }
    return codes;
}

}  // namespace KeyMapping
