// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

// Translation of the toolkit's keys into the classic key codes and shift states that the grid
// window reads (37..40 arrows, 46 Delete, 48..57 digits, 65..90 letters; Shift 1, Ctrl 2,
// Alt 4). Standard C++ only: the Qt key numbers the view needs are restated here, and the view
// checks them against Qt's own at compile time.
namespace KeyMapping {

namespace QtKey {
inline constexpr int Space = 0x20;
inline constexpr int Apostrophe = 0x27;
inline constexpr int Asterisk = 0x2a;
inline constexpr int Plus = 0x2b;
inline constexpr int Comma = 0x2c;
inline constexpr int Minus = 0x2d;
inline constexpr int Period = 0x2e;
inline constexpr int Slash = 0x2f;
inline constexpr int Digit0 = 0x30;
inline constexpr int Digit9 = 0x39;
inline constexpr int Semicolon = 0x3b;
inline constexpr int Equal = 0x3d;
inline constexpr int A = 0x41;
inline constexpr int Z = 0x5a;
inline constexpr int BracketLeft = 0x5b;
inline constexpr int Backslash = 0x5c;
inline constexpr int BracketRight = 0x5d;
inline constexpr int QuoteLeft = 0x60;
inline constexpr int Escape = 0x01000000;
inline constexpr int Tab = 0x01000001;
inline constexpr int Backtab = 0x01000002;
inline constexpr int Backspace = 0x01000003;
inline constexpr int Return = 0x01000004;
inline constexpr int Enter = 0x01000005;
inline constexpr int Insert = 0x01000006;
inline constexpr int Delete = 0x01000007;
inline constexpr int Pause = 0x01000008;
inline constexpr int Print = 0x01000009;
inline constexpr int SysReq = 0x0100000a;
inline constexpr int Clear = 0x0100000b;
inline constexpr int Home = 0x01000010;
inline constexpr int End = 0x01000011;
inline constexpr int Left = 0x01000012;
inline constexpr int Up = 0x01000013;
inline constexpr int Right = 0x01000014;
inline constexpr int Down = 0x01000015;
inline constexpr int PageUp = 0x01000016;
inline constexpr int PageDown = 0x01000017;
inline constexpr int Shift = 0x01000020;
inline constexpr int Control = 0x01000021;
inline constexpr int Meta = 0x01000022;
inline constexpr int Alt = 0x01000023;
inline constexpr int CapsLock = 0x01000024;
inline constexpr int NumLock = 0x01000025;
inline constexpr int ScrollLock = 0x01000026;
inline constexpr int F1 = 0x01000030;
inline constexpr int F24 = 0x01000047;
inline constexpr int SuperL = 0x01000053;
inline constexpr int SuperR = 0x01000054;
inline constexpr int Menu = 0x01000055;
inline constexpr int Help = 0x01000058;
inline constexpr int AltGr = 0x01001103;
}  // namespace QtKey

// The classic key codes and character codes the grid window acts on.
namespace Code {
inline constexpr int Tab = 9;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Delete = 46;
// Character codes of the digits "0", "1" and "9".
inline constexpr int Digit0 = 48;
inline constexpr int Digit1 = 49;
inline constexpr int Digit9 = 57;
// Key codes of the keypad's digits 0, 1 and 9.
inline constexpr int Numpad0 = 96;
inline constexpr int Numpad1 = 97;
inline constexpr int Numpad9 = 105;
}  // namespace Code

// The bits of the shift state.
namespace Mod {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace Mod

// The classic key code of a key; keypad tells a key of the numeric keypad. Keys without a
// code (most non-US punctuation, media keys) give 0.
int KeyCode(int qtKey, bool keypad);

// 1 Shift + 2 Ctrl + 4 Alt.
int ShiftState(bool shift, bool ctrl, bool alt);

// The character codes a key press types, from the event's text (UTF-16). None while Alt is
// held (such a key is a command), none for Delete (the platform spells it as character 127),
// and none for characters outside the 16-bit range.
std::vector<int> KeyAsciiCodes(std::u16string_view text, int qtKey, bool alt);

}  // namespace KeyMapping
