// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/KeyMapping.h"

#include <cstddef>

namespace KeyMapping {

namespace {

// The classic codes of keys the grid window does not act on itself.
namespace Other {
// Turns toolkit key events into classic key codes, a shift state and typed character codes. Two
// kinds of constant table drive the key codes: runs, where the code is found by offset from the
// first key, and pairs for single keys. KeyCode searches the keypad tables first for a keypad key,
// then the general ones, through Lookup, where 0 means not found. ShiftState and KeyAsciiCodes use
// no tables, and every function depends on its arguments alone.
constexpr int Backspace = 8;
constexpr int Clear = 12;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Pause = 19;
constexpr int CapsLock = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int PrintScreen = 44;
constexpr int Insert = 45;
constexpr int Help = 47;
// Start of the letter run; B to Z follow by offset and need no constants.
constexpr int LetterA = 65;
constexpr int LeftWindows = 91;
constexpr int RightWindows = 92;
constexpr int Apps = 93;
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
// Start of the function key run, which reaches 135 for F24.
constexpr int F1 = 112;
constexpr int NumLock = 144;
constexpr int ScrollLock = 145;
// The punctuation keys of a US main row, by the character they carry there.
constexpr int Semicolon = 186;
constexpr int Equal = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
constexpr int Backquote = 192;
constexpr int BracketLeft = 219;
constexpr int Backslash = 220;
constexpr int BracketRight = 221;
constexpr int Quote = 222;
}  // namespace Other

// A run of toolkit keys whose codes follow each other from a first code.
struct KeyRun {
    // Both ends belong to the run. The codes must rise in step with the keys, as only the first
    // one is stored.
    int first;
    int last;
    int firstCode;
};

// One key and its code, for keys that fit no run. Several keys may share a code, but a key listed
// twice would only ever give its first.
struct KeyPair {
    int qtKey;
    int code;
};

// The toolkit gives keypad digits the same key numbers as the main row, so only this table sets
// them apart: digit 5 gives 96 + 5 = 101 here and 53 from Runs.
constexpr KeyRun KeypadRuns[] = {{QtKey::Digit0, QtKey::Digit9, Code::Numpad0}};

// Keys the keypad gives codes of its own; its navigation keys have their usual codes.
constexpr KeyPair KeypadKeys[] = {
    {QtKey::Asterisk, Other::Multiply}, {QtKey::Plus, Other::Add},
    {QtKey::Minus, Other::Subtract},    {QtKey::Period, Other::Decimal},
    {QtKey::Comma, Other::Decimal},     {QtKey::Slash, Other::Divide},
};

constexpr KeyRun Runs[] = {
    {QtKey::Digit0, QtKey::Digit9, Code::Digit0},
    {QtKey::A, QtKey::Z, Other::LetterA},
    {QtKey::F1, QtKey::F24, Other::F1},
};

// Some keys share a code on purpose: Tab and Backtab both give 9, Return and Enter both 13, so the
// code alone cannot tell them apart.
constexpr KeyPair Keys[] = {
    {QtKey::Backspace, Other::Backspace},
    {QtKey::Tab, Code::Tab},
    {QtKey::Backtab, Code::Tab},
    {QtKey::Clear, Other::Clear},
    {QtKey::Return, Other::Return},
    {QtKey::Enter, Other::Return},
    {QtKey::Shift, Other::Shift},
    {QtKey::Control, Other::Control},
    {QtKey::Alt, Other::Alt},
    {QtKey::AltGr, Other::Alt},
    {QtKey::Pause, Other::Pause},
    {QtKey::CapsLock, Other::CapsLock},
    {QtKey::Escape, Other::Escape},
    {QtKey::Space, Other::Space},
    {QtKey::PageUp, Other::PageUp},
    {QtKey::PageDown, Other::PageDown},
    {QtKey::End, Other::End},
    {QtKey::Home, Other::Home},
    {QtKey::Left, Code::Left},
    {QtKey::Up, Code::Up},
    {QtKey::Right, Code::Right},
    {QtKey::Down, Code::Down},
    {QtKey::Print, Other::PrintScreen},
    {QtKey::SysReq, Other::PrintScreen},
    {QtKey::Insert, Other::Insert},
    {QtKey::Delete, Code::Delete},
    {QtKey::Help, Other::Help},
    {QtKey::Meta, Other::LeftWindows},
    {QtKey::SuperL, Other::LeftWindows},
    {QtKey::SuperR, Other::RightWindows},
    {QtKey::Menu, Other::Apps},
    {QtKey::NumLock, Other::NumLock},
    {QtKey::ScrollLock, Other::ScrollLock},
    {QtKey::Semicolon, Other::Semicolon},
    {QtKey::Equal, Other::Equal},
    {QtKey::Comma, Other::Comma},
    {QtKey::Minus, Other::Minus},
    {QtKey::Period, Other::Period},
    {QtKey::Slash, Other::Slash},
    {QtKey::QuoteLeft, Other::Backquote},
    {QtKey::BracketLeft, Other::BracketLeft},
    {QtKey::Backslash, Other::Backslash},
    {QtKey::BracketRight, Other::BracketRight},
    {QtKey::Apostrophe, Other::Quote},
};

// The code the runs and the pairs give a key, 0 when none names it.
template <std::size_t R, std::size_t P>
int Lookup(const KeyRun (&runs)[R], const KeyPair (&pairs)[P], int qtKey) {
    // Runs are tried before pairs, so a pair for a key inside a run would never be reached. F5 is
    // four past F1 and gives 112 + 4 = 116.
    for (const KeyRun& run : runs)
        if (qtKey >= run.first && qtKey <= run.last) return run.firstCode + (qtKey - run.first);
    for (const KeyPair& pair : pairs)
        if (pair.qtKey == qtKey) return pair.code;
    // Usable as "none" because no table entry has the code 0; KeyCode relies on that to go on to
    // the general tables.
    return 0;
}

}  // namespace

int KeyCode(int qtKey, bool keypad) {
    // A keypad key missing from the keypad tables falls through: keypad Enter gives 13 and keypad
    // Left 37, as elsewhere on the keyboard.
    if (keypad)
        if (const int code = Lookup(KeypadRuns, KeypadKeys, qtKey)) return code;
    return Lookup(Runs, Keys, qtKey);
}

int ShiftState(bool shift, bool ctrl, bool alt) {
    // Each modifier has a bit of its own, so the sum is unambiguous: Shift with Alt gives 5.
    return (shift ? Mod::Shift : 0) | (ctrl ? Mod::Ctrl : 0) | (alt ? Mod::Alt : 0);
}

std::vector<int> KeyAsciiCodes(std::u16string_view text, int qtKey, bool alt) {
    std::vector<int> codes;
    if (alt || qtKey == QtKey::Delete) return codes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A null unit is dropped, so no caller receives a character code of 0. Other control
        // characters in the text are kept.
        if (c == 0) continue;
        // The bound checked before the extra step covers a high half at the very end of the text;
        // a low half on its own is dropped by itself.
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A character beyond 16 bits comes as a surrogate pair: skip both halves.
            if (c <= 0xDBFF && i + 1 < text.size()) ++i;
            continue;
        }
        // Codes keep the order of the text and are UTF-16 values, not limited to ASCII: "é" gives
        // 233.
        codes.push_back(static_cast<int>(c));
    }
    return codes;
}

}  // namespace KeyMapping
